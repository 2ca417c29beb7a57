#!/usr/bin/env bash
# Remakes the seed images of fat_image_fuzz with dosfstools and mtools:
# FAT12, FAT16 and FAT32 volumes with ordinary, hidden, system, read-only
# and deleted files, a subdirectory, a volume label and long names, and an
# MBR disk. Each is cut, at a sector boundary, after its root directory: the
# fuzz target pads such an input with zeros to its claimed size. Then two
# truncated images (sizes that are no multiple of 512) and a FAT32 root
# whose cluster chain loops, and FAT12 and FAT32 volumes with nested
# sub-directories (SUBDIR\INNER\DEEP, a long-named one), the directories
# the fuzz target searches besides the root.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/corpus/fat_image_fuzz"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1
echo data >"$work/file"

fill() { # IMAGE
  local i="$1"
  mlabel -i "$i" ::SEEDVOL
  for name in LETTER.TXT PAYROLL.DAT README 'a long file name.text' HIDDEN.SYS SYSTEM.BIN \
              RDONLY.TXT GONE.TMP; do
    mcopy -i "$i" "$work/file" "::$name"
  done
  mmd -i "$i" ::SUBDIR
  mattrib -i "$i" +h ::HIDDEN.SYS
  mattrib -i "$i" +s ::SYSTEM.BIN
  mattrib -i "$i" +r ::RDONLY.TXT
  mdel -i "$i" ::GONE.TMP
}

# FAT12 floppy, whole.
mkfs.fat -C "$work/fat12.img" 160 -F 12 --invariant >/dev/null
fill "$work/fat12.img"
head -c 20480 "$work/fat12.img" >"$out/fat12"

# FAT16: 4085 clusters and more, one FAT, a small root.
mkfs.fat -C "$work/fat16.img" 2200 -F 16 -s 1 -f 1 -r 32 --invariant >/dev/null
fill "$work/fat16.img"
head -c 32768 "$work/fat16.img" >"$out/fat16"

# FAT32: 65525 clusters and more, one FAT; the root cluster follows the FAT.
mkfs.fat -C "$work/fat32.img" 34000 -F 32 -s 1 -f 1 --invariant >/dev/null
fill "$work/fat32.img"
python3 - "$work/fat32.img" "$out/fat32" <<'PY'
import struct, sys
img = open(sys.argv[1], "rb").read()
bps, spc, reserved, fats = struct.unpack_from("<HBHB", img, 11)
fat_size, root = struct.unpack_from("<II", img, 36)[0], struct.unpack_from("<I", img, 44)[0]
first_data = reserved + fats * fat_size
end = (first_data + (root - 2 + 4) * spc) * bps  # root cluster and a few after it
open(sys.argv[2], "wb").write(img[:end])
PY

# FAT12 volume in the first partition of an MBR disk.
truncate -s 256K "$work/disk.img"
printf 'start=8, type=1\n' | sfdisk -q "$work/disk.img" >/dev/null
mkfs.fat --offset 8 "$work/disk.img" 120 -F 12 --invariant >/dev/null
fill "$work/disk.img@@4096"
head -c 24576 "$work/disk.img" >"$out/mbr_fat12"
head -c 20000 "$out/fat12" >"$out/fat12_truncated"
head -c 1500 "$out/fat16" >"$out/fat16_truncated"
python3 - "$out/fat32" "$out/fat32_root_loop" <<'PY'
import struct, sys
img = bytearray(open(sys.argv[1], "rb").read())
bps, spc, reserved, fats = struct.unpack_from("<HBHB", img, 11)
fat_size, root = struct.unpack_from("<I", img, 36)[0], struct.unpack_from("<I", img, 44)[0]
first = (reserved + fats * fat_size + (root - 2) * spc) * bps
for e in range(first, first + spc * bps, 32):
    if img[e] == 0:
        img[e] = 0xE5  # no end mark: the scan has to follow the chain
struct.pack_into("<I", img, reserved * bps + 4 * root, root)  # which leads back to itself
open(sys.argv[2], "wb").write(img)
PY
# Nested sub-directories, files in each.
tree() { # IMAGE
  local i="$1"
  mmd -i "$i" ::SUBDIR ::SUBDIR/INNER ::SUBDIR/INNER/DEEP "::a long directory name"
  for name in SUBDIR/IN_SUB.TXT "SUBDIR/long name in subdir.txt" SUBDIR/INNER/INNER.TXT \
              SUBDIR/INNER/DEEP/DEEP.TXT "a long directory name/LONG.TXT" ROOT.TXT; do
    mcopy -i "$i" "$work/file" "::$name"
  done
}
mkfs.fat -C "$work/tree12.img" 160 -F 12 --invariant >/dev/null
tree "$work/tree12.img"
head -c 32768 "$work/tree12.img" >"$out/fat12_subdirs"
mkfs.fat -C "$work/tree32.img" 34000 -F 32 -s 1 -f 1 --invariant >/dev/null
tree "$work/tree32.img"
python3 - "$work/tree32.img" "$out/fat32_subdirs" <<'PY'
import struct, sys
img = open(sys.argv[1], "rb").read()
bps, spc, reserved, fats = struct.unpack_from("<HBHB", img, 11)
fat_size, root = struct.unpack_from("<I", img, 36)[0], struct.unpack_from("<I", img, 44)[0]
first_data = reserved + fats * fat_size
end = (first_data + (root - 2 + 24) * spc) * bps  # the root and the directories after it
open(sys.argv[2], "wb").write(img[:end])
PY
ls -l "$out"
