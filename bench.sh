#!/bin/sh
# Builds optimised and runs every benchmark; each reports a ratio against its anchor. Ends
# with one table of every figure (bench/summary.py), also written to
# build-bench/results/summary.md. Exits non-zero when a benchmark fails or any figure misses.
set -e
cd "$(dirname "$0")"
./scripts/deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DW16_BENCH=ON >/dev/null
# The build's own output only when it fails.
cmake --build build-bench >build-bench/build.log 2>&1 || { tail -60 build-bench/build.log; exit 1; }
R=build-bench/results
rm -rf "$R"
mkdir -p "$R"
failed=""
for b in build-bench/bench/*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  name=$(basename "$b")
  echo "== $name"
  { "$b" --benchmark_counters_tabular=true --benchmark_out="$R/$name.json" \
      --benchmark_out_format=json; echo $? >"$R/$name.status"; } | tee "$R/$name.txt"
  [ "$(cat "$R/$name.status")" = 0 ] || failed="$failed $name"
done
for s in bench/*.sh; do
  [ -f "$s" ] || continue
  name=$(basename "$s" .sh)
  echo "== $name"
  { sh "$s" build-bench; echo $? >"$R/$name.status"; } | tee "$R/$name.txt"
  [ "$(cat "$R/$name.status")" = 0 ] || failed="$failed $name"
done
echo
echo "== every benchmark"
# The table fails the run when any figure misses its target (or could not be had).
table=0
python3 bench/summary.py "$R" bench/targets.txt --markdown "$R/summary.md" || table=1
[ -z "$failed" ] || echo "failed:$failed" >&2
[ "$table" -eq 0 ] || echo "bench.sh: figures off their targets (MISSED in the table)" >&2
[ -z "$failed" ] && [ "$table" -eq 0 ]
