#!/bin/sh
# The Debian package as a user gets it: made with cpack from the build tree, checked by
# Debian's own checker (lintian, when installed), unpacked with dpkg -x into a temporary
# root (no build tree on any path it uses), then its tools and programs run from there on
# a fresh account (no drive C:, no VANT.INI, no display). Then an install into a prefix of
# its own: setup makes the per-user copies from its disk, they start, and the uninstall
# takes everything away again.
# Usage: package_test.sh BUILD_DIR
set -eu
B=$(readlink -f "${1:?usage: $0 BUILD_DIR}")
S=$(dirname "$(readlink -f "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
fail() { echo "package_test: $*" >&2; exit 1; }
has() { command -v "$1" >/dev/null 2>&1; }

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

# Debian's checker: no error and no warning.
if has lintian; then
  rc=0
  lintian --no-cfg --fail-on error,warning --tag-display-limit 0 -I -E --pedantic "$deb" \
    >"$work/lintian.txt" 2>"$work/lintian.err" || rc=$?
  if [ "$rc" -ne 0 ]; then
    grep -E "^[EW]: " "$work/lintian.txt" || cat "$work/lintian.err"
    fail "lintian reports the errors or warnings above (exit status $rc)"
  fi
  echo "package_test: lintian's other notes:"
  sed 's/^/  /' "$work/lintian.txt"
else
  echo "package_test: lintian is not installed; the package is not checked by it"
fi
maintainer=$(dpkg-deb -f "$deb" Maintainer)
case "$maintainer" in
  *@localhost* | *@*.localdomain* | "") fail "no real maintainer: '$maintainer'" ;;
esac
dpkg-deb -f "$deb" Description | awk -v max=80 'length($0) > max { bad = 1 } END { exit bad }' \
  || fail "a description line is longer than 80 characters"

root="$work/root"
dpkg -x "$deb" "$root"
U="$root/usr"

# The documents say who made it, under which licence, and what changed.
doc="$U/share/doc/w16suite"
grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$doc/copyright" \
  || fail "the copyright file is not in the machine-readable form"
grep -qx "License: Expat" "$doc/copyright" || fail "the copyright file names no licence"
grep -qxF "Upstream-Contact: $maintainer" "$doc/copyright" || fail "copyright names another contact"
zcat "$doc/changelog.gz" | head -1 | grep -q "^w16suite ($(dpkg-deb -f "$deb" Version))" \
  || fail "the changelog does not start with this version"
zcat "$doc/changelog.gz" | grep -qF -- " -- $maintainer  " || fail "the changelog is signed by another"

# Programs and libraries live under /usr/lib, stripped; /usr/share holds data only.
find "$root" -type f | while read -r f; do
  if [ "$(head -c 4 "$f" | od -An -c | tr -d ' ')" = '177ELF' ]; then
    case "$f" in "$U"/share/*) fail "$f: a program or library under /usr/share" ;; esac
    file -b "$f" | grep -q "not stripped" && fail "$f is not stripped"
  fi
  true
done
# Every command has its man page, gzipped.
for cmd in "$U"/bin/*; do
  page="$U/share/man/man1/$(basename "$cmd").1.gz"
  gzip -t "$page" 2>/dev/null || fail "no gzipped man page for $(basename "$cmd")"
done
# The suite's folder holds its programs and a link to each of its data files.
for data in "$U"/share/w16suite/suite/*; do
  link="$U/lib/w16suite/suite/$(basename "$data")"
  [ -L "$link" ] && [ -f "$link" ] || fail "the suite's folder has no link to $(basename "$data")"
done
for f in bin/vant-quote bin/vantdata bin/lzcompress bin/lzexpand bin/vant bin/zephed \
         bin/vant-setup bin/w16-progman lib/w16suite/bin/progman lib/w16suite/bin/winhelp \
         lib/w16suite/bin/w16-launch lib/w16suite/disk/SETUP.EXE lib/w16suite/suite/VANT.EXE \
         lib/w16suite/suite/ZEPHED.EXE lib/w16suite/suite/SETUP.EXE; do
  [ -x "$U/$f" ] || fail "missing program $f"
done
for name in VANT.EXE VANT.HLP VANT.DTA VANTFEES.DTA VANTHLP.ICO VANTRM.ICO README.DOC \
            ZEPHED.EXE ZEPHED.HLP ZEPHTB.DLL SETUP.EXE; do
  [ -f "$U/lib/w16suite/suite/$name" ] || fail "suite lacks $name"
done

# No installed file may point into the build tree.
find "$root" -type f | while read -r f; do
  if head -c 4 "$f" | grep -q "ELF"; then
    readelf -d "$f" 2>/dev/null | grep -E "RPATH|RUNPATH" | grep -q "$B" && fail "$f: run path names the build tree"
  fi
  true
done

# Desktop entries run installed commands and name icons the theme has in every size.
n=0
for entry in "$U"/share/applications/*.desktop; do
  n=$((n + 1))
  exe=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  case "$exe" in /usr/bin/*) ;; *) fail "$entry: Exec is not an installed command: $exe" ;; esac
  [ -x "$root$exe" ] || fail "$entry: $exe is not in the package"
  case "$icon" in "" | */*) fail "$entry: Icon is no theme icon name: '$icon'" ;; esac
  for size in 32 64 128; do
    file "$U/share/icons/hicolor/${size}x$size/apps/$icon.png" | grep -q "PNG image data, $size x $size" \
      || fail "$entry: no ${size}x$size icon $icon"
  done
  if has desktop-file-validate; then
    desktop-file-validate "$entry" || fail "$entry is refused by desktop-file-validate"
  fi
