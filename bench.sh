#!/bin/sh
# Builds optimised and runs every benchmark; each reports a ratio against its anchor.
set -e
cd "$(dirname "$0")"
./scripts/deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DW16_BENCH=ON >/dev/null
cmake --build build-bench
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
