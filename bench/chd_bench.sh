#!/usr/bin/env bash
# A directory of 100,000 files listed by drivelist from an ISO and from the
# same ISO as a CD CHD made by chdman with its default codecs (cdlz, cdzl,
# cdfl), the two taking turns on tmpfs (the image as drive D, its current
# directory that directory, typed as "4"). Prints the median wall time of
# each, the median of the run-by-run ratios (CHD to ISO), the peak memory of
# each, and how many of the CHD's hunks one listing decompresses (the reads
# of the file between its first hunk and its map, counted by strace: one a
# hunk) of how many it has: the image also holds a large file, which the
# listing never reads.
#
#   bench/chd_bench.sh [DRIVELIST]      default: build/drivelist
#   COUNT=100000 RUNS=11 TMPFS=/dev/shm bench/chd_bench.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
drivelist=$(realpath "${1:-$root/build/drivelist}")
count=${COUNT:-100000}
runs=${RUNS:-11}
tmpfs=${TMPFS:-/dev/shm}

fail() { echo "chd_bench: $*" >&2; exit 2; }
[ -x "$drivelist" ] || fail "no drivelist at $drivelist (run make build first)"
[ -x /usr/bin/time ] || fail "needs GNU time as /usr/bin/time"
for tool in genisoimage chdman strace python3; do
    command -v "$tool" >/dev/null || fail "needs $tool"
done
[ "$(stat -f -c %T "$tmpfs")" = tmpfs ] || fail "$tmpfs is not a tmpfs mount"

work=$(mktemp -d "$tmpfs/chd-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '4\n' >"$work/input"
mkdir -p "$work/tree/MANY"
(cd "$work/tree/MANY" && seq -f 'f%07g.txt' 0 $((count - 1)) | xargs -r -d '\n' touch)
head -c $((64 << 20)) /dev/urandom >"$work/tree/BIG.DAT"
genisoimage -quiet -o "$work/disc.iso" "$work/tree"
chdman createcd -i "$work/disc.iso" -o "$work/disc.chd" >/dev/null 2>&1
rm -rf "$work/tree"

# One run: "<microseconds> <peak KiB>"; the peak from a second run under
# GNU time, whose own start would otherwise count in the time.
run_once() {
    local start end
    start=${EPOCHREALTIME/./}
    DOS_DRIVE_D=$1 DOS_CWD_D=MANY "$drivelist" <"$work/input" >/dev/null 2>&1 || true
    end=${EPOCHREALTIME/./}
    DOS_DRIVE_D=$1 DOS_CWD_D=MANY /usr/bin/time -f %M -o "$work/rss" "$drivelist" \
        <"$work/input" >/dev/null 2>&1 || true
    echo "$((end - start)) $(tail -n 1 "$work/rss")"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Each image lists every file once.
for image in disc.iso disc.chd; do
    listed=$(DOS_DRIVE_D="$work/$image" DOS_CWD_D=MANY "$drivelist" <"$work/input" 2>/dev/null |
        tr -d '\r' | LC_ALL=C grep -c '^F[0-9]\{7\} TXT$' || true)
    [ "$listed" -eq "$count" ] || fail "$image: drivelist listed $listed of $count files"
done

: >"$work/iso.runs"
: >"$work/chd.runs"
for round in $(seq 0 "$runs"); do
    i=$(run_once "$work/disc.iso")
    c=$(run_once "$work/disc.chd")
    if [ "$round" -gt 0 ]; then
        echo "$i" >>"$work/iso.runs"
        echo "$c" >>"$work/chd.runs"
    fi
done

# The hunks lie from the first hunk's offset (in the map's header) to the map.
read -r first map hunks < <(python3 - "$work/disc.chd" <<'PY'
import struct, sys
b = open(sys.argv[1], "rb").read(124)
logical, map_at = struct.unpack_from(">QQ", b, 32)
hunk = struct.unpack_from(">I", b, 56)[0]
f = open(sys.argv[1], "rb"); f.seek(map_at); m = f.read(16)
print(int.from_bytes(m[4:10], "big"), map_at, -(-logical // hunk))
PY
)
DOS_DRIVE_D="$work/disc.chd" DOS_CWD_D=MANY strace -f -e trace=pread64 -o "$work/trace" \
    "$drivelist" <"$work/input" >/dev/null 2>&1 || true
# With -f a read may be split into an unfinished and a resumed line: the
# offset is on the line that ends the call.
read_hunks=$(grep pread64 "$work/trace" | grep -oE ', [0-9]+\) += [0-9]+$' |
    sed -E 's/^, ([0-9]+)\).*/\1/' |
    awk -v a="$first" -v b="$map" '$1 + 0 >= a && $1 + 0 < b { n++ } END { print n + 0 }')

i_time=$(cut -d' ' -f1 "$work/iso.runs" | median)
c_time=$(cut -d' ' -f1 "$work/chd.runs" | median)
paired=$(paste -d' ' "$work/chd.runs" "$work/iso.runs" | awk '{ printf "%.6f\n", $1 / $3 }' | median)
i_peak=$(cut -d' ' -f2 "$work/iso.runs" | median)
c_peak=$(cut -d' ' -f2 "$work/chd.runs" | median)
echo "tmpfs $tmpfs, $count files, median of $runs runs each"
echo "| files | ISO | CD CHD | ratio | ISO peak | CHD peak | hunks decompressed |"
echo "|---|---|---|---|---|---|---|"
awk -v n="$count" -v it="$i_time" -v ct="$c_time" -v pr="$paired" -v ip="$i_peak" -v cp="$c_peak" \
    -v rh="$read_hunks" -v th="$hunks" 'BEGIN {
    printf "| %d | %.3f s | %.3f s | %.2f | %d KiB | %d KiB | %d of %d |\n",
        n, it / 1e6, ct / 1e6, pr, ip, cp, rh, th
}'
