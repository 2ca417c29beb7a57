#!/usr/bin/env bash
# Lists a FAT32 volume of 100,000 files (8+3 names, 50,000 in each of two
# directories, drives A and B with their DOS_CWD_x, typed as "1" and "2")
# from the raw image, from the same image inside a dynamic VHD and inside a
# qcow2 (made by qemu-img), the three taking turns. Prints the median wall
# time of each and the median of the run-by-run ratios to the raw image.
#
#   bench/containers_bench.sh [DRIVELIST]      default: build/drivelist
#   RUNS=11 TMPFS=/dev/shm bench/containers_bench.sh
#
# The directories are written straight into the image (mtools would take
# minutes to add 50,000 entries to one directory): mmd makes them, then each
# gets a chain of free clusters holding the entries.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
drivelist=$(realpath "${1:-$root/build/drivelist}")
runs=${RUNS:-11}
tmpfs=${TMPFS:-/dev/shm}
per_directory=50000

fail() { echo "containers_bench: $*" >&2; exit 2; }
[ -x "$drivelist" ] || fail "no drivelist at $drivelist (run make build first)"
for tool in mkfs.fat mmd qemu-img python3; do
    command -v "$tool" >/dev/null || PATH="$PATH:/usr/sbin:/sbin" command -v "$tool" >/dev/null ||
        fail "needs $tool"
done
export PATH="$PATH:/usr/sbin:/sbin" MTOOLS_SKIP_CHECK=1

work=$(mktemp -d "$tmpfs/containers-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '1\n2\n' >"$work/input"

mkfs.fat --invariant -C "$work/raw.img" 524288 -F 32 -s 8 >/dev/null
mmd -i "$work/raw.img" ::D1 ::D2
python3 - "$work/raw.img" "$per_directory" <<'PY'
import struct, sys
path, count = sys.argv[1], int(sys.argv[2])
f = open(path, "r+b")
boot = f.read(512)
bps, spc, reserved, fats = struct.unpack_from("<HBHB", boot, 11)
fat_sectors, root_cluster = struct.unpack_from("<I", boot, 36)[0], struct.unpack_from("<I", boot, 44)[0]
cluster = bps * spc
fat_at = reserved * bps
data_at = fat_at + fats * fat_sectors * bps
def at(c): return data_at + (c - 2) * cluster
f.seek(fat_at); fat = bytearray(f.read(fat_sectors * bps))
def entry(c): return struct.unpack_from("<I", fat, 4 * c)[0] & 0x0FFFFFFF
f.seek(at(root_cluster)); root = f.read(cluster)
firsts = {}
for i in range(0, cluster, 32):
    name = root[i:i + 11]
    if name in (b"D1         ", b"D2         "):
        firsts[name[:2]] = struct.unpack_from("<H", root, i + 20)[0] << 16 | struct.unpack_from("<H", root, i + 26)[0]
free = max(c for c in range(2, len(fat) // 4) if entry(c) != 0) + 1
for letter, first in ((b"F", firsts[b"D1"]), (b"G", firsts[b"D2"])):
    entries = bytearray(f.seek(at(first)) and f.read(64))  # "." and ".."
    for k in range(count):
        e = bytearray(32)
        e[0:11] = letter + b"%07dTXT" % k
        e[11] = 0x20
        entries += e
    needed = -(-len(entries) // cluster)
    chain = [first] + list(range(free, free + needed - 1))
    free += needed - 1
    for a, b in zip(chain, chain[1:] + [0x0FFFFFFF]):
        struct.pack_into("<I", fat, 4 * a, b)
    entries += bytes(needed * cluster - len(entries))
    for i, c in enumerate(chain):
        f.seek(at(c)); f.write(entries[i * cluster:(i + 1) * cluster])
for n in range(fats):
    f.seek(fat_at + n * fat_sectors * bps); f.write(fat)
PY
qemu-img convert -f raw -O vpc -o subformat=dynamic "$work/raw.img" "$work/disk.vhd"
qemu-img convert -f raw -O qcow2 "$work/raw.img" "$work/disk.qcow2"

run_once() {
    local image=$1 start end
    start=${EPOCHREALTIME/./}
    DOS_DRIVE_A=$image DOS_CWD_A='\D1' DOS_DRIVE_B=$image DOS_CWD_B='\D2' \
        "$drivelist" <"$work/input" >/dev/null 2>&1 || true
    end=${EPOCHREALTIME/./}
    echo $((end - start))
}

# Every image lists the 100,000 files, each name once.
for image in raw.img disk.vhd disk.qcow2; do
    listed=$(DOS_DRIVE_A="$work/$image" DOS_CWD_A='\D1' DOS_DRIVE_B="$work/$image" DOS_CWD_B='\D2' \
        "$drivelist" <"$work/input" 2>/dev/null | tr -d '\r' | LC_ALL=C grep -c '^[FG][0-9]\{7\} TXT$' || true)
    [ "$listed" -eq $((2 * per_directory)) ] || fail "$image: drivelist listed $listed files"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
: >"$work/runs"
# The first round warms the caches and is not counted.
for round in $(seq 0 "$runs"); do
    r=$(run_once "$work/raw.img")
    v=$(run_once "$work/disk.vhd")
    q=$(run_once "$work/disk.qcow2")
    [ "$round" -eq 0 ] || echo "$r $v $q" >>"$work/runs"
done

echo "100,000 files of a FAT32 volume (4 KiB clusters), median of $runs runs each"
echo "| image | time | ratio to the raw image |"
echo "|---|---|---|"
raw=$(cut -d' ' -f1 "$work/runs" | median)
awk -v t="$raw" 'BEGIN { printf "| raw | %.4f s | 1.00 |\n", t / 1e6 }'
for column in 2 3; do
    name=$([ "$column" -eq 2 ] && echo "dynamic VHD" || echo "qcow2")
    t=$(cut -d' ' -f"$column" "$work/runs" | median)
    ratio=$(awk -v c="$column" '{ printf "%.6f\n", $c / $1 }' "$work/runs" | median)
    awk -v n="$name" -v t="$t" -v r="$ratio" 'BEGIN { printf "| %s | %.4f s | %.2f |\n", n, t / 1e6, r }'
done
