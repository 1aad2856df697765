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
    {"file": "C:\\WINDOWS\\VANT.INI", "text": "[VANT]\r\n..."}     also "starts": a beginning
    {"after": "m", "window": {"id": 1}, "ends": {"text": "\\VANT.HLP"}}   a field's text ends so
    {"after": "m", "window": {"id": 9}, "like": {"buttons": [{"id": 5}]}}  lists item by item,
                                                    objects by the keys given
    {"child": "WINHELP", "after": "shown", "window": {"class": "MS_WINHELP"}}

A script given more than once runs the program again on the same drive C: and current
directory (a second start sees what the first one saved); the markers of all runs share
one output. A file named "C:\\..." lies on that drive C:, found without regard to case.
A child program (`--child NAME=SCRIPT`) that the program starts is driven by its own script;
its output is waited for until it holds the last `echo` of that script, and "child"
expectations are checked against it.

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
import time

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


def alike(got, want):
    """got has want's shape: objects with at least want's keys alike, lists item by item."""
    if isinstance(want, dict):
        return isinstance(got, dict) and all(k in got and alike(got[k], v) for k, v in want.items())
    if isinstance(want, list):
        return isinstance(got, list) and len(got) == len(want) and all(alike(g, w) for g, w in zip(got, want))
    return got == want


def describe(pattern):
    return json.dumps(pattern, sort_keys=True)


def drive_c_path(drive_c, dos_path):
    """The host path of a "C:\\..." name on the drive, each part found without regard to case."""
    path = drive_c
    for part in [p for p in dos_path[3:].replace("\\", "/").split("/") if p]:
        names = os.listdir(path) if os.path.isdir(path) else []
        match = [n for n in names if n.upper() == part.upper()]
        path = os.path.join(path, match[0] if match else part)
    return path


def check_file(expectation, cwd, drive_c):
    name = expectation["file"]
    if name[:3].upper() == "C:\\" and drive_c:
        path = drive_c_path(drive_c, name)
    else:
        path = os.path.join(cwd, name)
    if not os.path.isfile(path):
        return [f"file {name}: missing"]
    with open(path, "rb") as f:
        data = f.read()
    if expectation.get("png") and data[:8] != PNG_SIGNATURE:
        return [f"file {name}: not a PNG"]
    text = data.decode("latin-1")
    if "text" in expectation and text != expectation["text"]:
        return [f"file {name}: expected {json.dumps(expectation['text'])}, got {json.dumps(text)}"]
    if "starts" in expectation and not text.startswith(expectation["starts"]):
        return [f"file {name}: expected to start {json.dumps(expectation['starts'])}, got {json.dumps(text)}"]
    lines = [line.rstrip("\r") for line in text.split("\n")]
    return [f"file {name}: no line {want!r}" for want in expectation.get("contains", []) if want not in lines]


def check(expectation, found, exit_code, cwd, drive_c=None):
    """Problems with one expectation (empty when it holds)."""
    if "exit" in expectation:
        want = expectation["exit"]
        return [] if exit_code == want else [f"exit status: expected {want}, got {exit_code}"]
    if "file" in expectation:
        return check_file(expectation, cwd, drive_c)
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
    for key, value in expectation.get("like", {}).items():
        got = hits[0].get(key, "<missing>")
        if not alike(got, value):
            problems.append(f"{describe(pattern)}: {key}: expected like {json.dumps(value)}, got {json.dumps(got)}")
    for key, value in expectation.get("ends", {}).items():
        got = hits[0].get(key, "<missing>")
        if not isinstance(got, str) or not got.endswith(value):
            problems.append(f"{describe(pattern)}: {key}: expected to end {json.dumps(value)}, got {json.dumps(got)}")
    return problems


def last_marker(script_text):
    """The text of the script's last `echo`, or None."""
    markers = script_markers(script_text)
    return max(markers, key=markers.get) if markers else None


def wait_for_marker(path, marker, deadline):
    """Waits until the output file holds the marker line; False when the time ran out."""
    while True:
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                if marker in f.read().splitlines():
                    return True
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.05)


