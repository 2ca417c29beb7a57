#!/usr/bin/env bash
# Lists directories of many files on tmpfs with drivelist (drive C, the
# current directory, typed as "3"), with the floor (bench/listing_floor.c:
# getdents64 and the same 14 bytes a file, no name made) and with `ls -f`,
# the three taking turns, for every mix of names at every size. For each it
# prints the median wall time of each program, the median of drivelist's
# run-by-run ratios to the floor and to `ls -f`, and the peak memory
# drivelist needs per entry above the peak of `ls -f`; then, for each mix,
# how much the time of each program grew from the first size to the last,
# and how much drivelist's paired ratios to the floor and to `ls -f` grew.
#
#   bench/drives_bench.sh [DRIVELIST]      default: build/drivelist
#   SIZES="200000 400000 2000000" RUNS=7 TMPFS=/dev/shm MIXES="short half hex basis prefix" \
#       CC=cc bench/drives_bench.sh
#
# The mixes:
#   short   valid 8+3 names (f0000000.txt ...)
#   half    half of them valid 8+3 names, half long names (longname000000.text ...)
#   hex     random 16-hex-digit names (0123456789abcdef.bin): a tail each
#   basis   long names that all share one basis: tails up to the number of files
#   prefix  21 names for each 3-character variation after a common 3-letter
#           prefix (lonAAA_0000_x.txt ...): their shorter stems are shared
#   accented  the half mix with an accented letter in every name
#           (é0000000.txt, crème000000.text): not in the default list
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
drivelist=$(realpath "${1:-$root/build/drivelist}")
sizes=${SIZES:-200000 400000}
runs=${RUNS:-7}
tmpfs=${TMPFS:-/dev/shm}
mixes=${MIXES:-short half hex basis prefix}

fail() { echo "drives_bench: $*" >&2; exit 2; }
command -v "${CC:-cc}" >/dev/null || fail "needs a C compiler (CC=${CC:-cc}) for the floor"
[ -x "$drivelist" ] || fail "no drivelist at $drivelist (run make build first)"
[ -x /usr/bin/time ] || fail "needs GNU time as /usr/bin/time"
[ "$(stat -f -c %T "$tmpfs")" = tmpfs ] || fail "$tmpfs is not a tmpfs mount"

work=$(mktemp -d "$tmpfs/drives-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '3\n' >"$work/input"
floor=$work/listing_floor
"${CC:-cc}" -O2 -o "$floor" "$root/bench/listing_floor.c" || fail "the floor does not build"

# The names of one mix, one a line.
names() {
    local mix=$1 count=$2
    case $mix in
    short) seq -f 'f%07.0f.txt' 0 $((count - 1)) ;;
    half)
        seq -f 'f%07.0f.txt' 0 $((count / 2 - 1))
        seq -f 'longname%06.0f.text' 0 $((count - count / 2 - 1))
        ;;
    hex)
        # Eight random bytes a name; a repeat among them is all but
        # impossible, and is dropped.
        head -c $((count * 8 + 800)) /dev/urandom | od -An -v -tx8 -w8 |
            awk -v n="$count" '{ $1 = $1 } !seen[$0]++ { print $0 ".bin"; if (++k == n) exit }'
        ;;
    accented)
        # The half-and-half mix with an accented letter in every name:
        # UTF-8 on the host, one code-page byte in the listing.
        seq -f 'é%07.0f.txt' 0 $((count / 2 - 1))
        seq -f 'crème%06.0f.text' 0 $((count - count / 2 - 1))
        ;;
    basis) seq -f 'longname%06.0f.text' 0 $((count - 1)) ;;
    prefix)
        awk -v n="$count" 'BEGIN {
            chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
            for (k = 0; k < n; ++k) {
                # Past 36^3 variations the number goes on counting, so that
                # the names stay distinct up to millions.
                v = int(k / 21)
                printf "lon%s%s%s_%04d_x.txt\n", substr(chars, int(v / 1296) % 36 + 1, 1),
                    substr(chars, int(v / 36) % 36 + 1, 1), substr(chars, v % 36 + 1, 1),
                    k % 21 + 21 * int(v / 46656)
            }
        }'
        ;;
    *) fail "unknown mix $mix" ;;
    esac
}

