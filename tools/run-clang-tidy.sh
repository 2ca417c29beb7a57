#!/usr/bin/env bash
# Runs clang-tidy with the checked-in .clang-tidy over every C++ source of
# the project (programs, run-time, DOS layer, tests, fuzz targets), using the
# compile commands of a build tree. Exits non-zero on any finding.
#
#   tools/run-clang-tidy.sh [BUILD_DIR]   (default: a fresh tree in /tmp)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-}"
if [ -z "$build" ]; then
  build="$root/build-tidy"
  # Configured only, never built: with the fuzz targets and the tests, so
  # that every source has its compile command.
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DDOSCONSOLE_FUZZ=ON \
        -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
fi
[ -f "$build/compile_commands.json" ] || { echo "no compile_commands.json in $build" >&2; exit 2; }

tidy="$(command -v clang-tidy || true)"
[ -n "$tidy" ] || { echo "clang-tidy not found" >&2; exit 2; }

mapfile -t sources < <(cd "$root" && git ls-files -- 'command_line/*.cpp' 'console/*.cpp' 'dos/*.cpp' \
                          'drivelist/*.cpp' 'timedate/*.cpp' 'tests/*.cpp' 'fuzz/*.cpp' | sed "s|^|$root/|")
# Only sources the build knows (a fuzz target is compiled only in a fuzz build).
mapfile -t known < <(python3 - "$build/compile_commands.json" "${sources[@]}" <<'PY'
import json, os, sys
db = {os.path.realpath(e["file"]) for e in json.load(open(sys.argv[1]))}
for s in sys.argv[2:]:
    if os.path.realpath(s) in db:
        print(s)
PY
)
[ ${#known[@]} -gt 0 ] || { echo "no sources to check" >&2; exit 2; }

status=0
printf '%s\n' "${known[@]}" |
  xargs -P "$(nproc)" -n 4 "$tidy" -p "$build" --quiet 2>/dev/null >"$build/clang-tidy.log" || status=$?
if [ "$status" -ne 0 ] || grep -q 'warning:\|error:' "$build/clang-tidy.log"; then
  cat "$build/clang-tidy.log"
  echo "clang-tidy: findings in ${#known[@]} files checked" >&2
  exit 1
fi
echo "clang-tidy: ${#known[@]} files clean"
