#!/usr/bin/env bash
# Builds the release .deb (`make package`) from two fresh clones of one
# commit, the second a minute after the first (PAUSE seconds, 61 by
# default), in folders of different names and depths, under different
# umasks and time zones, and fails unless the two packages are the same
# bytes. On a difference it names the files that differ. PRESET=windows
# checks the Windows release's zip archive (`make package PRESET=windows`)
# the same way.
#
#   [PRESET=windows] tools/check-reproducible-package.sh [COMMIT]    (default: HEAD)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
commit="$(git -C "$root" rev-parse --verify "${1:-HEAD}^{commit}")"
work="$(mktemp -d "${TMPDIR:-/tmp}/dosconsole-repro.XXXXXX")"
trap 'rm -rf "$work"' EXIT
preset="${PRESET:-default}"

# build_in DIR UMASK TZ: the package of a fresh clone in DIR.
build_in() {
  git clone -q --no-checkout "$root" "$1"
  git -C "$1" checkout -q --detach "$commit"
  (umask "$2" && TZ="$3" make -C "$1" package PRESET="$preset" JOBS="${JOBS:-4}" >"$1.log" 2>&1) || {
    tail -n 30 "$1.log" >&2
    echo "$0: make package failed in $1" >&2
    exit 1
  }
}

first="$work/a"
second="$work/second/checkout-of-${commit:0:12}"
mkdir -p "$(dirname "$second")"
build_in "$first" 0022 UTC
sleep "${PAUSE:-61}"
build_in "$second" 0002 Pacific/Kiritimati

package_of() {
  local found=("$1"/build/dosconsole_*.deb)
  [ "$preset" != windows ] || found=("$1"/build-windows/dosconsole-*-windows-x86_64.zip)
  [ -f "${found[0]}" ] || { echo "$0: no package in $1" >&2; exit 1; }
  echo "${found[0]}"
}
a="$(package_of "$first")" b="$(package_of "$second")"
if cmp -s "$a" "$b"; then
  echo "reproducible: $(basename "$a") $(sha256sum <"$a" | cut -c1-64)"
  exit 0
fi
echo "$0: the two builds of $commit differ" >&2
if [ "$preset" = windows ]; then
  for zip in "$a" "$b"; do
    mkdir -p "$zip.x" && unzip -q -d "$zip.x" "$zip"
    unzip -Z -v "$zip" >"$zip.headers"
  done
  diff -r "$a.x" "$b.x" >&2 || true
  diff "$a.headers" "$b.headers" >&2 || true
  exit 1
fi
for deb in "$a" "$b"; do
  mkdir -p "$deb.x" && dpkg-deb -R "$deb" "$deb.x"
done
diff -r "$a.x" "$b.x" >&2 || true
# The .deb's own members and their headers (modes, times).
ar tv "$a" >&2
ar tv "$b" >&2
exit 1
