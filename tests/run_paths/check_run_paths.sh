#!/bin/sh
# check_run_paths.sh ROOT [SKIP]: fails when an ELF file under ROOT (outside the folder SKIP)
# has a run path entry the loader resolves against the current folder: an empty entry or
# a relative one. Only regular files are read (tests leave FIFOs in the tree).
root=$1
skip=$2
[ -d "$root" ] || { echo "no folder $root" >&2; exit 2; }
checked=0
bad=0
list=$(mktemp) || exit 2
trap 'rm -f "$list"' EXIT
find "$root" -type f ! -name '*.o' ! -name '*.a' ! -name '*.cmake' ! -name '*.txt' \
    ! -name '*.log' ! -name '*.ninja' ! -name '*.json' > "$list"
while IFS= read -r f; do
    case "$f" in "$skip"/*) [ -n "$skip" ] && continue ;; esac
    [ "$(head -c 4 "$f" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 7f454c46 ] || continue
    checked=$((checked + 1))
    for path in $(readelf -d "$f" 2>/dev/null | sed -n 's/.*(R[UN]*PATH).*\[\(.*\)\]$/\1/p' | tr ' ' '?'); do
        case ":$path:" in
        *::*) echo "$f: empty run path entry in [$path]"; bad=1 ;;
        esac
        old_ifs=$IFS
        IFS=:
        for entry in $path; do
            case "$entry" in
            /* | '$ORIGIN'* | '${ORIGIN}'* | '') ;;
            *) echo "$f: relative run path entry $entry"; bad=1 ;;
            esac
        done
        IFS=$old_ifs
    done
done < "$list"
if [ "$checked" -eq 0 ]; then
    echo "no ELF file under $root" >&2
    exit 2
fi
[ "$bad" -eq 0 ] || exit 1
echo "$checked ELF files, no run path searches the current folder"
