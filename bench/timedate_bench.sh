#!/usr/bin/env bash
# timedate beside /bin/true (the start of a process that does nothing) and
# date(1): the wall time of one run, as the median over repeated batches,
# the median of the batch-by-batch ratios, and the peak resident memory of
# each. Run by hand:
#
#   bench/timedate_bench.sh [TIMEDATE] [BATCHES] [RUNS_PER_BATCH]
#
# Without TIMEDATE a release build is made in ${TMPDIR:-/tmp}/dosconsole-bench.
# Standard output of both goes to /dev/null; date is asked for the same
# fields (time to the hundredth, weekday, month, day).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
timedate="${1:-}"
batches="${2:-31}"
runs="${3:-50}"

if [ -z "$timedate" ]; then
  build="${TMPDIR:-/tmp}/dosconsole-bench"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDOSCONSOLE_TESTS=OFF >/dev/null
  cmake --build "$build" --target timedate -j "$(nproc)" >/dev/null
  timedate="$build/timedate"
fi
[ -x "$timedate" ] || { echo "no timedate at $timedate" >&2; exit 2; }

run_timedate() { "$timedate" >/dev/null; }
run_date() { date '+%H:%M:%S.%2N%nTHE TIME IS %k:%M:%S%n%A %m/%d/1985' >/dev/null; }
run_true() { /bin/true >/dev/null; }

# Microseconds of one batch of $runs runs of "$1", divided by $runs.
batch_us() {
  local start end i
  start=${EPOCHREALTIME/./}
  for ((i = 0; i < runs; i++)); do "$1"; done
  end=${EPOCHREALTIME/./}
  echo $(((end - start) / runs))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

peak_kib() {
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
  else
    echo "?"
  fi
}

# Warm the page cache and the dynamic loader's paths for both.
for ((i = 0; i < 20; i++)); do run_timedate; run_date; run_true; done

# Interleave the three so that all see the same machine load.
t_list=() d_list=() n_list=() to_true=() to_date=()
for ((b = 0; b < batches; b++)); do
  t=$(batch_us run_timedate)
  n=$(batch_us run_true)
  d=$(batch_us run_date)
  t_list+=("$t") n_list+=("$n") d_list+=("$d")
  to_true+=("$(awk -v a="$t" -v b="$n" 'BEGIN { printf "%.4f", a / b }')")
  to_date+=("$(awk -v a="$t" -v b="$d" 'BEGIN { printf "%.4f", a / b }')")
done
t_median=$(printf '%s\n' "${t_list[@]}" | median)
n_median=$(printf '%s\n' "${n_list[@]}" | median)
d_median=$(printf '%s\n' "${d_list[@]}" | median)

echo "timedate:  median ${t_median} us per run, peak $(peak_kib "$timedate") KiB"
echo "/bin/true: median ${n_median} us per run, peak $(peak_kib /bin/true) KiB"
echo "date:      median ${d_median} us per run, peak $(peak_kib date '+%H:%M:%S.%2N') KiB"
echo "ratio timedate to /bin/true: $(printf '%s\n' "${to_true[@]}" | median)," \
  "to date: $(printf '%s\n' "${to_date[@]}" | median)" \
  "(medians of the ratios of $batches paired batches of $runs runs)"
