#!/bin/sh
# Builds an optimised tree and runs the suite's main job.
set -e
cd "$(dirname "$0")"
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# The build's own output only when it fails.
cmake --build build >build/build.log 2>&1 || { tail -60 build/build.log; exit 1; }
# With a display the rate program starts in its window; without one, sample quotes.
if [ -x build/suite/VANT.EXE ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${W16_BACKEND:-}" ]; }; then
  cd build/suite
  exec ./VANT.EXE "$@"
fi
# Without a display the rate program is served to a browser on this machine; it prints
# the address to open. W16_RUN_QUOTES=1 shows sample quotes instead.
if [ -x build/suite/VANT.EXE ] && [ "${W16_RUN_QUOTES:-0}" != 1 ]; then
  cd build/suite
  echo "No display: serving the rate program to a browser on this machine (Ctrl+C ends it)."
  W16_BACKEND=web exec ./VANT.EXE "$@"
fi
echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): showing sample quotes instead."
echo "To see the rate program: run ./run.sh in a desktop session, or under a virtual display: xvfb-run -a ./run.sh"
Q=build/bin/vant-quote
D=build/suite/VANT.DTA
echo "First-Class letter, 1 oz:";        $Q --data $D first-class regular letter 0 1
echo "First-Class letter, 3.5 oz:";      $Q --data $D first-class regular letter 0 3.5
echo "Post card:";                       $Q --data $D first-class regular card 0 0
echo "Priority Mail zone 5, 4 lb 3 oz:"; $Q --data $D priority zone-5 parcel 4 3
echo "Book Rate, 2 lb:";                 $Q --data $D book-rate local parcel 2 0
echo "Air Mail letter to Europe, 1 oz:"; $Q --data $D air-mail europe letter 0 1
echo "Compare, 2 lb 4 oz domestic:";     $Q --data $D --compare 0 parcel 1 20
echo "Compare, 1 oz letter abroad:";     $Q --data $D --compare 1 letter 0 1
