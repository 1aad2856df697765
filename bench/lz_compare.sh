#!/bin/sh
# LZ tools side by side on a 20 MB file of mixed text and binary.
#   expansion:   lzexpand against cp of the expanded bytes (the anchor) and against msexpand
#   compression: lzcompress speed, and its output size against mscompress's
# The peers make one system call per byte, so they run on the first LZ_PEER_MB megabytes
# (default 4; 20 for the whole file) and are reported in MB/s.
# Usage: bench/lz_compare.sh BUILD_DIR   (a W16_BENCH build: bin/lzcompress, bench/lz_bench)
set -e
B=${1:?usage: $0 BUILD_DIR}
PEER_MB=${LZ_PEER_MB:-4}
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

# Compression.
best t_comp "$B/bin/lzcompress" "$work/mixed.bin" "$work/mixed.bi_"
packed=$(wc -c < "$work/mixed.bi_")

# Expansion, and the anchor.
best t_cp cp "$work/mixed.bin" "$work/copy.bin"
best t_exp "$B/bin/lzexpand" "$work/mixed.bi_" "$work/back.bin"
cmp -s "$work/mixed.bin" "$work/back.bin" || { echo "lz_compare: lzexpand output differs" >&2; exit 1; }

# The peers on a prefix of the same file.
head -c $((PEER_MB * 1048576)) "$work/mixed.bin" > "$work/peer.bin"
psize=$(wc -c < "$work/peer.bin")
"$B/bin/lzcompress" "$work/peer.bin" "$work/peer.ours"
t0=$(now); (cd "$work" && mscompress peer.bin); t1=$(now); t_mscomp=$((t1 - t0))
t0=$(now); msexpand < "$work/peer.ours" > "$work/peer.back"; t1=$(now); t_msexp=$((t1 - t0))
cmp -s "$work/peer.bin" "$work/peer.back" || { echo "lz_compare: msexpand disagrees with lzcompress" >&2; exit 1; }
best t_exp_peer "$B/bin/lzexpand" "$work/peer.ours" "$work/peer.again"

# against targets: expansion >= 200 MB/s and <= 10 x cp, compression >= 20 MB/s
mark() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { print ((lo != "" && v < lo) || (hi != "" && v > hi)) ? "MISSED" : "ok" }'; }
exp_mbps=$(mbps "$size" "$t_exp"); exp_cp=$(ratio "$t_exp" "$t_cp"); comp_mbps=$(mbps "$size" "$t_comp")
# The same figures for bench.sh's summary table.
figure() { printf 'FIGURE\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$@"; }
figure "lz_compare/lzexpand MB/s" "$exp_mbps MB/s" "cp" "$(mbps "$size" "$t_cp") MB/s" "-" "figure>=200" "$(mark "$exp_mbps" 200 "")"
figure "lz_compare/lzexpand time x cp" "$(awk -v n="$t_exp" 'BEGIN { printf "%.1f ms", n / 1e6 }')" "cp" \
  "$(awk -v n="$t_cp" 'BEGIN { printf "%.1f ms", n / 1e6 }')" "$exp_cp" "ratio<=10" "$(mark "$exp_cp" "" 10)"
figure "lz_compare/lzcompress MB/s" "$comp_mbps MB/s" "mscompress" "$(mbps "$psize" "$t_mscomp") MB/s" \
  "$(ratio "$comp_mbps" "$(mbps "$psize" "$t_mscomp")")" "figure>=20" "$(mark "$comp_mbps" 20 "")"
echo "expansion of $size bytes (compressed to $packed):"
echo "  lzexpand   $exp_mbps MB/s [$(mark "$exp_mbps" 200 "")]   time x cp: $exp_cp [$(mark "$exp_cp" "" 10)]   (cp: $(mbps "$size" "$t_cp") MB/s)"
echo "  msexpand   $(mbps "$psize" "$t_msexp") MB/s on $PEER_MB MB   lzexpand is $(ratio "$t_msexp" "$t_exp_peer") x faster"
echo "compression:"
echo "  lzcompress $comp_mbps MB/s [$(mark "$comp_mbps" 20 "")]   size/original: $(ratio "$packed" "$size")"
echo "  mscompress $(mbps "$psize" "$t_mscomp") MB/s on $PEER_MB MB"

# Sizes against mscompress: the prefix above and some real files of this system.
echo "size ours/mscompress (must be <= 1):"
worst=0
compare_size() {
  f=$1; label=$2
  [ -f "$f" ] || return 0
  [ "$(wc -c < "$f")" -ge 16 ] || return 0
  cp "$f" "$work/cmp.dat"
  rm -f "$work/cmp.dat_"
  (cd "$work" && mscompress cmp.dat)
  "$B/bin/lzcompress" "$work/cmp.dat" "$work/cmp.ours"
  theirs=$(wc -c < "$work/cmp.dat_"); ours=$(wc -c < "$work/cmp.ours")
  echo "  $(ratio "$ours" "$theirs")  $ours vs $theirs  $label"
  [ "$ours" -le "$theirs" ] || worst=1
}
ours=$(wc -c < "$work/peer.ours"); theirs=$(wc -c < "$work/peer.bin_")
echo "  $(ratio "$ours" "$theirs")  $ours vs $theirs  mixed, first $PEER_MB MB"
figure "lz_compare/size against mscompress" "$ours bytes" "mscompress" "$theirs bytes" "$(ratio "$ours" "$theirs")" \
  "ratio<=1" "$(mark "$(ratio "$ours" "$theirs")" "" 1)"
[ "$ours" -le "$theirs" ] || worst=1
for f in /usr/share/common-licenses/GPL-3 /usr/share/common-licenses/Apache-2.0 /etc/services \
         /usr/bin/cmp /usr/lib/os-release; do
  compare_size "$f" "$f"
done
[ "$worst" -eq 0 ] || { echo "lz_compare: lzcompress wrote more than mscompress" >&2; exit 1; }
