#!/usr/bin/env bash
# Remakes the seeds of zip_fuzz, arj_fuzz and libarchive_fuzz from one small
# tree (files in the root, SUB/INNER, a long-named directory): zip -r (also
# with a program before it, and as Zip64 with -fz), arj a -r, 7z a, tar
# bare and through gzip, bzip2 and xz, gcab -c, and a stored LHA archive of
# header level 0 written here.
set -euo pipefail
fuzz="$(cd "$(dirname "$0")" && pwd)/corpus"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/SUB/INNER" "$work/tree/longdirectoryname" \
         "$fuzz/zip_fuzz" "$fuzz/arj_fuzz" "$fuzz/libarchive_fuzz"
cd "$work/tree"
echo a >README.TXT
echo b >"a long file name.text"
echo c >SUB/IN.TXT
echo d >SUB/INNER/DEEP.DAT
echo e >longdirectoryname/file.txt

zip -q -X -r "$fuzz/zip_fuzz/tree.zip" .
zip -q -X -r -fz "$fuzz/zip_fuzz/zip64.zip" .
{ printf 'MZ%0200d' 0; cat "$fuzz/zip_fuzz/tree.zip"; } >"$fuzz/zip_fuzz/sfx.exe"
arj a -r -y "$work/tree.arj" >/dev/null
cp "$work/tree.arj" "$fuzz/arj_fuzz/tree.arj"
7z a -bso0 -bsp0 "$fuzz/libarchive_fuzz/tree.7z" . >/dev/null
tar cf "$fuzz/libarchive_fuzz/tree.tar" .
tar czf "$fuzz/libarchive_fuzz/tree.tgz" .
tar cjf "$fuzz/libarchive_fuzz/tree.tbz" .
tar cJf "$fuzz/libarchive_fuzz/tree.txz" .
gcab -c "$fuzz/libarchive_fuzz/tree.cab" README.TXT SUB/IN.TXT SUB/INNER/DEEP.DAT
python3 - "$fuzz/libarchive_fuzz/tree.lzh" <<'PY'
import struct, sys
def member(path, data):
    name = path.replace("/", "\\").encode()
    h = b"-lh0-" + struct.pack("<IIIBBB", len(data), len(data), 0x5A210000, 0x20, 0,
                               len(name)) + name + struct.pack("<H", 0)
    return bytes([len(h), sum(h) & 255]) + h + data
out = member("README.TXT", b"") + member("SUB/IN.TXT", b"") + member("SUB/INNER/DEEP.DAT", b"")
open(sys.argv[1], "wb").write(out + b"\0")
PY
