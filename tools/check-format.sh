#!/usr/bin/env bash
# Fails, naming each file, when a C++ source or header of the tree (product,
# tests, fuzz targets, the generated code-page tables among them) differs
# from what clang-format makes of it with the checked-in .clang-format. The
# clang-format is the one tools/install-test-deps.sh installs (group extra).
#
#   tools/check-format.sh          check; `clang-format -i FILE` fixes one
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

format="$(command -v clang-format || true)"
[ -n "$format" ] || { echo "check-format: clang-format not found (tools/install-test-deps.sh extra)" >&2; exit 2; }

mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
differing=()
for source in "${sources[@]}"; do
  if ! "$format" --style=file --dry-run --Werror "$source" >/dev/null 2>&1; then
    differing+=("$source")
  fi
done
if [ ${#differing[@]} -gt 0 ]; then
  echo "check-format: these files differ from .clang-format ($("$format" --version)):" >&2
  printf '  %s\n' "${differing[@]}" >&2
  exit 1
fi
echo "check-format: ${#sources[@]} files as .clang-format wants them"
