#!/usr/bin/env python3
"""Runs a program of the suite under the automation interface and checks what it dumps.

The program starts with W16_BACKEND=headless and W16_CLOCK=manual, a fresh drive C: of its
own, the given current directory and the automation script, under a time limit. Its output
is cut into sections at the `echo` markers of the script; each expectation names the
marker it looks after and what it wants to see there:

    {"after": "typed", "window": {"class": "DemoField"}, "fields": {"text": "hello"}}
    {"after": "typed", "line": {"error": "unknown command: bogus"}}
    {"after": "typed", "absent": {"class": "#32770"}}
    {"after": "typed", "count": 3, "window": {"class": "DemoButton"}}
    {"never": "not-reached"}
    {"exit": 0}
    {"file": "shot.png", "png": true}

Lines starting with '#' and empty lines of the expectation file are skipped. A failure
names the script line of the marker and each differing field.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def read_expectations(path):
    """The expectations of a file, each with the line it came from."""
    out = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            try:
                out.append((number, json.loads(text)))
            except json.JSONDecodeError as e:
                raise SystemExit(f"{path}:{number}: not JSON: {e}")
    return out


def script_markers(script_text):
    """Marker text -> script line number of its `echo`."""
    markers = {}
    for number, line in enumerate(script_text.splitlines(), 1):
        stripped = line.lstrip(" \t")
        if stripped.lower().startswith("echo"):
            rest = stripped[4:]
            if rest[:1] in (" ", "\t"):
                rest = rest[1:]
            elif rest:
                continue
            markers.setdefault(rest.rstrip("\r"), number)
    return markers


def sections(output_text):
    """Output cut at its non-JSON lines (the markers): marker -> list of JSON objects.

    Lines before the first marker belong to the marker "" (the start)."""
    result = {"": []}
    current = ""
    for line in output_text.splitlines():
        try:
            value = json.loads(line)
        except json.JSONDecodeError:
            value = None
        if isinstance(value, dict):
            result[current].append(value)
        else:
            current = line
            result.setdefault(current, [])
    return result


def matches(obj, pattern):
    return all(k in obj and obj[k] == v for k, v in pattern.items())


def describe(pattern):
    return json.dumps(pattern, sort_keys=True)


def find_ignoring_case(root, relative):
    """The path of relative under root, each part matched without regard to case, or None."""
    path = root
    for part in relative.replace("\\", "/").split("/"):
        if not part:
            continue
        try:
            names = os.listdir(path)
        except OSError:
            return None
        match = next((n for n in names if n.lower() == part.lower()), None)
        if match is None:
            return None
        path = os.path.join(path, match)
    return path


def check_drive_c(expectation, drive_c):
    """A file on the program's drive C: that exists and holds the given lines."""
    name = expectation["drive_c"]
    path = find_ignoring_case(drive_c, name) if drive_c else None
    if not path or not os.path.isfile(path):
        return [f"C:\\{name}: missing"]
    with open(path, encoding="latin-1") as f:
        lines = [l.rstrip("\r\n") for l in f]
    return [f"C:\\{name}: no line {want!r}" for want in expectation.get("contains", []) if want not in lines]