# One run of a command in a directory: "<microseconds> <peak KiB>". The
# time is taken around the command alone, started straight from this shell;
# the peak comes from a second run under GNU time, whose own start would
# otherwise count in the time. GNU time puts a line about a non-zero exit
# status (drivelist ends with its report) before the figure.
run_once() {
    local dir=$1
    shift
    local start end
    cd "$dir"
    start=${EPOCHREALTIME/./}
    "$@" <"$work/input" >/dev/null 2>&1 || true
    end=${EPOCHREALTIME/./}
    /usr/bin/time -f %M -o "$work/rss" "$@" <"$work/input" >/dev/null 2>&1 || true
    cd "$OLDPWD"
    echo "$((end - start)) $(tail -n 1 "$work/rss")"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Measures one mix at one size: prints a table row and records
# "<mix> <count> <drivelist seconds> <ls seconds>" for the growth.
measure() {
    local mix=$1 count=$2
    rm -rf "$work/full"
    mkdir "$work/full"
    names "$mix" "$count" >"$work/names"
    (cd "$work/full" && xargs -r -d '\n' touch <"$work/names")

    # Each run of the one is followed by a run of the other, so that both
    # meet the same conditions; the first round warms the caches and is not
    # counted.
    : >"$work/drivelist.runs"
    : >"$work/floor.runs"
    : >"$work/ls.runs"
    for round in $(seq 0 "$runs"); do
        d=$(run_once "$work/full" "$drivelist")
        f=$(run_once "$work/full" "$floor")
        l=$(run_once "$work/full" ls -f)
        if [ "$round" -gt 0 ]; then
            echo "$d" >>"$work/drivelist.runs"
            echo "$f" >>"$work/floor.runs"
            echo "$l" >>"$work/ls.runs"
        fi
    done

    # The listing itself, checked once: one 12-character line per file, each
    # name once.
    (cd "$work/full" && "$drivelist" <"$work/input" 2>/dev/null) | tr -d '\r' |
        LC_ALL=C grep -v 'DRIVE NUMBER' | LC_ALL=C awk 'length($0) == 12' >"$work/listed" || true
    listed=$(wc -l <"$work/listed")
    unique=$(LC_ALL=C sort -u "$work/listed" | wc -l)
    [ "$listed" -eq "$count" ] || fail "$mix: drivelist listed $listed of $count files"
    [ "$unique" -eq "$count" ] || fail "$mix: drivelist listed $unique distinct names of $count"

    local d_time f_time l_time to_floor to_ls d_peak l_peak
    d_time=$(cut -d' ' -f1 "$work/drivelist.runs" | median)
    f_time=$(cut -d' ' -f1 "$work/floor.runs" | median)
    l_time=$(cut -d' ' -f1 "$work/ls.runs" | median)
    # The load on the machine drifts from second to second; each drivelist
    # run is set against the floor's and the ls -f run beside it, and the
    # middle of those ratios taken.
    to_floor=$(paste -d' ' "$work/drivelist.runs" "$work/floor.runs" |
        awk '{ printf "%.6f\n", $1 / $3 }' | median)
    to_ls=$(paste -d' ' "$work/drivelist.runs" "$work/ls.runs" |
        awk '{ printf "%.6f\n", $1 / $3 }' | median)
    d_peak=$(cut -d' ' -f2 "$work/drivelist.runs" | median)
    l_peak=$(cut -d' ' -f2 "$work/ls.runs" | median)
    awk -v mix="$mix" -v n="$count" -v dt="$d_time" -v ft="$f_time" -v lt="$l_time" \
        -v rf="$to_floor" -v rl="$to_ls" -v dp="$d_peak" -v lp="$l_peak" 'BEGIN {
        printf "| %-6s | %7d | %5.2f | %5.2f | %7.3f s | %7.3f s | %7.3f s | %7d KiB | %7d KiB | %6.1f |\n",
            mix, n, rf, rl, dt / 1e6, ft / 1e6, lt / 1e6, dp, lp, (dp - lp) * 1024 / n
    }'
    echo "$mix $count $d_time $f_time $l_time $to_floor $to_ls" >>"$work/growth"
    rm -rf "$work/full"
}

echo "tmpfs $tmpfs, median of $runs runs each"
echo "| mix    |   files | / floor | / ls -f | drivelist |   floor   |   ls -f   | drivelist peak | ls -f peak | bytes/entry over ls -f |"
echo "|---|---|---|---|---|---|---|---|---|---|"
: >"$work/growth"
for mix in $mixes; do
    for count in $sizes; do
        measure "$mix" "$count"
    done
done

# Growth from the first size to the last, mix by mix: of each program's
# median time, and of drivelist's paired ratios to the floor and to ls -f,
# which the load on the machine moves far less than the times themselves.
echo
awk '{
    if (!($1 in first)) {
        first[$1] = $2; fd[$1] = $3; ff[$1] = $4; fl[$1] = $5; rf[$1] = $6; rl[$1] = $7
        order[++m] = $1
    }
    last[$1] = $2; ld[$1] = $3; lf[$1] = $4; ll[$1] = $5; sf[$1] = $6; sl[$1] = $7
} END {
    for (k = 1; k <= m; ++k) {
        x = order[k]
        if (last[x] != first[x])
            printf "%-8s %d to %d files: drivelist x %.2f, floor x %.2f, ls -f x %.2f; drivelist grew x %.2f as fast as the floor, x %.2f as fast as ls -f\n",
                x, first[x], last[x], ld[x] / fd[x], lf[x] / ff[x], ll[x] / fl[x],
                sf[x] / rf[x], sl[x] / rl[x]
    }
}' "$work/growth"
