#!/usr/bin/env python3
"""VANT started on a VANT.INI holding values it does not know, then started again.

Each case puts one or two out-of-range values into [VANT]; VANT must start, show the
selection that key's default gives (the status line names it), close normally, and
leave a VANT.INI that starts the same way a second time.

usage: vant_saved_settings.py VANT.EXE SHIPPED-VANT.DTA
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

SCRIPT = "advance 2001\necho start\ndump\nkey alt+f4\necho not-reached\n"

# (VANT.INI lines, the status line's first pane after the start)
CASES = [
    ("m_lstDom=57665", "Letter, First Class Mail - Domestic"),  # Exit
    ("m_lstDom=57664", "Letter, First Class Mail - Domestic"),  # About
    ("m_lstDom=602", "Letter, First Class Mail - Domestic"),  # a notes dialog
    ("m_lstDom=0", "Letter, First Class Mail - Domestic"),
    ("m_whrTyp=1\r\nm_lstFor=57665", "Letter, Air Mail - Foreign"),
    ("m_whrTyp=1\r\nm_lstFor=605", "Letter, Air Mail - Foreign"),
    ("m_whrTyp=7", "Letter, First Class Mail - Domestic"),
    ("m_pkgTyp=9", "Letter, First Class Mail - Domestic"),
    ("m_pkgTyp=-1\r\nm_lstDom=606", "Letter, Parcel Post - Domestic"),
    ("m_clsTyp=57665\r\nm_lstDom=604", "Letter, Priority Mail - Domestic"),
    ("m_lstDom=607\r\nm_lstExpress=33007", "Letter, Express Mail - Domestic"),
    ("initoz=\x07\x08", "Letter, First Class Mail - Domestic"),
]


def run(vant, work, drive_c):
    script = os.path.join(work, "start.w16")
    out = os.path.join(work, "start.out")
    with open(script, "w", encoding="utf-8") as f:
        f.write(SCRIPT)
    env = {k: v for k, v in os.environ.items() if not k.startswith("W16_")}
    env.update({"W16_BACKEND": "headless", "W16_CLOCK": "manual", "W16_DRIVE_C": drive_c,
                "W16_AUTOMATION": script, "W16_AUTOMATION_OUT": out})
    proc = subprocess.run([os.path.abspath(vant)], cwd=work, env=env, timeout=30,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    lines = []
    if os.path.exists(out):
        with open(out, encoding="utf-8", errors="replace") as f:
            lines = [l.strip() for l in f]
    return proc.returncode, lines, proc.stderr.decode(errors="replace")


def status_after_start(lines):
    if "start" not in lines:
        return None
    for l in lines[lines.index("start") + 1:]:
        if not l.startswith("{"):
            break
        o = json.loads(l)
        if o.get("id") == 59393 and "panes" in o:
            return o["panes"][0]
    return None


def main():
    vant, data = sys.argv[1:3]
    failures = []
    for ini, status in CASES:
        with tempfile.TemporaryDirectory(prefix="w16-ini-") as work:
            drive_c = os.path.join(work, "drive_c")
            os.makedirs(os.path.join(drive_c, "WINDOWS"))
            with open(os.path.join(drive_c, "WINDOWS", "VANT.INI"), "w", encoding="latin-1", newline="") as f:
                f.write("[VANT]\r\n" + ini + "\r\n")
            shutil.copy(data, os.path.join(work, "VANT.DTA"))
            for start in ("first start", "next start"):
                code, lines, err = run(vant, work, drive_c)
                got = status_after_start(lines)
                name = f"{ini!r}, {start}"
                if code != 0:
                    failures.append(f"{name}: exit status {code}: {err.strip()[-300:]}")
                if got != status:
                    failures.append(f"{name}: status line {got!r}, expected {status!r}")
                if "not-reached" in lines:
                    failures.append(f"{name}: still running after Alt+F4")
    for line in failures:
        print(line)
    print("ok" if not failures else f"{len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