def check(expectation, found, exit_code, cwd, drive_c=None):
    """Problems with one expectation (empty when it holds)."""
    if "drive_c" in expectation:
        return check_drive_c(expectation, drive_c)
    if "exit" in expectation:
        want = expectation["exit"]
        return [] if exit_code == want else [f"exit status: expected {want}, got {exit_code}"]
    if "file" in expectation:
        path = os.path.join(cwd, expectation["file"])
        if not os.path.isfile(path):
            return [f"file {expectation['file']}: missing"]
        if expectation.get("png"):
            with open(path, "rb") as f:
                if f.read(8) != PNG_SIGNATURE:
                    return [f"file {expectation['file']}: not a PNG"]
        return []
    if "never" in expectation:
        marker = expectation["never"]
        return [f"marker {marker!r}: written, but the program should have ended before it"] if marker in found else []
    marker = expectation.get("after", "")
    if marker not in found:
        return [f"marker {marker!r}: never written (the script stopped before it?)"]
    lines = found[marker]
    if "line" in expectation:
        if expectation["line"] in lines:
            return []
        return [f"no line equal to {describe(expectation['line'])}; lines were:"] + [
            "  " + describe(l) for l in lines[:20]]
    if "absent" in expectation:
        hits = [l for l in lines if matches(l, expectation["absent"])]
        return [f"{describe(expectation['absent'])}: expected none, found {len(hits)}"] if hits else []
    pattern = expectation.get("window", {})
    hits = [l for l in lines if matches(l, pattern)]
    if "count" in expectation and len(hits) != expectation["count"]:
        return [f"{describe(pattern)}: expected {expectation['count']} lines, found {len(hits)}"]
    if expectation.get("count") == 0:
        return []
    if not hits:
        return [f"{describe(pattern)}: no such line among {len(lines)}"]
    problems = []
    want = expectation.get("fields", {})
    for key, value in want.items():
        got = hits[0].get(key, "<missing>")
        if got != value:
            problems.append(f"{describe(pattern)}: {key}: expected {json.dumps(value)}, got {json.dumps(got)}")
    return problems


def run(program, script, expect, timeout, cwd=None, keep=False, extra_env=None):
    """Runs the program and checks it; returns (ok, report lines)."""
    with open(script, encoding="utf-8") as f:
        script_text = f.read()
    expectations = read_expectations(expect)
    work = tempfile.mkdtemp(prefix="w16-e2e-")
    try:
        drive_c = os.path.join(work, "drive_c")
        os.makedirs(drive_c)
        run_dir = cwd or os.path.join(work, "cwd")
        os.makedirs(run_dir, exist_ok=True)
        out_path = os.path.join(work, "automation.out")
        env = {k: v for k, v in os.environ.items() if not k.startswith("W16_")}
        env.update({"W16_BACKEND": "headless", "W16_CLOCK": "manual", "W16_DRIVE_C": drive_c,
                    "W16_AUTOMATION": os.path.abspath(script), "W16_AUTOMATION_OUT": out_path})
        env.update(extra_env or {})
        try:
            proc = subprocess.run([os.path.abspath(program)], cwd=run_dir, env=env, timeout=timeout,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        except subprocess.TimeoutExpired:
            return False, [f"{program}: still running after {timeout} s (killed)"]
        output = ""
        if os.path.exists(out_path):
            with open(out_path, encoding="utf-8", errors="replace") as f:
                output = f.read()
        found = sections(output)
        markers = script_markers(script_text)
        report = []
        for number, e in expectations:
            problems = check(e, found, proc.returncode, run_dir, drive_c)
            if not problems:
                continue
            marker = e.get("after")
            where = f"{os.path.basename(expect)}:{number}"
            if marker is not None and marker in markers:
                where += f" (script line {markers[marker]}: echo {marker})"
            report.append(where)
            report.extend("  " + p for p in problems)
        if report and proc.stderr:
            report.append("program's standard error:")
            report.extend("  " + l for l in proc.stderr.decode(errors="replace").splitlines()[-20:])
        return not report, report
    finally:
        if keep:
            print(f"kept {work}", file=sys.stderr)
        else:
            shutil.rmtree(work, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--program", required=True)
    p.add_argument("--script", required=True)
    p.add_argument("--expect", required=True)
    p.add_argument("--timeout", type=float, default=30)
    p.add_argument("--cwd", help="current directory of the program (default: a fresh one)")
    p.add_argument("--keep", action="store_true", help="keep the temporary drive and output")
    a = p.parse_args()
    ok, report = run(a.program, a.script, a.expect, a.timeout, a.cwd, a.keep)
    for line in report:
        print(line)
    if ok:
        print(f"ok: {os.path.basename(a.script)}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
