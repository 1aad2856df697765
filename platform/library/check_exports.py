#!/usr/bin/env python3
"""libw16.so exports the public API and the harness, nothing else.

Fails when the library exports a symbol of namespace w16, a function of the global
namespace that no public header (include/w16/*.h) names, or when the API itself is
missing (CreateWindow).
"""

import glob
import os
import re
import subprocess
import sys


def main(library, headers):
    out = subprocess.run(["nm", "-DC", "--defined-only", library], capture_output=True,
                         text=True, check=True).stdout
    public = set()
    for h in glob.glob(os.path.join(headers, "w16", "*.h")):
        public.update(re.findall(r"\b\w+\b", open(h, encoding="utf-8").read()))
    problems = []
    functions = 0
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) < 3:
            continue
        name = parts[2]
        if "w16::" in name:
            problems.append("internal: " + name)
        elif parts[1] in "TW" and not name.startswith("w16testing::") and "(" in name:
            base = name.split("(", 1)[0]
            if "::" in base or base not in public:
                problems.append("not in the public headers: " + name)
            functions += 1
    if "CreateWindow" not in {l.split(" ", 2)[-1].split("(")[0] for l in out.splitlines()}:
        problems.append("the API is missing (no CreateWindow)")
    for p in problems[:40]:
        print(p)
    print(f"{library}: {functions} functions of the API, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
