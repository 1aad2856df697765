#!/bin/sh
# Builds optimised and runs every benchmark; each reports a ratio against its anchor.
set -e
cd "$(dirname "$0")"
./scripts/deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DW16_BENCH=ON >/dev/null
# The build's own output only when it fails.
cmake --build build-bench >build-bench/build.log 2>&1 || { tail -60 build-bench/build.log; exit 1; }
for b in build-bench/bench/*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
for s in bench/*.sh; do
  [ -f "$s" ] || continue
  echo "== $(basename "$s")"
  sh "$s" build-bench
done
