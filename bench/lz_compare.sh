#!/bin/sh
# LZ tools side by side with Debian's mscompress and msexpand.
#   speed:  lzcompress on one core (taskset) and on all it takes, lzexpand (one thread), cp as
#           the anchor, on 20 MB of this system's own files (lz_bench --write-mixed)
#   size:   lzcompress against mscompress on every file of a corpus of this system's programs
#           (/usr/bin), configuration files (/etc) and C headers (/usr/include, every 20th):
#           never larger on any file, and over the whole corpus at most 0.97 of it (our parse
#           is the shortest the format allows, so this is about as far as any coder gets on
#           this mix: codec_test checks the sizes against an exhaustive search); each of our
#           files is expanded again by msexpand and must give the original back byte for byte.
# Usage: bench/lz_compare.sh BUILD_DIR   (a W16_BENCH build: bin/lzcompress, bench/lz_bench)
set -e
B=${1:?usage: $0 BUILD_DIR}
B=$(cd "$B" && pwd)
for tool in "$B/bin/lzcompress" "$B/bin/lzexpand" "$B/bench/lz_bench"; do
  [ -x "$tool" ] || { echo "lz_compare: $tool: not built" >&2; exit 2; }
done
command -v mscompress >/dev/null && command -v msexpand >/dev/null \
  || { echo "lz_compare: mscompress and msexpand are needed (scripts/deps.sh)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
"$B/bench/lz_bench" --write-mixed="$work/mixed.bin"
size=$(wc -c < "$work/mixed.bin")

now() { date +%s%N; }
# best NAME CMD...: the shortest of three runs of CMD, in nanoseconds, into variable NAME.
best() {
  name=$1; shift
  b=""
  for _ in 1 2 3; do
    t0=$(now); "$@"; t1=$(now)
    d=$((t1 - t0))
    if [ -z "$b" ] || [ "$d" -lt "$b" ]; then b=$d; fi
  done
  eval "$name=$b"
}
mbps() { awk -v b="$1" -v ns="$2" 'BEGIN { printf "%.1f", b / 1e6 / (ns / 1e9) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
ms() { awk -v n="$1" 'BEGIN { printf "%.1f ms", n / 1e6 }'; }
mark() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { print ((lo != "" && v < lo) || (hi != "" && v > hi)) ? "MISSED" : "ok" }'; }
# The same figures for bench.sh's summary table.
figure() { printf 'FIGURE\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$@"; }

# Speed. The encoder takes as many threads as the processors it may run on (at most 8).
threads=$(nproc); [ "$threads" -le 8 ] || threads=8
best t_comp1 taskset -c 0 "$B/bin/lzcompress" "$work/mixed.bin" "$work/mixed.bi_"
best t_comp "$B/bin/lzcompress" "$work/mixed.bin" "$work/mixed.bi_"
packed=$(wc -c < "$work/mixed.bi_")
best t_cp cp "$work/mixed.bin" "$work/copy.bin"
best t_exp "$B/bin/lzexpand" "$work/mixed.bi_" "$work/back.bin"
cmp -s "$work/mixed.bin" "$work/back.bin" || { echo "lz_compare: lzexpand output differs" >&2; exit 1; }
msexpand < "$work/mixed.bi_" > "$work/peer.back"
cmp -s "$work/mixed.bin" "$work/peer.back" || { echo "lz_compare: msexpand disagrees with lzcompress" >&2; exit 1; }

comp1=$(mbps "$size" "$t_comp1"); comp=$(mbps "$size" "$t_comp"); exp_mbps=$(mbps "$size" "$t_exp")
exp_cp=$(ratio "$t_exp" "$t_cp")
figure "lz_compare/lzcompress MB/s, 1 thread (one core)" "$comp1 MB/s" "cp" "$(mbps "$size" "$t_cp") MB/s" "-" \
  "figure>=20" "$(mark "$comp1" 20 "")"
figure "lz_compare/lzcompress MB/s, $threads threads" "$comp MB/s" "cp" "$(mbps "$size" "$t_cp") MB/s" "-" "-" "no target"
figure "lz_compare/lzexpand MB/s, 1 thread" "$exp_mbps MB/s" "cp" "$(mbps "$size" "$t_cp") MB/s" "-" \
  "figure>=200" "$(mark "$exp_mbps" 200 "")"
figure "lz_compare/lzexpand time x cp" "$(ms "$t_exp")" "cp" "$(ms "$t_cp")" "$exp_cp" "ratio<=10" "$(mark "$exp_cp" "" 10)"
echo "20 MB of this system's files ($size bytes, compressed to $packed, $(ratio "$packed" "$size")):"
echo "  lzcompress  $comp1 MB/s on one core, $comp MB/s on $threads threads"
echo "  lzexpand    $exp_mbps MB/s, $exp_cp x cp's time (cp: $(mbps "$size" "$t_cp") MB/s)"

# The corpus, in name order; files under 16 bytes are left out (nothing to compress).
{
  find /usr/bin -maxdepth 1 -type f -size +15c -size -256k -readable
  find /etc -type f -size +15c -readable 2>/dev/null
  find /usr/include -type f -name '*.h' -size +15c | sort | awk 'NR % 20 == 0'
} | sort > "$work/corpus.txt"
files=$(wc -l < "$work/corpus.txt")
[ "$files" -ge 1000 ] || { echo "lz_compare: only $files files for the corpus (1000 needed)" >&2; exit 2; }

# One line per file: our size, mscompress's, whether msexpand gave it back, the path. The
# peers make one system call per byte, so six files go at once.
export LZC="$B/bin/lzcompress" WORK="$work"
tr '\n' '\0' < "$work/corpus.txt" | xargs -0 -n 1 -P 6 sh -c '
  d=$(mktemp -d "$WORK/one.XXXXXX")
  cp "$1" "$d/f" 2>/dev/null || { rm -rf "$d"; exit 0; }
  (cd "$d" && mscompress f) >/dev/null 2>&1
  "$LZC" "$d/f" "$d/ours"
  msexpand < "$d/ours" > "$d/back" 2>/dev/null
  if cmp -s "$d/f" "$d/back"; then same=same; else same=DIFFERENT; fi
  echo "$(wc -c < "$d/ours") $(wc -c < "$d/f_") $same $1"
  rm -rf "$d"' _ > "$work/sizes.txt"

awk -v files="$files" '
  { ours += $1; theirs += $2; n++ }
  $1 > $2 { larger++; if ($1 / $2 > worst) { worst = $1 / $2; worstFile = $4 } }
  $3 != "same" { differ++; print "  msexpand did not give back " $4 }
  $1 > $2 { print "  larger than mscompress: " $1 " vs " $2 " bytes  " $4 }
  END {
    r = ours / theirs
    printf "corpus of %d files (%d bytes packed by us, %d by mscompress): %.4f of its size\n", n, ours, theirs, r
    printf "FIGURE\tlz_compare/corpus size against mscompress (%d files)\t%d bytes\tmscompress\t%d bytes\t%.4f\tratio<=0.97\t%s\n", n, ours, theirs, r, r <= 0.97 ? "ok" : "MISSED"
    printf "FIGURE\tlz_compare/corpus files larger than with mscompress\t%d files\t-\t-\t-\tfigure<=0\t%s\n", larger, larger == 0 ? "ok" : "MISSED"
    printf "FIGURE\tlz_compare/corpus files msexpand did not give back\t%d files\t-\t-\t-\tfigure<=0\t%s\n", differ, differ == 0 ? "ok" : "MISSED"
    if (larger + differ > 0 || r > 0.97) exit 1
  }' "$work/sizes.txt" || { echo "lz_compare: the corpus check failed" >&2; exit 1; }
