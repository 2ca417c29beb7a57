#!/usr/bin/env bash
# Remakes the seeds of container_fuzz with dosfstools, mtools and qemu-img:
# a FAT12 floppy as a fixed and a dynamic VHD, as qcow2 of versions 2 and 3
# (512-byte clusters) and compressed (4 KiB clusters), and a qcow2 with a
# backing file. Each seed is the flags byte and the size byte (see the
# target), then the file: whole where it is small, else (the dynamic VHD,
# whose blocks are 2 MiB) its head up to past the floppy's root directory
# and its last 512 bytes, the footer.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/corpus/container_fuzz"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1
mkdir -p "$out"
echo data >"$work/file"

seed() { # FLAGS FILE HEAD_BYTES NAME (HEAD_BYTES 0: the whole file)
  python3 - "$1" "$2" "$3" "$out/$4" <<'PY'
import os, sys
flags, path, head, name = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), sys.argv[4]
data = open(path, "rb").read()
if head == 0:
    open(name, "wb").write(bytes([flags, 0]) + data)
else:
    size = (len(data) + 0xFFFF) >> 16
    open(name, "wb").write(bytes([flags | 2, size]) + data[:head] + data[-512:])
PY
}

mkfs.fat --invariant -C "$work/floppy.img" 160 -F 12 >/dev/null
mcopy -i "$work/floppy.img" "$work/file" ::LETTER.TXT
mcopy -i "$work/floppy.img" "$work/file" "::a long file name.text"

convert() { # NAME OPTIONS...
  local name="$1"
  shift
  qemu-img convert -f raw "$@" "$work/floppy.img" "$work/$name"
}
convert fixed.vhd -O vpc -o subformat=fixed
convert dynamic.vhd -O vpc -o subformat=dynamic
convert v2.qcow2 -O qcow2 -o compat=0.10,cluster_size=512
convert v3.qcow2 -O qcow2 -o compat=1.1,cluster_size=512
convert compressed.qcow2 -O qcow2 -c -o cluster_size=4096
qemu-img create -q -f qcow2 -b "$work/v3.qcow2" -F qcow2 -o cluster_size=512 "$work/backed.qcow2"

seed 0 "$work/fixed.vhd" 0 vhd_fixed
seed 0 "$work/dynamic.vhd" 16384 vhd_dynamic
seed 1 "$work/dynamic.vhd" 16384 vhd_dynamic_sealed
seed 0 "$work/v2.qcow2" 0 qcow2_v2
seed 0 "$work/v3.qcow2" 0 qcow2_v3
seed 0 "$work/compressed.qcow2" 0 qcow2_compressed
seed 0 "$work/backed.qcow2" 0 qcow2_backing_file
ls -l "$out"
