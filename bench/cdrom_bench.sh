#!/usr/bin/env bash
# A CD image's directory of many files listed by drivelist (the image as
# drive D, its current directory that directory, typed as "4") beside
# `ls -f` of a host directory holding the same names, the two taking turns
# on tmpfs. Prints the median wall time of each with the median of the
# run-by-run ratios, the peak memory of each, and how many bytes drivelist
# read from the image (pread, counted by strace) against the image's size:
# the image also holds a large file, which the listing never reads.
#
#   bench/cdrom_bench.sh [DRIVELIST]      default: build/drivelist
#   COUNT=100000 RUNS=11 TMPFS=/dev/shm bench/cdrom_bench.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
drivelist=$(realpath "${1:-$root/build/drivelist}")
count=${COUNT:-100000}
runs=${RUNS:-11}
tmpfs=${TMPFS:-/dev/shm}

fail() { echo "cdrom_bench: $*" >&2; exit 2; }
[ -x "$drivelist" ] || fail "no drivelist at $drivelist (run make build first)"
[ -x /usr/bin/time ] || fail "needs GNU time as /usr/bin/time"
command -v genisoimage >/dev/null || fail "needs genisoimage"
command -v strace >/dev/null || fail "needs strace"
[ "$(stat -f -c %T "$tmpfs")" = tmpfs ] || fail "$tmpfs is not a tmpfs mount"

work=$(mktemp -d "$tmpfs/cdrom-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '4\n' >"$work/input"
mkdir -p "$work/tree/MANY"
(cd "$work/tree/MANY" && seq -f 'f%07g.txt' 0 $((count - 1)) | xargs -r -d '\n' touch)
head -c $((64 << 20)) /dev/zero >"$work/tree/BIG.DAT"
genisoimage -quiet -o "$work/disc.iso" "$work/tree"
export DOS_DRIVE_D="$work/disc.iso" DOS_CWD_D=MANY

# One run: "<microseconds> <peak KiB>"; the peak from a second run under
# GNU time, whose own start would otherwise count in the time.
run_once() {
    local start end
    start=${EPOCHREALTIME/./}
    "$@" <"$work/input" >/dev/null 2>&1 || true
    end=${EPOCHREALTIME/./}
    /usr/bin/time -f %M -o "$work/rss" "$@" <"$work/input" >/dev/null 2>&1 || true
    echo "$((end - start)) $(tail -n 1 "$work/rss")"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The listing, checked once: one line per file, each name once.
listed=$("$drivelist" <"$work/input" 2>/dev/null | tr -d '\r' | LC_ALL=C grep -c '^F[0-9]\{7\} TXT$' || true)
[ "$listed" -eq "$count" ] || fail "drivelist listed $listed of $count files"

: >"$work/drivelist.runs"
: >"$work/ls.runs"
cd "$work/tree/MANY"
for round in $(seq 0 "$runs"); do
    d=$(run_once "$drivelist")
    l=$(run_once ls -f)
    if [ "$round" -gt 0 ]; then
        echo "$d" >>"$work/drivelist.runs"
        echo "$l" >>"$work/ls.runs"
    fi
done
cd "$root"

strace -f -e trace=pread64 -o "$work/trace" "$drivelist" <"$work/input" >/dev/null 2>&1 || true
read_bytes=$(awk -F'= ' '/pread64/ && $NF ~ /^[0-9]+$/ { s += $NF } END { print s + 0 }' "$work/trace")
image_bytes=$(stat -c %s "$work/disc.iso")

d_time=$(cut -d' ' -f1 "$work/drivelist.runs" | median)
l_time=$(cut -d' ' -f1 "$work/ls.runs" | median)
paired=$(paste -d' ' "$work/drivelist.runs" "$work/ls.runs" | awk '{ printf "%.6f\n", $1 / $3 }' | median)
d_peak=$(cut -d' ' -f2 "$work/drivelist.runs" | median)
l_peak=$(cut -d' ' -f2 "$work/ls.runs" | median)
echo "tmpfs $tmpfs, $count files, median of $runs runs each"
echo "| files | drivelist (ISO) | ls -f (host) | ratio | drivelist peak | ls -f peak | read of image |"
echo "|---|---|---|---|---|---|---|"
awk -v n="$count" -v dt="$d_time" -v lt="$l_time" -v pr="$paired" -v dp="$d_peak" -v lp="$l_peak" \
    -v rb="$read_bytes" -v ib="$image_bytes" 'BEGIN {
    printf "| %d | %.3f s | %.3f s | %.2f | %d KiB | %d KiB | %.1f of %.1f MiB |\n",
        n, dt / 1e6, lt / 1e6, pr, dp, lp, rb / 1048576, ib / 1048576
}'
