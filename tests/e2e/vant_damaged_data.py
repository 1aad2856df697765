#!/usr/bin/env python3
"""VANT, vant-quote and vantdata beside a missing or damaged rate data file.

Each case (missing, empty, cut inside its header, cut inside a table, random bytes, a
negative price) is run three ways: VANT under automation must name VANT.DTA and the
fault in one message box, then run on with the weight typed into Ounces; vant-quote and
`vantdata dump` must print the fault on standard error and exit with status 2.

usage: vant_damaged_data.py VANT.EXE VANT-QUOTE VANTDATA SHIPPED-VANT.DTA
"""
import json
import os
import random
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_e2e  # noqa: E402

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scripts", "vant_damaged_data.w16")
DOMESTIC = 208 + 3 * 36


def cases(shipped):
    rng = random.Random(1995)
    negative = bytearray(shipped)
    # Priority Mail (domestic table 3), zone 1, its third row.
    negative[DOMESTIC + 2 * 2840 + 284 + 8:DOMESTIC + 2 * 2840 + 284 + 12] = struct.pack("<f", -2.9)
    return [
        ("missing", None, "the file cannot be opened"),
        ("empty", b"", "the file is empty"),
        ("header cut", shipped[:120], "the file ends inside its header: 120 of 208 bytes are there"),
        ("table cut", shipped[:5000],
         "the file ends inside the domestic rate tables: 14200 bytes promised, 4684 there"),
        ("random", bytes(rng.randrange(256) for _ in range(40000)), None),
        ("negative price", bytes(negative), "domestic rate table 3 holds an impossible price (-2.9) in row 3"),
    ]


def check_vant(program, work, name, data, problem):
    files = []
    if data is not None:
        path = os.path.join(work, "VANT.DTA")
        with open(path, "wb") as f:
            f.write(data)
        files.append(path)
    message = f"Rate data file VANT.DTA: {problem}."
    box = {"class": "#32770MB"}
    expect = [
        {"after": "box", "window": box, "fields": {"text": "Quorvane", "active": True}},
        {"after": "box", "count": 1, "window": box},
        {"after": "after", "absent": box},
        {"after": "later", "absent": box},
        {"after": "typed", "window": {"class": "EDIT", "id": 109}, "fields": {"focus": True, "text": "3"}},
        {"after": "typed", "window": {"class": "EDIT", "id": 110}, "fields": {"text": "Not available..."}},
        {"never": "not-reached"},
        {"exit": 0},
    ]
    expect_path = os.path.join(work, "damaged.expect")
    with open(expect_path, "w", encoding="utf-8") as f:
        f.write("\n".join(json.dumps(e) for e in expect) + "\n")
    ok, report = run_e2e.run(program, SCRIPT, expect_path, timeout=30, files=files)
    problems = [f"VANT, {name}: {line}" for line in report] if not ok else []
    shown = message_text(program, work)
    if shown != message:
        problems.append(f"VANT, {name}: the message reads {shown!r}, expected {message!r}")
    if data is not None:
        os.remove(files[0])
    return problems


def message_text(program, work):
    """The lines a message box drew in VANT's first moments, joined as one text."""
    script = os.path.join(work, "message.w16")
    out = os.path.join(work, "message.out")
    with open(script, "w", encoding="utf-8") as f:
        f.write("advance 2001\necho box\ndump\ntexts\n")
    drive_c = os.path.join(work, "drive_c")
    os.makedirs(drive_c, exist_ok=True)
    env = {k: v for k, v in os.environ.items() if not k.startswith("W16_")}
    env.update({"W16_BACKEND": "headless", "W16_CLOCK": "manual", "W16_DRIVE_C": drive_c,
                "W16_AUTOMATION": script, "W16_AUTOMATION_OUT": out})
    subprocess.run([os.path.abspath(program)], cwd=work, env=env, timeout=30,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out, encoding="utf-8", errors="replace") as f:
        lines = [json.loads(l) for l in f if l.startswith("{")]
    boxes = {l["hwnd"] for l in lines if l.get("class") == "#32770MB"}
    texts = [l["text"] for l in lines if "x" in l and l.get("hwnd") in boxes and l["text"] not in ("OK", "Quorvane")]
    return " ".join(texts)


def check_tool(argv, name, problem):
    proc = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
    err = proc.stderr.decode(errors="replace")
    problems = []
    if proc.returncode != 2:
        problems.append(f"{os.path.basename(argv[0])}, {name}: exit status {proc.returncode}, expected 2")
    if problem not in err:
        problems.append(f"{os.path.basename(argv[0])}, {name}: standard error {err!r} does not say {problem!r}")
    return problems


def main():
    vant, quote, vantdata, shipped_path = sys.argv[1:5]
    with open(shipped_path, "rb") as f:
        shipped = f.read()
    failures = []
    with tempfile.TemporaryDirectory(prefix="w16-damaged-") as work:
        for name, data, problem in cases(shipped):
            path = os.path.join(work, f"{name.replace(' ', '-')}.dta")
            if data is not None:
                with open(path, "wb") as f:
                    f.write(data)
            if problem is None:
                # Random bytes: whatever the fault is, each program must name the same one.
                out = subprocess.run([vantdata, "dump", path], stderr=subprocess.PIPE, stdout=subprocess.DEVNULL)
                problem = out.stderr.decode(errors="replace").split(": ", 2)[-1].strip()
                if not problem:
                    failures.append(f"{name}: vantdata dump found nothing wrong")
                    continue
            if data is None:
                failures += check_tool([quote, "--data", path, "601", "33000", "2", "0", "3"], name,
                                       "cannot open rate data file")
            else:
                failures += check_tool([quote, "--data", path, "601", "33000", "2", "0", "3"], name, problem)
                failures += check_tool([vantdata, "dump", path], name, problem)
            failures += check_vant(vant, work, name, data, problem)
        # The shipped file is whole: no message, and the tools answer.
        for argv in ([quote, "--data", shipped_path, "601", "33000", "2", "0", "3"], [vantdata, "dump", shipped_path]):
            proc = subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            if proc.returncode != 0 or proc.stderr:
                failures.append(f"{os.path.basename(argv[0])} on the shipped file: status {proc.returncode}, "
                                f"{proc.stderr.decode(errors='replace')!r}")
    for line in failures:
        print(line)
    print("ok" if not failures else f"{len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
