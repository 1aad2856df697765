#!/bin/sh
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
# Exits non-zero on any failure.
set -e
cd "$(dirname "$0")"
./scripts/deps.sh
# Chromium, node and playwright-core for the browser tests; without them those tests skip.
./scripts/browser_deps.sh || echo "browser tests skipped: see above" >&2
# The sources changed on this branch follow .clang-format (scripts/check_format.sh).
[ "${W16_SKIP_FORMAT:-0}" = 1 ] || ./scripts/check_format.sh
BUILD=${W16_TEST_BUILD:-build-test}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DW16_SANITIZE=ON >/dev/null
cmake --build "$BUILD"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"

# Fuzz targets: built with clang when it is there, each run for a few seconds.
if command -v clang++ >/dev/null 2>&1 && [ "${W16_SKIP_FUZZ:-0}" != 1 ]; then
  FUZZ=${W16_FUZZ_BUILD:-build-fuzz}
  CC=clang CXX=clang++ cmake -S . -B "$FUZZ" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DW16_FUZZ=ON >/dev/null
  cmake --build "$FUZZ" --target fuzz-all
  for f in "$FUZZ"/fuzz/*; do
    [ -f "$f" ] && [ -x "$f" ] || continue
    name=$(basename "$f")
    corpus="fuzz/corpus/$name"
    mkdir -p "$FUZZ/corpus/$name"
    echo "fuzzing $name" >&2
    # A fixed seed keeps the run the same from machine to machine; fuzz longer by hand.
    "$f" -seed="${W16_FUZZ_SEED:-1}" -runs="${W16_FUZZ_RUNS:-30000}" -max_total_time="${W16_FUZZ_SECONDS:-10}" \
      -rss_limit_mb=512 -max_len=65536 \
      "$FUZZ/corpus/$name" $( [ -d "$corpus" ] && echo "$corpus" ) 2>"$FUZZ/$name.log" \
      || { tail -40 "$FUZZ/$name.log"; exit 1; }
  done
fi
echo "all tests passed"