done
[ "$n" -ge 4 ] || fail "only $n desktop entries"
metainfo=$(ls "$U"/share/metainfo/*.metainfo.xml 2>/dev/null | head -1)
[ -n "$metainfo" ] || fail "no AppStream metainfo"
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -f "$U/share/applications/$launchable" ] || fail "the metainfo launches no entry of the package: $launchable"
if has appstreamcli; then
  appstreamcli validate --no-net "$metainfo" >"$work/appstream.txt" 2>&1 \
    || { cat "$work/appstream.txt"; fail "appstreamcli refuses $metainfo"; }
fi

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

# The desktop backend is a module beside libw16.so; it links no platform library (the
# library that opens it hands it what it uses), so one module serves both of them.
module="$U/lib/w16suite/lib/libw16sdl.so"
[ -f "$module" ] || fail "no desktop backend module"
readelf -d "$module" | grep -E "RUNPATH|RPATH" | grep -q '\[\$ORIGIN\]' \
  || fail "module run path is not \$ORIGIN: $(readelf -d "$module" | grep -E 'RUNPATH|RPATH')"
modlibs=$(run ldd "$module")
echo "$modlibs" | grep -q "libw16" && fail "the module loads a platform library: $modlibs"
# The platform's own programs run on its internal library, installed beside libw16.so.
pmlibs=$(run ldd "$U/lib/w16suite/bin/progman")
echo "$pmlibs" | grep "libw16internal.so" | grep -q "$root" \
  || fail "progman loads libw16internal from elsewhere: $pmlibs"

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
# quotes for its first selection, and makes drive C: and VANT.INI itself. The script, its
# output and drive C: are named relative to the folder the command starts in, which is not
# the one VANT runs in.
printf 'advance 2500\necho started\ndump\nkey ALT+F4\n' >"$work/cwd/vant.w16"
mkdir -p "$work/cwd/out"
(cd "$work/cwd" && run W16_BACKEND=headless W16_CLOCK=manual W16_AUTOMATION=vant.w16 \
   W16_AUTOMATION_OUT=out/vant.out W16_DRIVE_C=drive "$U/bin/vant" 2>"$work/vant.err") \
  || { cat "$work/vant.err"; fail "VANT failed"; }
out="$work/cwd/out/vant.out"
[ -f "$out" ] || fail "VANT wrote no output to out/vant.out: $(cat "$work/vant.err")"
grep -q '"text":"Quorvane"' "$out" || fail "no Quorvane window: $(head -c 400 "$out")"
due=$("$B/bin/vant-quote" --data "$B/suite/VANT.DTA" 601 33000 2 0 1 | sed -n 's/^Postage Due: //p')
grep -q "\"text\":\"\\$due\"" "$out" || fail "VANT shows no postage $due"
[ -d "$work/cwd/drive/WINDOWS" ] || fail "drive C: was not made where W16_DRIVE_C=drive names"
find "$work/cwd/drive" -iname vant.ini | grep -q . || fail "VANT.INI was not written"

# F1: the help viewer VANT starts finds VANT.HLP beside VANT.EXE (a link to the data).
scripts="$S/../../tests/e2e/scripts"
(cd "$work/cwd" && run W16_BACKEND=headless W16_CLOCK=manual W16_AUTOMATION="$scripts/vant_help_f1.w16" \
   W16_AUTOMATION_OUT=help-vant.out W16_DRIVE_C=drive \
   W16_AUTOMATION_CHILD_WINHELP="$scripts/vant_help_viewer.w16" W16_AUTOMATION_CHILD_WINHELP_OUT=help.out \
   "$U/bin/vant" 2>"$work/help.err") || { cat "$work/help.err"; fail "VANT with F1 failed"; }
i=0
while ! grep -q "^end" "$work/cwd/help.out" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
grep -q '"topicTitle":"Looking Up the Postage for an Item"' "$work/cwd/help.out" \
  || fail "F1 shows no help: $(head -c 400 "$work/cwd/help.out" 2>/dev/null)"

# The editor and setup, the same way.
printf 'dump\n' >"$work/cwd/dump.w16"
(cd "$work/cwd" && run W16_BACKEND=headless W16_AUTOMATION=dump.w16 W16_AUTOMATION_OUT=zephed.out \
   W16_DRIVE_C=drive "$U/bin/zephed" 2>"$work/zephed.err") || { cat "$work/zephed.err"; fail "zephed failed"; }
grep -q "ZephEd - README.DOC" "$work/cwd/zephed.out" || fail "zephed shows no read-me"
(cd "$work/cwd" && run W16_BACKEND=headless W16_AUTOMATION=dump.w16 W16_AUTOMATION_OUT=setup.out \
   W16_DRIVE_C=drive "$U/bin/vant-setup" 2>"$work/setup.err") || { cat "$work/setup.err"; fail "vant-setup failed"; }
grep -q '"class":"SETUP"' "$work/cwd/setup.out" || fail "vant-setup shows no setup window"

# --- an install into a prefix, setup's copies from it, and the uninstall ---------------
P="$work/prefix"
[ -x "$B/tests/dde_peer" ] || fail "no $B/tests/dde_peer to end Program Manager with"
mkdir -p "$P/share/man" # there before: the uninstall leaves it
cmake --install "$B" --component runtime --prefix "$P" >"$work/install.log" 2>&1 \
  || { tail -20 "$work/install.log"; fail "cmake --install failed"; }
manifest="$B/install_manifest_runtime.txt"
folders="$B/install_folders_runtime.txt"
[ -f "$folders" ] || fail "the install recorded no folders"

# setup from the installed disk, with Program Manager, as a user runs it: its copies and
# Program Manager's menu entries.
home2="$work/home2"
mkdir -p "$home2/cwd" "$work/run" && chmod 700 "$work/run"
user2() { env -i PATH=/usr/bin:/bin HOME="$home2" XDG_RUNTIME_DIR="$work/run" "$@"; }
stop_progman() {
  user2 "$B/tests/dde_peer" execute PROGMAN "[ExitProgman(0)]" 3000 >/dev/null 2>&1 || true
}
trap 'stop_progman; rm -rf "$work" "$B/install_manifest_runtime.txt" "$B/install_folders_runtime.txt"' EXIT INT TERM
{ echo "key RETURN"; echo "key RETURN"; i=0
  while [ $i -lt 400 ]; do echo "advance 10"; i=$((i + 1)); done
  echo "dump"; echo "key RETURN"; } >"$home2/setup.w16"
(cd "$home2/cwd" && user2 W16_BACKEND=headless W16_CLOCK=manual W16_AUTOMATION=../setup.w16 \
   W16_AUTOMATION_OUT=../setup.out "$P/bin/vant-setup" 2>"$home2/setup.err") \
  || { cat "$home2/setup.err"; fail "setup from the installed disk failed"; }
grep -q '"text":"Is Complete!"' "$home2/setup.out" || fail "setup did not complete: $(tail -c 600 "$home2/setup.out")"
stop_progman
qvn="$home2/.local/share/w16/drive_c/QVN"
printf 'advance 2500\ndump\n' >"$home2/vant.w16"
(cd "$qvn" && user2 W16_BACKEND=headless W16_CLOCK=manual W16_AUTOMATION="$home2/vant.w16" \
   ./VANT.EXE >"$home2/vant.out" 2>&1) || { cat "$home2/vant.out"; fail "setup's copy of VANT does not start"; }
grep -q '"text":"Quorvane"' "$home2/vant.out" || fail "setup's VANT shows no window"
user2 ldd "$qvn/VANT.EXE" | grep "libw16.so" | grep -q "$P/lib/w16suite/lib" \
  || fail "setup's VANT does not load the installed platform: $(user2 ldd "$qvn/VANT.EXE")"
(cd "$qvn" && user2 W16_BACKEND=headless W16_AUTOMATION="$home2/vant.w16" ./ZEPHED.EXE README.DOC \
   >"$home2/zephed.out" 2>&1) || { cat "$home2/zephed.out"; fail "setup's copy of ZEPHED does not start"; }
grep -q "ZephEd - README.DOC" "$home2/zephed.out" || fail "setup's ZEPHED shows no read-me"
m=0
for entry in "$home2"/.local/share/applications/w16-*.desktop; do
  [ -f "$entry" ] || continue
  m=$((m + 1))
  icon=$(sed -n 's/^Icon=//p' "$entry")
  for size in 32 64 128; do
    [ -f "$home2/.local/share/icons/hicolor/${size}x$size/apps/$icon.png" ] \
      || fail "$entry: no ${size}x$size icon in the user's theme"
  done
  grep -q '^Categories=\(Office\|Utility\|System\);' "$entry" || fail "$entry is filed under no main category"
  if has desktop-file-validate; then
    desktop-file-validate "$entry" || fail "Program Manager's $entry is refused by desktop-file-validate"
  fi
done
[ "$m" -eq 3 ] || fail "Program Manager wrote $m menu entries, not 3"
ls "$home2"/.local/share/applications/*.png >/dev/null 2>&1 && fail "icons were written beside the entries"

# The uninstall takes every file and every folder the install made; what was there stays.
cmake -DMANIFEST="$manifest" -DFOLDERS="$folders" -P "$S/../uninstall.cmake" \
  >"$work/uninstall.log" 2>&1 || { tail -20 "$work/uninstall.log"; fail "the uninstall failed"; }
left=$(cd "$P" && find . | sort | tr '\n' ' ')
[ "$left" = ". ./share ./share/man " ] || fail "the uninstall left: $left"

echo "package_test: $(basename "$deb") installs and runs"
