#!/usr/bin/env bash
# The look-up of a current directory by its short name in a large host
# directory, beside the listing of that directory: drive C is a directory
# on tmpfs of COUNT long names (longname000000.text ...) and one directory,
# longdirname, of three files. One program run lists drive C with
# DOS_CWD_C=LONGDI~1 (the look-up reads the whole directory, then lists
# longdirname), the other lists drive C's root, the two taking turns. It
# prints the median wall time and peak memory of each and their ratios
# (the ratio of times the median of the run-by-run ratios).
#
#   bench/cwd_bench.sh [DRIVELIST]      default: build/drivelist
#   COUNT=400000 RUNS=11 TMPFS=/dev/shm bench/cwd_bench.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
drivelist=$(realpath "${1:-$root/build/drivelist}")
count=${COUNT:-400000}
runs=${RUNS:-11}
tmpfs=${TMPFS:-/dev/shm}

fail() { echo "cwd_bench: $*" >&2; exit 2; }
[ -x "$drivelist" ] || fail "no drivelist at $drivelist (run make build first)"
[ -x /usr/bin/time ] || fail "needs GNU time as /usr/bin/time"
[ "$(stat -f -c %T "$tmpfs")" = tmpfs ] || fail "$tmpfs is not a tmpfs mount"

work=$(mktemp -d "$tmpfs/cwd-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '3\n' >"$work/input"
mkdir "$work/full" "$work/full/longdirname"
(cd "$work/full" && seq -f 'longname%06g.text' 0 $((count - 1)) | xargs -r -d '\n' touch)
touch "$work/full/longdirname/"{ONE.TXT,TWO.TXT,THREE.TXT}

# One run with the environment given: "<microseconds> <peak KiB>", the time
# taken around the program alone, the peak from a second run under GNU
# time.
run_once() {
    local start end
    start=${EPOCHREALTIME/./}
    env "$@" "$drivelist" <"$work/input" >/dev/null 2>&1 || true
    end=${EPOCHREALTIME/./}
    env "$@" /usr/bin/time -f %M -o "$work/rss" "$drivelist" <"$work/input" >/dev/null 2>&1 || true
    echo "$((end - start)) $(tail -n 1 "$work/rss")"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The look-up must reach longdirname.
env DOS_DRIVE_C="$work/full" DOS_CWD_C=LONGDI~1 "$drivelist" <"$work/input" >"$work/listed" 2>&1 || true
grep -q 'THREE    TXT' "$work/listed" || fail "DOS_CWD_C=LONGDI~1 did not list longdirname"

: >"$work/lookup.runs"
: >"$work/listing.runs"
for round in $(seq 0 "$runs"); do
    a=$(run_once DOS_DRIVE_C="$work/full" DOS_CWD_C=LONGDI~1)
    b=$(run_once -u DOS_CWD_C DOS_DRIVE_C="$work/full")
    if [ "$round" -gt 0 ]; then # the first round warms the caches
        echo "$a" >>"$work/lookup.runs"
        echo "$b" >>"$work/listing.runs"
    fi
done

a_time=$(cut -d' ' -f1 "$work/lookup.runs" | median)
b_time=$(cut -d' ' -f1 "$work/listing.runs" | median)
paired=$(paste -d' ' "$work/lookup.runs" "$work/listing.runs" |
    awk '{ printf "%.6f\n", $1 / $3 }' | median)
a_peak=$(cut -d' ' -f2 "$work/lookup.runs" | median)
b_peak=$(cut -d' ' -f2 "$work/listing.runs" | median)
echo "tmpfs $tmpfs, $count long names, median of $runs runs each"
echo "| run | time | peak |"
echo "|---|---|---|"
awk -v at="$a_time" -v bt="$b_time" -v pr="$paired" -v ap="$a_peak" -v bp="$b_peak" 'BEGIN {
    printf "| DOS_CWD_C=LONGDI~1 | %.3f s | %d KiB |\n", at / 1e6, ap
    printf "| the listing of drive C | %.3f s | %d KiB |\n", bt / 1e6, bp
    printf "| ratio | %.2f | %.2f |\n", pr, ap / bp
}'