def run(program, script, expect, timeout, cwd=None, keep=False, extra_env=None, files=(), children=()):
    """Runs the program once per script and checks it; returns (ok, report lines).

    script is a path or a list of paths; files are copied into the current directory
    first; children are (NAME, script path) pairs for programs the program starts."""
    scripts = [script] if isinstance(script, str) else list(script)
    script_texts = []
    for path in scripts:
        with open(path, encoding="utf-8") as f:
            script_texts.append(f.read())
    expectations = read_expectations(expect)
    work = tempfile.mkdtemp(prefix="w16-e2e-")
    try:
        drive_c = os.path.join(work, "drive_c")
        os.makedirs(drive_c)
        run_dir = cwd or os.path.join(work, "cwd")
        os.makedirs(run_dir, exist_ok=True)
        for path in files:
            shutil.copy(path, run_dir)
        env = {k: v for k, v in os.environ.items() if not k.startswith("W16_")}
        env.update({"W16_BACKEND": "headless", "W16_CLOCK": "manual", "W16_DRIVE_C": drive_c})
        child_outputs = {}
        if children:
            # A runtime directory of its own, so no other test's program answers this one's.
            runtime = os.path.join(work, "runtime")
            os.makedirs(runtime, mode=0o700)
            env["XDG_RUNTIME_DIR"] = runtime
        for name, child_script in children:
            child_outputs[name] = os.path.join(work, f"child-{name}.out")
            env[f"W16_AUTOMATION_CHILD_{name}"] = os.path.abspath(child_script)
            env[f"W16_AUTOMATION_CHILD_{name}_OUT"] = child_outputs[name]
        env.update(extra_env or {})
        deadline = time.monotonic() + timeout
        exit_code = 0
        out_paths = []
        for number, path in enumerate(scripts):
            env["W16_AUTOMATION"] = os.path.abspath(path)
            out_paths.append(os.path.join(work, f"automation-{number}.out"))
            env["W16_AUTOMATION_OUT"] = out_paths[-1]
            try:
                proc = subprocess.run([os.path.abspath(program)], cwd=run_dir, env=env, timeout=timeout,
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            except subprocess.TimeoutExpired:
                return False, [f"{program}: still running after {timeout} s (killed)"]
            exit_code = exit_code or proc.returncode
        output = ""
        for out_path in out_paths:
            if os.path.exists(out_path):
                with open(out_path, encoding="utf-8", errors="replace") as f:
                    output += f.read()
        found = sections(output)
        markers = {}
        for text in script_texts:
            for marker, number in script_markers(text).items():
                markers.setdefault(marker, number)
        child_found, child_markers = {}, {}
        for name, child_script in children:
            with open(child_script, encoding="utf-8") as f:
                text = f.read()
            child_markers[name] = script_markers(text)
            end = last_marker(text)
            if end is not None:
                wait_for_marker(child_outputs[name], end, deadline)
            child_text = ""
            if os.path.exists(child_outputs[name]):
                with open(child_outputs[name], encoding="utf-8", errors="replace") as f:
                    child_text = f.read()
            child_found[name] = sections(child_text)
        report = []
        for number, e in expectations:
            child = e.get("child")
            if child is not None and child not in child_found:
                problems = [f"child {child!r}: not started by this run (no --child {child}=...)"]
            else:
                problems = check(e, child_found[child] if child else found, exit_code, run_dir, drive_c)
            if not problems:
                continue
            marker = e.get("after")
            where = f"{os.path.basename(expect)}:{number}"
            known = child_markers[child] if child else markers
            if marker is not None and marker in known:
                where += f" (script line {known[marker]}: echo {marker})"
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


def child_arg(text):
    name, sep, script = text.partition("=")
    if not sep or not name or not script:
        raise argparse.ArgumentTypeError(f"expected NAME=SCRIPT, got {text!r}")
    return name.upper(), script


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--program", required=True)
    p.add_argument("--script", required=True, action="append",
                   help="automation script; more than one: the program runs again on the same drive C:")
    p.add_argument("--expect", required=True)
    p.add_argument("--timeout", type=float, default=30)
    p.add_argument("--cwd", help="current directory of the program (default: a fresh one)")
    p.add_argument("--keep", action="store_true", help="keep the temporary drive and output")
    p.add_argument("--file", action="append", default=[], help="copied into the current directory first")
    p.add_argument("--child", action="append", default=[], type=child_arg,
                   help="NAME=SCRIPT: a program started by the program runs that script")
    a = p.parse_args()
    ok, report = run(a.program, a.script, a.expect, a.timeout, a.cwd, a.keep, files=a.file, children=a.child)
    for line in report:
        print(line)
    if ok:
        print(f"ok: {', '.join(os.path.basename(s) for s in a.script)}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
