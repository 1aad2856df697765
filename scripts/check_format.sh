#!/bin/sh
# Checks that C and C++ sources (.cpp .h .c) are formatted as .clang-format says, without
# changing them. By default the files changed since a base commit, committed or not (new
# files too): the base is $W16_FORMAT_BASE when set, else the merge base with origin/main,
# else the parent commit. With --all, every tracked source.
# Prints each file that differs with the command that fixes it; exits 1 when any differs,
# 2 when it cannot check.
# Usage: scripts/check_format.sh [--all]
set -eu
cd "$(dirname "$0")/.."

# Generated or third-party sources, kept as they come: shell patterns on the path.
EXCLUDE=""

fail() {
  echo "check_format: $*" >&2
  exit 2
}

all=0
case "${1:-}" in
  "") ;;
  --all) all=1 ;;
  -h | --help) sed -n '2,8s/^# \{0,1\}//p' "$0"; exit 0 ;;
  *) fail "unknown argument '$1' (usage: scripts/check_format.sh [--all])" ;;
esac
[ $# -le 1 ] || fail "one argument at most (usage: scripts/check_format.sh [--all])"

command -v clang-format >/dev/null 2>&1 ||
  fail "clang-format is not installed (Debian package clang-format; scripts/deps.sh installs it)"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # An unpacked source tree: no history to say what changed.
  [ "$all" = 0 ] || fail "not in a git work tree: --all lists the tracked files"
  echo "check_format: skipped, not in a git work tree (nothing to compare with)" >&2
  exit 0
fi

# The commit the changes are counted from.
base() {
  if [ -n "${W16_FORMAT_BASE:-}" ]; then
    git rev-parse -q --verify "$W16_FORMAT_BASE^{commit}" ||
      fail "W16_FORMAT_BASE=$W16_FORMAT_BASE is not a commit"
  elif git rev-parse -q --verify origin/main >/dev/null; then
    git merge-base HEAD origin/main || fail "HEAD and origin/main have no common commit"
  elif git rev-parse -q --verify HEAD~1 >/dev/null; then
    git rev-parse HEAD~1
  else
    # The first commit: everything in it is a change.
    git hash-object -t tree /dev/null
  fi
}

list=$(mktemp)
trap 'rm -f "$list"' EXIT INT TERM
if [ "$all" = 1 ]; then
  what="every tracked source"
  git ls-files -- '*.cpp' '*.h' '*.c' >"$list"
else
  from=$(base)
  what="the sources changed since $(git rev-parse --short "$from")"
  # Against the work tree: commits since the base and what is not committed yet, without
  # deleted files; then new files git does not know yet.
  { git diff --name-only --diff-filter=d "$from" -- '*.cpp' '*.h' '*.c'
    git ls-files --others --exclude-standard -- '*.cpp' '*.h' '*.c'; } | sort -u >"$list"
fi

checked=0
differ=0
while IFS= read -r file; do
  [ -f "$file" ] || continue
  skip=0
  for pattern in $EXCLUDE; do
    # shellcheck disable=SC2254
    case "$file" in $pattern) skip=1 ;; esac
  done
  [ "$skip" = 0 ] || continue
  checked=$((checked + 1))
  if ! out=$(clang-format --style=file --dry-run -Werror "$file" 2>&1); then
    case "$out" in
      *clang-format-violations*) ;;
      *) printf '%s\n' "$out" >&2; fail "clang-format could not read $file" ;;
    esac
    [ "$differ" -gt 0 ] || echo "Not formatted as .clang-format says; fix each with:"
    case "$file" in
      *[!A-Za-z0-9_./+-]*) echo "  clang-format -i '$file'" ;;
      *) echo "  clang-format -i $file" ;;
    esac
    differ=$((differ + 1))
  fi
done <"$list"

if [ "$differ" -gt 0 ]; then
  echo "check_format: $differ of $checked files differ ($what)." \
    "'clang-format --dry-run FILE' shows where." >&2
  exit 1
fi
echo "check_format: $checked files formatted ($what)" >&2
