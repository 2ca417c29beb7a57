#!/usr/bin/env bash
# Remakes the seeds of recorded_floppy_fuzz with dosfstools, mtools and
# libdsk-utils: a 160 KiB FAT12 floppy with two files as an ImageDisk image
# and as a plain Teledisk image (the flags byte, see the target, then the
# file), and the first kilobytes of that Teledisk image's tracks for the
# stream of the advanced compression to chew on.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/corpus/recorded_floppy_fuzz"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1
mkdir -p "$out"
echo data >"$work/file"
mkfs.fat --invariant -C "$work/floppy.img" 160 -F 12 -S 512 -R 1 -f 2 -M 0xFE -s 1 -r 64 >/dev/null
mcopy -i "$work/floppy.img" "$work/file" ::LETTER.TXT
mcopy -i "$work/floppy.img" "$work/file" "::a long file name.text"
dsktrans -itype raw -format ibm160 -otype imd "$work/floppy.img" "$work/floppy.imd" >/dev/null 2>&1
dsktrans -itype raw -format ibm160 -otype tele "$work/floppy.img" "$work/floppy.td0" >/dev/null 2>&1
{ printf '\x00'; cat "$work/floppy.imd"; } >"$out/imagedisk"
{ printf '\x81'; cat "$work/floppy.td0"; } >"$out/teledisk"
{ printf '\x02'; head -c 2048 "$work/floppy.td0"; } >"$out/stream"
