#!/usr/bin/env bash
# Lists one directory of many files on tmpfs with drivelist (drive C, the
# current directory, typed as "3") and with `ls -f`, the two taking turns,
# and prints the median wall time of each with their ratio, and the peak
# memory each needs per entry above its own floor (the same program listing
# an empty directory).
#
#   bench/drives_bench.sh [DRIVELIST]      default: build/drivelist
#   FILES=200000 RUNS=7 TMPFS=/dev/shm MIX=half|short bench/drives_bench.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
drivelist=$(realpath "${1:-$root/build/drivelist}")
files=${FILES:-200000}
runs=${RUNS:-7}
tmpfs=${TMPFS:-/dev/shm}

fail() { echo "drives_bench: $*" >&2; exit 2; }
[ -x "$drivelist" ] || fail "no drivelist at $drivelist (run make build first)"
[ -x /usr/bin/time ] || fail "needs GNU time as /usr/bin/time"
[ "$(stat -f -c %T "$tmpfs")" = tmpfs ] || fail "$tmpfs is not a tmpfs mount"

work=$(mktemp -d "$tmpfs/drives-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/full" "$work/empty"
printf '3\n' >"$work/input"
# Half the names are valid 8+3 names, half long names that all share one
# basis and so take numeric tails up to ~100000; with MIX=short all of them
# are valid 8+3 names. MIX=accented is the half-and-half mix with an
# accented letter in every name (UTF-8 on the host, one code-page byte in
# the listing).
short=$((files / 2))
[ "${MIX:-half}" = short ] && short=$files
valid='f%07g.txt' long='longname%06g.text'
[ "${MIX:-half}" = accented ] && valid='é%07g.txt' long='crème%06g.text'
(
    cd "$work/full"
    seq -f "$valid" 0 $((short - 1)) | xargs -r touch
    seq -f "$long" 0 $((files - short - 1)) | xargs -r touch
)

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

# Each run of the one is followed by a run of the other, so that both meet
# the same conditions; the first round warms the caches and is not counted.
: >"$work/drivelist.runs"
: >"$work/ls.runs"
: >"$work/drivelist.floor"
: >"$work/ls.floor"
for round in $(seq 0 "$runs"); do
    d=$(run_once "$work/full" "$drivelist")
    l=$(run_once "$work/full" ls -f)
    de=$(run_once "$work/empty" "$drivelist")
    le=$(run_once "$work/empty" ls -f)
    if [ "$round" -gt 0 ]; then
        echo "$d" >>"$work/drivelist.runs"
        echo "$l" >>"$work/ls.runs"
        echo "$de" >>"$work/drivelist.floor"
        echo "$le" >>"$work/ls.floor"
    fi
done

# The listing itself, checked once: one 12-character line per file.
listed=$(cd "$work/full" && "$drivelist" <"$work/input" 2>/dev/null | tr -d '\r' |
    LC_ALL=C grep -v 'DRIVE NUMBER' | LC_ALL=C awk 'length($0) == 12' | wc -l) || true
[ "$listed" -eq "$files" ] || fail "drivelist listed $listed of $files files"

d_time=$(cut -d' ' -f1 "$work/drivelist.runs" | median)
l_time=$(cut -d' ' -f1 "$work/ls.runs" | median)
# The load on the machine drifts from second to second; each drivelist run
# is set against the ls -f run beside it, and the middle of those ratios
# taken.
paired=$(paste -d' ' "$work/drivelist.runs" "$work/ls.runs" |
    awk '{ printf "%.6f\n", $1 / $3 }' | median)
d_peak=$(cut -d' ' -f2 "$work/drivelist.runs" | median)
l_peak=$(cut -d' ' -f2 "$work/ls.runs" | median)
d_floor=$(cut -d' ' -f2 "$work/drivelist.floor" | median)
l_floor=$(cut -d' ' -f2 "$work/ls.floor" | median)

awk -v n="$files" -v runs="$runs" -v fs="$tmpfs" \
    -v dt="$d_time" -v lt="$l_time" -v dp="$d_peak" -v lp="$l_peak" -v pr="$paired" \
    -v df="$d_floor" -v lf="$l_floor" 'BEGIN {
    printf "%d files on tmpfs (%s), median of %d runs\n", n, fs, runs
    printf "drivelist: %.3f s, peak %d KiB, floor %d KiB: %.1f bytes per entry\n",
        dt / 1e6, dp, df, (dp - df) * 1024 / n
    printf "ls -f:     %.3f s, peak %d KiB, floor %d KiB: %.1f bytes per entry\n",
        lt / 1e6, lp, lf, (lp - lf) * 1024 / n
    printf "wall time, drivelist / ls -f: %.2f (target at most 0.75)\n", pr
    printf "  (run by run; the two medians alone give %.2f)\n", dt / lt
    printf "peak memory per entry above the floor: %.1f bytes (target at most 64)\n",
        (dp - df) * 1024 / n
}'
