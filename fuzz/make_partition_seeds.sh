#!/usr/bin/env bash
# Remakes the seeds of partition_fuzz with sfdisk, dosfstools and mtools: a
# GPT disk with a FAT12 partition (as read, and with the flag that makes its
# CRCs right after a change), the same with a damaged header, an MBR disk
# whose FAT12 volume is a logical drive, and the same whose chain loops.
# Each seed is the two bytes of flags and size (64 KiB units), then the
# head of the image up to past the volume's root directory.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/corpus/partition_fuzz"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1
mkdir -p "$out"
echo data >"$work/file"

seed() { # FLAGS IMAGE HEAD_BYTES NAME
  python3 - "$1" "$2" "$3" "$out/$4" <<'PY'
import os, sys
flags, image, head, name = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), sys.argv[4]
size = os.path.getsize(image) >> 16
open(name, "wb").write(bytes([flags, size]) + open(image, "rb").read(head))
PY
}

fill() { # VOLUME
  mcopy -i "$1" "$work/file" ::LETTER.TXT
  mcopy -i "$1" "$work/file" "::a long file name.text"
}

truncate -s 4M "$work/gpt.img"
printf 'label: gpt\nfirst-lba: 34\nstart=64, size=2048, type=EBD0A0A2-B9E5-4433-87C0-68B6B72699C7\n' |
  sfdisk -q --no-reread --no-tell-kernel "$work/gpt.img" >/dev/null
mkfs.fat --invariant --offset 64 -F 12 "$work/gpt.img" 1024 >/dev/null
fill "$work/gpt.img@@32768"
seed 0 "$work/gpt.img" 49152 gpt_fat12
seed 1 "$work/gpt.img" 49152 gpt_fat12_sealed
cp "$work/gpt.img" "$work/bad.img"
printf 'X' | dd of="$work/bad.img" bs=1 seek=$((512 + 40)) conv=notrunc status=none
seed 0 "$work/bad.img" 49152 gpt_bad_header_crc

truncate -s 4M "$work/mbr.img"
printf 'label: dos\nstart=64, size=4096, type=5\nstart=128, size=2048, type=1\n' |
  sfdisk -q --no-reread --no-tell-kernel "$work/mbr.img" >/dev/null
mkfs.fat --invariant --offset 128 -F 12 "$work/mbr.img" 1024 >/dev/null
fill "$work/mbr.img@@65536"
seed 0 "$work/mbr.img" 81920 mbr_logical_fat12
# The first extended boot record's link to the next: back to itself.
printf '\x00\x00\x00\x00\x05\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00' |
  dd of="$work/mbr.img" bs=1 seek=$((64 * 512 + 446 + 16)) conv=notrunc status=none
seed 0 "$work/mbr.img" 81920 mbr_chain_loop
ls -l "$out"
