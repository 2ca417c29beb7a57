#!/usr/bin/env bash
# The checks CI runs after the normal test suites: the formatting of every
# source, the whole suite under AddressSanitizer +
# UndefinedBehaviorSanitizer, valgrind over both programs, every fuzz target
# for a bounded time, clang-tidy, and the release packages: lintian finds
# nothing in the .deb, and two fresh clones build the same bytes of it and
# of the Windows zip archive.
#
#   tools/ci-extra.sh            (FUZZ_SECONDS=60 per target by default)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

tools/install-test-deps.sh test extra package windows

step() { printf '\n==== %s\n' "$*"; }

step "formatting (.clang-format)"
tools/check-format.sh

step "test suite under AddressSanitizer + UndefinedBehaviorSanitizer"
make test PRESET=asan

# The normal build registers its valgrind test only when valgrind was there
# when it was configured; run the check here if it was not.
if [ -d build ] && ! ctest --test-dir build -N -R '^valgrind_programs$' | grep -q 'Total Tests: 1'; then
  step "valgrind over both programs"
  tools/valgrind-check.sh build
fi

fuzz_build="$root/build-fuzz"
step "fuzz targets, ${FUZZ_SECONDS:-60} s each"
FUZZ_BUILD_DIR="$fuzz_build" fuzz/run.sh

step "clang-tidy"
tools/run-clang-tidy.sh

step "the release package: make package, lintian"
make package
lintian --fail-on error,warning build/dosconsole_*.deb

step "the release package, built from two fresh clones: the same bytes"
tools/check-reproducible-package.sh

step "the Windows release, built from two fresh clones: the same bytes"
PRESET=windows tools/check-reproducible-package.sh
