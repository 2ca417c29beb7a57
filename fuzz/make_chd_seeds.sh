#!/usr/bin/env bash
# Remakes the seeds of chd_fuzz with genisoimage, dosfstools, mtools and
# chdman: a small ISO as a CD CHD with chdman's default codecs and with
# none, a cue sheet's raw mode 1 track beside an audio track, and a FAT12
# floppy as a hard-disk CHD with each codec. Each seed is the mode byte 0
# (a whole file, see the target), then the CHD; and single hunks (mode 1)
# of zlib, lzma, cdzl and cdlz made by Python's zlib and lzma.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/corpus/chd_fuzz"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1
mkdir -p "$out" "$work/tree/SUB"
echo data >"$work/tree/LETTER.TXT"
echo data >"$work/tree/SUB/IN.TXT"

seed() { # CHD NAME
  { printf '\0'; cat "$1"; } >"$out/$2"
}

genisoimage -quiet -o "$work/disc.iso" "$work/tree"
chdman createcd -f -i "$work/disc.iso" -o "$work/cd.chd" >/dev/null
seed "$work/cd.chd" cd_default
chdman createcd -f -c none -i "$work/disc.iso" -o "$work/cd_none.chd" >/dev/null
seed "$work/cd_none.chd" cd_none
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
iso = open(work + "/disc.iso", "rb").read()
raw = b""
for n in range(len(iso) // 2048):
    f = n + 150
    bcd = lambda v: (v // 10) << 4 | v % 10
    head = b"\x00" + b"\xff" * 10 + b"\x00" + bytes([bcd(f // 4500), bcd(f // 75 % 60), bcd(f % 75), 1])
    raw += (head + iso[n * 2048:(n + 1) * 2048]).ljust(2352, b"\x00")
open(work + "/data.bin", "wb").write(raw)
open(work + "/audio.bin", "wb").write(bytes((i * 7) & 0xFF for i in range(20 * 2352)))
open(work + "/disc.cue", "w").write(
    'FILE "audio.bin" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n'
    'FILE "data.bin" BINARY\n  TRACK 02 MODE1/2352\n    INDEX 01 00:00:00\n')
PY
chdman createcd -f -i "$work/disc.cue" -o "$work/cue.chd" >/dev/null
seed "$work/cue.chd" cd_cue

mkfs.fat --invariant -C "$work/floppy.img" 160 -F 12 >/dev/null
mcopy -i "$work/floppy.img" "$work/tree/LETTER.TXT" ::LETTER.TXT
mcopy -i "$work/floppy.img" "$work/tree/LETTER.TXT" "::a long file name.text"
for codec in lzma zlib huff flac none; do
  chdman createhd -f -c "$codec" -i "$work/floppy.img" -o "$work/hd_$codec.chd" >/dev/null
  seed "$work/hd_$codec.chd" "hd_$codec"
done

python3 - "$out" <<'PY'
import lzma, struct, sys, zlib
out = sys.argv[1]
def deflate(b):
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    return c.compress(b) + c.flush()
def lzma1(b):
    f = [{"id": lzma.FILTER_LZMA1, "dict_size": 1 << 16, "lc": 3, "lp": 0, "pb": 2}]
    return lzma.compress(b, format=lzma.FORMAT_RAW, filters=f)
sector = bytes((i * 31) & 0xFF for i in range(4096))
# Mode 1, the codec's index (0 zlib, 1 lzma, 5 cdzl, 6 cdlz), the size byte.
open(out + "/hunk_zlib", "wb").write(bytes([1, 0, 7]) + deflate(sector))
open(out + "/hunk_lzma", "wb").write(bytes([1, 1, 7]) + lzma1(sector))
frame = sector[:2352]
for index, name, base in ((5, "cdzl", deflate), (6, "cdlz", lzma1)):
    stream = base(frame)
    body = b"\x00" + struct.pack(">H", len(stream)) + stream + deflate(bytes(96))
    open(out + "/hunk_" + name, "wb").write(bytes([1, index, 0]) + body)
PY
