#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in their own tree and runs each for a bounded
# time on its seed corpus, all at once. Fails on any crash, leak, timeout or
# broken invariant; the input that found it is left in the artifacts folder
# named at the end.
#
#   fuzz/run.sh [TARGET...]
#   FUZZ_SECONDS   time per target (default 60)
#   FUZZ_BUILD_DIR build tree (default ${TMPDIR:-/tmp}/dosconsole-fuzz)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-${TMPDIR:-/tmp}/dosconsole-fuzz}"
seconds="${FUZZ_SECONDS:-60}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ \
      -DDOSCONSOLE_FUZZ=ON -DDOSCONSOLE_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(cd "$root/fuzz" && ls ./*_fuzz.cpp | sed 's|^\./||; s|\.cpp$||')
fi

work="$build/fuzz-run"
rm -rf "$work"
mkdir -p "$work"
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  # New inputs go to the work corpus; the checked-in seeds are only read.
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$work/$target/artifacts/" -print_final_stats=1 \
      "$work/$target/corpus" "$root/fuzz/corpus/$target" >"$work/$target/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target/log" | grep -o '[0-9]*$' || echo "?")
    echo "ok   $target ($runs runs in ${seconds} s)"
  else
    echo "FAIL $target: inputs in $work/$target/artifacts"
    tail -n 60 "$work/$target/log"
    failed=1
  fi
done
exit "$failed"
