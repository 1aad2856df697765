#!/bin/sh
# check_format_test.sh SOURCE_DIR: runs scripts/check_format.sh in a throw-away git
# repository with the tree's .clang-format, and checks which files it reports and how it
# ends: changed since each kind of base, not committed, new, unchanged, and --all.
src=$1
[ -f "$src/scripts/check_format.sh" ] || { echo "no scripts/check_format.sh under $src" >&2; exit 2; }
command -v clang-format >/dev/null 2>&1 || { echo "skipped: clang-format is not installed"; exit 77; }
command -v git >/dev/null 2>&1 || { echo "skipped: git is not installed"; exit 77; }

work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT INT TERM
export GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null
# The repository is the one made here, never one the scratch folder happens to be in.
GIT_CEILING_DIRECTORIES=$(dirname "$work")
export GIT_CEILING_DIRECTORIES
export GIT_AUTHOR_NAME=test GIT_AUTHOR_EMAIL=test@localhost
export GIT_COMMITTER_NAME=test GIT_COMMITTER_EMAIL=test@localhost
unset W16_FORMAT_BASE
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect STATUS LISTED NOT_LISTED [ARG]: the check ends with STATUS, offers the fix for each
# file of LISTED and names none of NOT_LISTED.
expect() {
  status=$1 listed=$2 unlisted=$3
  shift 3
  out=$(cd "$work" && sh scripts/check_format.sh "$@" 2>&1)
  got=$?
  [ "$got" = "$status" ] || fail "ended with $got, not $status: $out"
  for f in $listed; do
    printf '%s\n' "$out" | grep -qxF "  clang-format -i $f" || fail "$f not reported: $out"
  done
  for f in $unlisted; do
    case "$out" in *"$f"*) fail "$f reported: $out" ;; esac
  done
}

commit() {
  (cd "$work" && git add -A && git commit -q -m "$1") || exit 2
}

good='int one = 1;'
bad='int  two=2 ;'

cd "$work" && git init -q -b main . || exit 2
mkdir scripts lib
cp "$src/scripts/check_format.sh" scripts/
cp "$src/.clang-format" .
printf '%s\n' "$good" >lib/good.cpp
printf '%s\n' "$bad" >lib/old_bad.cpp # before every base: reported by --all only
commit "first"
printf '%s\n' "$good" >lib/second.h
commit "second"

# Only the last commit is new, and it is formatted.
expect 0 "" "lib/old_bad.cpp"
expect 1 "lib/old_bad.cpp" "lib/good.cpp lib/second.h" --all

# Not committed: a tracked file made worse, a new file, a file that is not C or C++.
printf '%s\n' "$bad" >>lib/good.cpp
printf '%s\n' "$bad" >lib/new.c
printf '%s\n' "$bad" >lib/notes.txt
expect 1 "lib/good.cpp lib/new.c" "lib/old_bad.cpp lib/notes.txt"
(cd "$work" && git checkout -q lib/good.cpp && rm lib/new.c lib/notes.txt)

# Committed on top of origin/main: every commit since the merge base counts, not only the
# parent; a deleted file is no error.
git update-ref refs/remotes/origin/main HEAD
printf '%s\n' "$bad" >lib/third.h
commit "third"
printf '%s\n' "$good" >lib/fourth.cpp
rm lib/second.h
commit "fourth"
expect 1 "lib/third.h" "lib/fourth.cpp lib/second.h lib/old_bad.cpp"
git update-ref -d refs/remotes/origin/main
expect 0 "" "lib/third.h"

# A base of one's own, and one that is no commit.
export W16_FORMAT_BASE
W16_FORMAT_BASE=$(git rev-list --max-parents=0 HEAD)
expect 1 "lib/third.h" "lib/old_bad.cpp"
W16_FORMAT_BASE=nosuch
expect 2 "" ""
unset W16_FORMAT_BASE
expect 2 "" "" --bogus

# An unpacked source tree has no history: the check says it cannot compare and lets the
# build go on; --all cannot list the tracked files.
rm -rf "$work/.git"
expect 0 "" "lib/third.h"
case "$out" in *"skipped, not in a git work tree"*) ;; *) fail "no word of the skip: $out" ;; esac
expect 2 "" "" --all

[ "$failures" = 0 ] || exit 1
echo "check_format.sh: all cases as expected"
