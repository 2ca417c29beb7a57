#!/usr/bin/env bash
# Remakes the seeds of cdrom_fuzz: CD images made by genisoimage and
# xorriso (levels 1 and 3, -l, Joliet and Rock Ridge, a hidden file, a
# directory over several sectors, SUB\INNER and a long-named directory,
# the current directories the fuzz target walks), each from sector 16 on
# and cut after its last sector that is not all zeros, behind the byte
# that gives the layout (0: 2048-byte sectors; 1, 2, 3: the raw layouts,
# which the fuzz target makes itself); then a High Sierra disc made from
# one of them, and hand-written cue sheets behind the byte 80h.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/corpus/cdrom_fuzz"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$work/tree/SUB/INNER" "$work/tree/longdirectoryname" "$work/tree/MANY"
rm -f "$out"/*
for f in README.TXT readme "a long file name.text" x.y.z HID.TXT SUB/IN.TXT SUB/INNER/DEEP.DAT \
         longdirectoryname/file.txt; do
  : >"$work/tree/$f"
done
for i in $(seq 100 180); do : >"$work/tree/MANY/FILE$i.DAT"; done

# An image as a seed: the layout byte, then sector 16 on, cut after its
# last sector that holds anything.
seed() { # IMAGE NAME LAYOUT
  python3 - "$1" "$out/$2" "$3" <<'PY'
import sys
img = open(sys.argv[1], "rb").read()[16 * 2048:]
end = len(img)
while end >= 2048 and not any(img[end - 2048:end]):
    end -= 2048
open(sys.argv[2], "wb").write(bytes([int(sys.argv[3])]) + img[:end])
PY
}

genisoimage -quiet -o "$work/level1.iso" "$work/tree"
genisoimage -quiet -l -J -R -hidden HID.TXT -o "$work/long.iso" "$work/tree"
xorriso -as mkisofs -quiet -iso-level 3 -U -o "$work/level3.iso" "$work/tree" 2>/dev/null
seed "$work/level1.iso" level1 0
seed "$work/long.iso" long_joliet_rr 0
seed "$work/level3.iso" level3 0
seed "$work/level1.iso" level1_raw_mode1 1
seed "$work/long.iso" long_raw_mode2 2
seed "$work/level3.iso" level3_2336 3

# High Sierra: the descriptor's type at 8 and "CDROM" at 9, the root's
# record at 180, and each record's flags at byte 24.
python3 - "$work/level1.iso" "$work/high_sierra.iso" <<'PY'
import sys
img = bytearray(open(sys.argv[1], "rb").read())
pvd = 16 * 2048
root = bytes(img[pvd + 156:pvd + 190])
extent = int.from_bytes(root[2:6], "little")
img[pvd:pvd + 2048] = bytes(2048)
img[pvd + 8] = 1; img[pvd + 9:pvd + 14] = b"CDROM"; img[pvd + 14] = 1
img[pvd + 180:pvd + 214] = root
end = pvd + 2048
img[end:end + 2048] = bytes(2048); img[end + 8] = 255; img[end + 9:end + 14] = b"CDROM"
seen, todo = set(), [extent]
while todo:
    sector = todo.pop()
    if sector in seen:
        continue
    seen.add(sector)
    at = sector * 2048
    size = int.from_bytes(img[at + 10:at + 14], "little")
    for s in range(at, at + size, 2048):
        p = s
        while p < s + 2048 and img[p]:
            flags = img[p + 25]
            if flags & 2 and not (img[p + 32] == 1 and img[p + 33] <= 1):
                todo.append(int.from_bytes(img[p + 2:p + 6], "little"))
            img[p + 24], img[p + 25] = flags, 0
            p += img[p]
open(sys.argv[2], "wb").write(img)
PY
seed "$work/high_sierra.iso" high_sierra 0

sheet() { # NAME TEXT
  { printf '\x80'; printf '%b' "$2"; } >"$out/$1"
}
sheet cue_mode1 'FILE "GAME.BIN" BINARY\r\n  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n'
sheet cue_bom_audio '\xEF\xBB\xBFREM made by hand\nCATALOG 0000000000000\nFILE music.wav WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\nFILE "data.bin" BINARY\n  TRACK 02 MODE2/2352\n    PREGAP 00:02:00\n    INDEX 01 00:00:00\n'
sheet cue_one_file 'FILE "disc.bin" BINARY\n  TRACK 01 AUDIO\n    TITLE "x"\n    INDEX 01 00:00:00\n  TRACK 02 MODE2/2336\n    FLAGS DCP\n    INDEX 00 00:02:00\n    INDEX 01 00:04:00\n  TRACK 03 AUDIO\n    INDEX 01 10:00:00\n'
sheet cue_plain 'FILE plain.iso BINARY\nTRACK 1 MODE1/2048\nINDEX 1 0:0:0\n'
sheet cue_broken 'FILE a.bin BINARY\nTRACK 01 MODE3/2352\nINDEX 01 00:61:00\n'
ls -l "$out"
