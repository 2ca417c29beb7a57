#!/usr/bin/env bash
# The start's cost: two builds of drivelist (BEFORE and AFTER) list in
# turn, as whole processes, a host directory of two files, a hard-disk CHD
# of lzma hunks (a floppy's FAT volume of two files, chdman createhd -c
# lzma) and a tar of two files (drive A each time), ROUNDS rounds each,
# the order turning each round (bench/paired_runs.c, built with cc -O2).
# Prints each build's median and the median of the round-by-round ratios
# AFTER / BEFORE.
#
#   bench/start_bench.sh BEFORE [AFTER]      AFTER default: build/drivelist
#   ROUNDS=201 TMPFS=/dev/shm bench/start_bench.sh /tmp/old/drivelist
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
fail() { echo "start_bench: $*" >&2; exit 2; }
[ $# -ge 1 ] || fail "usage: bench/start_bench.sh BEFORE [AFTER]"
before=$(realpath "$1")
after=$(realpath "${2:-$root/build/drivelist}")
rounds=${ROUNDS:-201}
tmpfs=${TMPFS:-/dev/shm}
for tool in cc mkfs.fat mcopy chdman tar; do
    PATH="$PATH:/usr/sbin:/sbin" command -v "$tool" >/dev/null || fail "needs $tool"
done
export PATH="$PATH:/usr/sbin:/sbin" MTOOLS_SKIP_CHECK=1

work=$(mktemp -d "$tmpfs/start-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/paired_runs" "$root/bench/paired_runs.c"
mkdir "$work/two"
echo a >"$work/two/a.txt"
echo b >"$work/two/b.txt"
mkfs.fat --invariant -C "$work/fat.img" 1440 >/dev/null
mcopy -i "$work/fat.img" "$work/two/a.txt" "$work/two/b.txt" ::
chdman createhd -f -i "$work/fat.img" -o "$work/lzma.chd" -c lzma >/dev/null 2>&1
tar cf "$work/two.tar" -C "$work/two" a.txt b.txt
printf '3\n' >"$work/host.in"
printf '1\n' >"$work/drive.in"

# Each build lists the two files from each drive.
for program in "$before" "$after"; do
    for setting in "" "DOS_DRIVE_A=$work/lzma.chd" "DOS_DRIVE_A=$work/two.tar"; do
        input=$([ -z "$setting" ] && echo "$work/host.in" || echo "$work/drive.in")
        listed=$(cd "$work/two" && env -u DOS_DRIVE_A $setting "$program" <"$input" 2>&1 |
            tr -d '\r' | grep -c '^[AB]        TXT$' || true)
        [ "$listed" -eq 2 ] || fail "$program ${setting:-(the host directory)}: listed $listed files"
    done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# listing NAME INPUT [SETTING]: both builds, with drive A set as SETTING.
listing() {
    local name=$1 input=$2
    shift 2
    (cd "$work/two" && env -u DOS_DRIVE_A "$@" "$work/paired_runs" "$rounds" "$input" \
        "$before" "$after") >"$work/runs"
    local b a r
    b=$(cut -d' ' -f1 "$work/runs" | median)
    a=$(cut -d' ' -f2 "$work/runs" | median)
    r=$(awk '{ printf "%.6f\n", $2 / $1 }' "$work/runs" | median)
    awk -v n="$name" -v b="$b" -v a="$a" -v r="$r" \
        'BEGIN { printf "| %s | %.3f ms | %.3f ms | %.2f |\n", n, b / 1e3, a / 1e3, r }'
}

echo "medians of $rounds rounds, whole processes"
echo "| listing | before | after | ratio (median of the rounds) |"
echo "|---|---|---|---|"
listing "host directory of two files (\`3\`)" "$work/host.in"
listing "CHD of lzma hunks (\`1\`)" "$work/drive.in" DOS_DRIVE_A="$work/lzma.chd"
listing "tar of two files (\`1\`)" "$work/drive.in" DOS_DRIVE_A="$work/two.tar"
