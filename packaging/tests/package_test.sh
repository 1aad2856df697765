#!/bin/sh
# The Debian package as a user gets it: made with cpack from the build tree, unpacked with
# dpkg -x into a temporary root (no build tree on any path it uses), then its tools and
# VANT run from there on a fresh account (no drive C:, no VANT.INI, no display).
# Usage: package_test.sh BUILD_DIR
set -eu
B=$(readlink -f "${1:?usage: $0 BUILD_DIR}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
fail() { echo "package_test: $*" >&2; exit 1; }

# --- the package ---------------------------------------------------------------------
cpack -G DEB --config "$B/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { tail -30 "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "cpack wrote no .deb"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libfreetype libfontconfig libpng zlib1g fonts-liberation2; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done
dpkg-deb -e "$deb" "$work/control"
[ -x "$work/control/postinst" ] || fail "no post-install note"
grep -q "vant-setup" "$work/control/postinst" "$work/control/postinst" \
  || grep -q POSTINSTALL "$work/control/postinst" || fail "postinst does not tell about setup"

root="$work/root"
dpkg -x "$deb" "$root"
U="$root/usr"
for f in bin/vant-quote bin/vantdata bin/lzcompress bin/lzexpand bin/vant bin/zephed \
         bin/vant-setup bin/w16-progman lib/w16suite/bin/progman lib/w16suite/bin/winhelp \
         lib/w16suite/bin/w16-launch share/w16suite/disk/SETUP.EXE; do
  [ -x "$U/$f" ] || fail "missing program $f"
done
for name in VANT.EXE VANT.HLP VANT.DTA VANTFEES.DTA VANTHLP.ICO VANTRM.ICO README.DOC \
            ZEPHED.EXE ZEPHED.HLP ZEPHTB.DLL SETUP.EXE; do
  [ -f "$U/share/w16suite/suite/$name" ] || fail "suite lacks $name"
done
for tool in vant-quote vantdata lzcompress lzexpand; do
  [ -f "$U/share/man/man1/$tool.1" ] || fail "no man page for $tool"
done

# No installed file may point into the build tree.
find "$root" -type f | while read -r f; do
  if head -c 4 "$f" | grep -q "ELF"; then
    readelf -d "$f" 2>/dev/null | grep -E "RPATH|RUNPATH" | grep -q "$B" && fail "$f: run path names the build tree"
  fi
  true
done

# Desktop entries run installed commands and show installed PNG icons.
n=0
for entry in "$U"/share/applications/*.desktop; do
  n=$((n + 1))
  exe=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  case "$exe" in /usr/bin/*) ;; *) fail "$entry: Exec is not an installed command: $exe" ;; esac
  [ -x "$root$exe" ] || fail "$entry: $exe is not in the package"
  file "$root$icon" | grep -q "PNG image data, 64 x 64" || fail "$entry: icon $icon is no 64x64 PNG"
done
[ "$n" -ge 4 ] || fail "only $n desktop entries"

# --- a fresh account -------------------------------------------------------------------
home="$work/home"
mkdir -p "$home" "$work/cwd"
run() { env -i PATH=/usr/bin:/bin HOME="$home" "$@"; }

# The packaged tool reproduces the build's quotes from its own shipped schedule, run from
# a folder that has no vant.dta.
for q in "601 33000 2 0 3" "first-class regular letter 0 3.5" "604 33004 3 4 3" \
         "air-mail europe letter 0 1" "--compare 0 parcel 1 20"; do
  # shellcheck disable=SC2086
  want=$("$B/bin/vant-quote" --data "$B/suite/VANT.DTA" $q)
  # shellcheck disable=SC2086
  got=$(cd "$work/cwd" && run "$U/bin/vant-quote" $q) || fail "vant-quote $q failed"
  [ "$got" = "$want" ] || fail "vant-quote $q: got '$got', want '$want'"
done
libs=$(run ldd "$U/bin/vant-quote")
echo "$libs" | grep "libw16.so" | grep -q "$root" || fail "vant-quote loads libw16 from elsewhere: $libs"
echo "$libs" | grep -q "libSDL2" && fail "vant-quote loads SDL2: $libs"

# The desktop backend is a module beside libw16.so that finds libw16 beside itself.
module="$U/lib/w16suite/lib/libw16sdl.so"
[ -f "$module" ] || fail "no desktop backend module"
readelf -d "$module" | grep -E "RUNPATH|RPATH" | grep -q '\[\$ORIGIN\]' \
  || fail "module run path is not \$ORIGIN: $(readelf -d "$module" | grep -E 'RUNPATH|RPATH')"
modlibs=$(run ldd "$module")
echo "$modlibs" | grep "libw16.so" | grep -q "$root" || fail "the module loads libw16 from elsewhere: $modlibs"

# Without a display the command says what to do instead of waiting unseen.
if (cd "$work/cwd" && run "$U/bin/vant" >"$work/nodisplay.out" 2>&1); then
  fail "vant without a display exited 0"
fi
grep -q "xvfb-run" "$work/nodisplay.out" || fail "no advice without a display: $(cat "$work/nodisplay.out")"
# Asked for a window on a display that is not there, the installed module loads and SDL says why.
if (cd "$work/cwd" && run W16_BACKEND=sdl DISPLAY=:9999 "$U/bin/vant" >"$work/sdl.out" 2>&1); then
  fail "vant on a missing display exited 0"
fi
grep -q "^w16: SDL" "$work/sdl.out" || fail "the desktop module did not load: $(cat "$work/sdl.out")"

# VANT headless from the package: it starts, shows its window and the postage the tool
# quotes for its first selection, and makes drive C: and VANT.INI itself.
printf 'advance 2500\necho started\ndump\nkey ALT+F4\n' >"$work/vant.w16"
(cd "$work/cwd" && run W16_BACKEND=headless W16_CLOCK=manual W16_AUTOMATION="$work/vant.w16" \
   "$U/bin/vant" >"$work/vant.out" 2>"$work/vant.err") || { cat "$work/vant.err"; fail "VANT failed"; }
grep -q '"text":"Quorvane"' "$work/vant.out" || fail "no Quorvane window: $(head -c 400 "$work/vant.out")"
due=$("$B/bin/vant-quote" --data "$B/suite/VANT.DTA" 601 33000 2 0 1 | sed -n 's/^Postage Due: //p')
grep -q "\"class\":\"Edit\".*\"text\":\"\\$due\"" "$work/vant.out" \
  || grep -q "\"text\":\"\\$due\"" "$work/vant.out" || fail "VANT shows no postage $due"
[ -d "$home/.local/share/w16/drive_c/WINDOWS" ] || fail "drive C: was not made on first run"
find "$home/.local/share/w16/drive_c" -iname vant.ini | grep -q . || fail "VANT.INI was not written"
echo "package_test: $(basename "$deb") installs and runs"
