#!/usr/bin/env bash
# Remakes the seeds of disc_descriptor_fuzz: a CloneCD sheet of a data
# track and an audio track, an Alcohol descriptor of one mode 1 track of
# 2352-byte sectors in "*.mdf", and a small Nero image of a DAOX chunk (two
# sectors of 2048 bytes, then the chunks and the NER5 footer). Each seed
# is the kind byte (see the target), then the file.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/corpus/disc_descriptor_fuzz"
mkdir -p "$out"
python3 - "$out" <<'PY'
import struct, sys
out = sys.argv[1]
ccd = ("[CloneCD]\r\nVersion=3\r\n[Disc]\r\nTocEntries=5\r\nSessions=1\r\n"
       "[Entry 0]\r\nPoint=0xa0\r\nControl=0x04\r\nPLBA=4350\r\n"
       "[Entry 1]\r\nPoint=0xa1\r\nControl=0x00\r\nPLBA=8850\r\n"
       "[Entry 2]\r\nPoint=0xa2\r\nControl=0x00\r\nPLBA=900\r\n"
       "[Entry 3]\r\nPoint=0x01\r\nControl=0x04\r\nPLBA=0\r\n"
       "[Entry 4]\r\nPoint=0x02\r\nControl=0x00\r\nPLBA=600\r\n"
       "[TRACK 1]\r\nMODE=1\r\n[TRACK 2]\r\nMODE=0\r\n")
open(out + "/clonecd", "wb").write(b"\x00" + ccd.encode())
def track(mode, point, stride, extra, name):
    b = bytearray(80)
    b[0], b[4] = mode, point
    struct.pack_into("<IH", b, 0x0C, extra, stride)
    struct.pack_into("<IQII", b, 0x24, 0, 0, 1 if name else 0, name)
    return bytes(b)
blocks, extras = 0x70, 0x70 + 4 * 80
names = extras + 8
mds = b"MEDIA DESCRIPTOR" + b"\x01\x03" + bytes(0x50 - 18) + struct.pack("<II", 0x58, 0)
mds += struct.pack("<iiHBBHHII", -150, 600, 1, 4, 3, 1, 1, 0, blocks)
mds += b"".join(track(0, p, 0, 0, 0) for p in (0xA0, 0xA1, 0xA2))
mds += track(0xAA, 1, 2352, extras, names)
mds += struct.pack("<II", 150, 600) + struct.pack("<I", names + 16) + bytes(12) + b"*.mdf\x00"
open(out + "/alcohol", "wb").write(b"\x01" + mds)
data = bytes(2 * 2048)
dao = struct.pack(">I", 0) + bytes(14) + struct.pack(">HBB", 0, 1, 1)
dao += bytes(12) + struct.pack(">HB", 2048, 0) + bytes(3) + struct.pack(">QQQ", 0, 0, len(data))
nrg = data + b"DAOX" + struct.pack(">I", len(dao)) + dao + b"END!" + bytes(4)
nrg += b"NER5" + struct.pack(">Q", len(data))
open(out + "/nero", "wb").write(b"\x02" + nrg)
PY
