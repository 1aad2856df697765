#!/usr/bin/env python3
"""Code outside platform/ sees only the platform's public headers.

Reads the build's compile_commands.json: every source outside platform/ must be compiled
with no include folder inside platform/ (nor a link to one in the build tree) other than
the public ones. Prints each offending source and folder; exits 1 when there is one.
"""

import json
import os
import shlex
import sys

PUBLIC = ("platform/include", "platform/testing/include", "platform/host_io/include")


def include_dirs(command):
    args = shlex.split(command)
    for i, a in enumerate(args):
        if a in ("-I", "-isystem", "-iquote") and i + 1 < len(args):
            yield args[i + 1]
        elif a.startswith("-I") and len(a) > 2:
            yield a[2:]
        elif a.startswith("-isystem") and len(a) > 8:
            yield a[8:]


def main(build, source):
    source = os.path.realpath(source)
    platform = os.path.join(source, "platform")
    public = [os.path.join(source, p) for p in PUBLIC]
    with open(os.path.join(build, "compile_commands.json")) as f:
        commands = json.load(f)
    bad = []
    checked = 0
    for c in commands:
        src = os.path.realpath(os.path.join(c["directory"], c["file"]))
        if not src.startswith(source + os.sep) or src.startswith(platform + os.sep):
            continue
        if src.startswith(os.path.realpath(build) + os.sep):
            continue  # generated sources (resources, embedded files)
        checked += 1
        for d in include_dirs(c.get("command") or " ".join(c["arguments"])):
            real = os.path.realpath(os.path.join(c["directory"], d))
            if (real == platform or real.startswith(platform + os.sep)) and real not in public:
                bad.append(f"{os.path.relpath(src, source)}: {d}")
    for line in sorted(set(bad)):
        print(line)
    if not checked:
        print("no source outside platform/ in compile_commands.json")
        return 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
