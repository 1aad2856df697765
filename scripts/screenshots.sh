#!/bin/sh
# Remakes the pictures of the user guide (docs/*.png) from a built tree, with the
# automation interface: every program runs headless on the manual clock, on a throw-away
# home and drive C:, and takes its own screenshots.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build/, made by ./run.sh)
set -eu
cd "$(dirname "$0")/.."
B=$(readlink -f "${1:-build}")
OUT=$(pwd)/docs
for f in "$B/suite/VANT.EXE" "$B/suite/ZEPHED.EXE" "$B/disk/SETUP.EXE" "$B/bin/progman"; do
  [ -x "$f" ] || { echo "screenshots: $f is missing; build first (./run.sh)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$OUT" "$work/home"
rm -f "$OUT/progman.png"
# A clean environment: no display, nothing of the caller's W16_ settings or desktop.
run() {
  dir=$1 script=$2
  shift 2
  (cd "$dir" && env -i PATH=/usr/bin:/bin HOME="$work/home" W16_BACKEND=headless W16_CLOCK=manual \
     W16_AUTOMATION="$script" W16_AUTOMATION_OUT="$work/automation.out" "$@") \
    || { cat "$work/automation.out" >&2; echo "screenshots: $* failed" >&2; exit 1; }
  if grep -q '"error"' "$work/automation.out"; then
    grep '"error"' "$work/automation.out" >&2
    exit 1
  fi
}
# N commands that make no input: a program that polls while it works does one round of
# its work per command.
rounds() { i=0; while [ "$i" -lt "$1" ]; do echo "advance 10"; i=$((i + 1)); done; }

# VANT: the start-up banner, the main window with a weight typed, the Compare dialog.
cat >"$work/vant.w16" <<SCRIPT
advance 100
screenshot $OUT/vant-banner.png
advance 2500
click 84 78
key END
key BACK
type 3.5
advance 100
screenshot $OUT/vant.png
key alt+t
key c
advance 100
screenshot $OUT/vant-compare.png
key ESCAPE
key alt+F4
SCRIPT
run "$B/suite" "$work/vant.w16" ./VANT.EXE

# VANT's glyphs: the first-class categories and the palette, Express Mail's services,
# Priority Mail's zones, the country groups and the foreign palette.
cat >"$work/vant-glyphs.w16" <<SCRIPT
advance 2500
key alt+t
key 1
advance 100
screenshot $OUT/vant-glyphs-firstclass.png
key alt+t
key e
advance 100
screenshot $OUT/vant-glyphs-express.png
key alt+t
key p
advance 100
screenshot $OUT/vant-glyphs-zones.png
key alt+t
key f
advance 100
screenshot $OUT/vant-glyphs-foreign.png
key alt+F4
SCRIPT
run "$B/suite" "$work/vant-glyphs.w16" ./VANT.EXE

# The help viewer on VANT's help, opened with F1.
{ echo "advance 2500"; echo "key F1"; rounds 50; echo "key alt+F4"; } >"$work/vant-help.w16"
printf 'advance 100\nscreenshot %s\n' "$OUT/vant-help.png" >"$work/winhelp.w16"
rm -f "$OUT/vant-help.png"
run "$B/suite" "$work/vant-help.w16" W16_PROGRAMS="$B/bin" \
  W16_AUTOMATION_CHILD_WINHELP="$work/winhelp.w16" W16_AUTOMATION_CHILD_WINHELP_OUT="$work/winhelp.out" \
  ./VANT.EXE

# ZEPHED on the read-me.
cat >"$work/zephed.w16" <<SCRIPT
advance 100
screenshot $OUT/zephed.png
key alt+F4
SCRIPT
run "$B/suite" "$work/zephed.w16" ./ZEPHED.EXE README.DOC

# setup from the disk: welcome, destination, done; Program Manager, which setup starts,
# with the new group.
{
  echo "advance 500"
  echo "screenshot $OUT/setup.png"
  echo "key RETURN"
  echo "advance 500"
  echo "screenshot $OUT/setup-destination.png"
  echo "key RETURN"
  rounds 200
  echo "screenshot $OUT/setup-complete.png"
  echo "key RETURN"
} >"$work/setup.w16"
{ rounds 150; echo "screenshot $OUT/progman.png"; } >"$work/progman.w16"
run "$B/disk" "$work/setup.w16" W16_PROGRAMS="$B/bin" \
  W16_AUTOMATION_CHILD_PROGMAN="$work/progman.w16" W16_AUTOMATION_CHILD_PROGMAN_OUT="$work/progman.out" \
  ./SETUP.EXE
# Program Manager ends when its script does; wait for its picture.
i=0
while [ ! -s "$OUT/progman.png" ] && [ "$i" -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$OUT/progman.png" ] || { echo "screenshots: Program Manager took no picture" >&2; exit 1; }
[ -s "$OUT/vant-help.png" ] || { echo "screenshots: the help viewer took no picture" >&2; exit 1; }
ls "$OUT"/*.png
