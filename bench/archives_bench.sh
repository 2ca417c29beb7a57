#!/usr/bin/env bash
# Archives listed by drivelist (the archive as drive D, typed as "4"), on
# tmpfs, in runs that take turns:
#   1. a ZIP of COUNT empty members (zip -r of f0000000.txt ...) beside
#      `unzip -Z1` of the same archive;
#   2. a ZIP of 1,000 stored members of 256 KiB beside a ZIP of 1,000
#      empty members of the same names: the listing reads the central
#      directory, not the members (the bytes drivelist reads, pread counted
#      by strace, against each archive's size).
# Prints the median wall time of each, the median of the run-by-run ratios
# and the peak memory of each.
#
#   bench/archives_bench.sh [DRIVELIST]      default: build/drivelist
#   COUNT=100000 RUNS=21 TMPFS=/dev/shm bench/archives_bench.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
drivelist=$(realpath "${1:-$root/build/drivelist}")
count=${COUNT:-100000}
runs=${RUNS:-21}
tmpfs=${TMPFS:-/dev/shm}

fail() { echo "archives_bench: $*" >&2; exit 2; }
[ -x "$drivelist" ] || fail "no drivelist at $drivelist (run make build first)"
[ -x /usr/bin/time ] || fail "needs GNU time as /usr/bin/time"
for tool in zip unzip strace; do command -v $tool >/dev/null || fail "needs $tool"; done
[ "$(stat -f -c %T "$tmpfs")" = tmpfs ] || fail "$tmpfs is not a tmpfs mount"

work=$(mktemp -d "$tmpfs/archives-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '4\n' >"$work/input"
mkdir -p "$work/many" "$work/big" "$work/empty"
(cd "$work/many" && seq -f 'f%07g.txt' 0 $((count - 1)) | xargs -r -d '\n' touch)
(cd "$work/many" && zip -q -X -r "$work/many.zip" .)
head -c $((256 << 10)) /dev/urandom >"$work/member"
for i in $(seq -f '%04g' 0 999); do
    cp "$work/member" "$work/big/m$i.dat"
    : >"$work/empty/m$i.dat"
done
(cd "$work/big" && zip -q -X -0 -r "$work/big.zip" .)
(cd "$work/empty" && zip -q -X -0 -r "$work/empty.zip" .)

# One run: "<microseconds> <peak KiB>"; the peak from a second run under
# GNU time, whose own start would otherwise count in the time.
run_once() {
    local start end
    start=${EPOCHREALTIME/./}
    "$@" <"$work/input" >/dev/null 2>&1 || true
    end=${EPOCHREALTIME/./}
    /usr/bin/time -f %M -o "$work/rss" "$@" <"$work/input" >/dev/null 2>&1 || true
    echo "$((end - start)) $(tail -n 1 "$work/rss")"
}
list() { DOS_DRIVE_D="$1" "$drivelist"; }

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The listings, checked once: one line per member.
listed=$(DOS_DRIVE_D="$work/many.zip" "$drivelist" <"$work/input" 2>/dev/null | tr -d '\r' |
         LC_ALL=C grep -c '^F[0-9]\{7\} TXT$' || true)
[ "$listed" -eq "$count" ] || fail "drivelist listed $listed of $count members"
for z in big empty; do
    listed=$(DOS_DRIVE_D="$work/$z.zip" "$drivelist" <"$work/input" 2>/dev/null | tr -d '\r' |
             LC_ALL=C grep -c '^M[0-9]\{4\}    DAT$' || true)
    [ "$listed" -eq 1000 ] || fail "drivelist listed $listed of 1000 members of $z.zip"
done

# Paired runs of two commands, the order turning each round; prints the
# table row "| what | first | second | ratio | first peak | second peak |".
paired() { # WHAT NAME_A NAME_B -- command A ... -- command B ...
    local what="$1" a="$2" b="$3"
    shift 4
    local -a one=() two=()
    while [ "$1" != "--" ]; do one+=("$1"); shift; done
    shift
    two=("$@")
    : >"$work/a.runs"
    : >"$work/b.runs"
    for round in $(seq 0 "$runs"); do
        if [ $((round % 2)) -eq 0 ]; then
            ra=$(run_once "${one[@]}"); rb=$(run_once "${two[@]}")
        else
            rb=$(run_once "${two[@]}"); ra=$(run_once "${one[@]}")
        fi
        if [ "$round" -gt 0 ]; then
            echo "$ra" >>"$work/a.runs"
            echo "$rb" >>"$work/b.runs"
        fi
    done
    local at bt pr ap bp
    at=$(cut -d' ' -f1 "$work/a.runs" | median)
    bt=$(cut -d' ' -f1 "$work/b.runs" | median)
    pr=$(paste -d' ' "$work/a.runs" "$work/b.runs" | awk '{ printf "%.6f\n", $1 / $3 }' | median)
    ap=$(cut -d' ' -f2 "$work/a.runs" | median)
    bp=$(cut -d' ' -f2 "$work/b.runs" | median)
    awk -v w="$what" -v a="$a" -v b="$b" -v at="$at" -v bt="$bt" -v pr="$pr" -v ap="$ap" \
        -v bp="$bp" 'BEGIN {
        printf "| %s | %s %.4f s | %s %.4f s | %.2f | %d KiB | %d KiB |\n",
            w, a, at / 1e6, b, bt / 1e6, pr, ap, bp }'
}

read_of() { # ARCHIVE: the bytes drivelist reads from it
    DOS_DRIVE_D="$1" strace -f -e trace=pread64 -o "$work/trace" "$drivelist" <"$work/input" \
        >/dev/null 2>&1 || true
    awk -F'= ' '/pread64/ && $NF ~ /^[0-9]+$/ { s += $NF } END { print s + 0 }' "$work/trace"
}

echo "tmpfs $tmpfs, medians of $runs runs each, the order turning each round"
echo "| archive | first | second | ratio | first peak | second peak |"
echo "|---|---|---|---|---|---|"
paired "$count empty members" drivelist "unzip -Z1" -- \
    env DOS_DRIVE_D="$work/many.zip" "$drivelist" -- unzip -Z1 "$work/many.zip"
paired "1,000 members" "256 KiB" empty -- \
    env DOS_DRIVE_D="$work/big.zip" "$drivelist" -- env DOS_DRIVE_D="$work/empty.zip" "$drivelist"
echo
for z in many big empty; do
    printf '%s.zip: drivelist read %d of %d bytes\n' "$z" "$(read_of "$work/$z.zip")" \
        "$(stat -c %s "$work/$z.zip")"
done
