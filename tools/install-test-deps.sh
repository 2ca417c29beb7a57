#!/usr/bin/env bash
# Checks for the packages the tests and checks use and installs the missing
# ones with apt-get, as root or through sudo when sudo needs no password.
# When it cannot, it installs nothing, names the command to run and fails.
#
#   tools/install-test-deps.sh [--check] [GROUP...]    (default group: test)
#
#   build   CMake, a C++ compiler, make, zlib (for qcow2's compressed clusters)
#   gtest   GoogleTest
#   tools   the programs the tests run: mkfs.fat, mtools, faketime, sfdisk, valgrind,
#           genisoimage (with isoinfo), xorriso, qemu-img
#   test    build, gtest and tools: what `make test` needs
#   extra   what tools/ci-extra.sh adds: clang, clang-tidy, clang-format, libFuzzer, python3
#
#   --check   install nothing: name what is missing and fail if anything is
set -euo pipefail

# One line a package: the Debian package, then what shows it is installed:
# a program on PATH or a file, "|" between alternatives.
packages_of() {
  case "$1" in
    build) printf '%s\n' "cmake cmake" "g++ c++|g++|clang++" "make make" \
                         "zlib1g-dev /usr/include/zlib.h|/usr/include/*/zlib.h" ;;
    gtest) printf '%s\n' "libgtest-dev /usr/include/gtest/gtest.h|/usr/local/include/gtest/gtest.h" ;;
    tools) printf '%s\n' "dosfstools mkfs.fat" "mtools mcopy" "faketime faketime" "fdisk sfdisk" \
                         "valgrind valgrind" "genisoimage isoinfo" "xorriso xorriso" \
                         "qemu-utils qemu-img" ;;
    test) packages_of build; packages_of gtest; packages_of tools ;;
    extra) printf '%s\n' "clang clang++" "clang-tidy clang-tidy" "clang-format clang-format" \
                         "python3 python3" \
                         "libclang-rt-dev /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" ;;
    *) echo "$0: unknown group '$1' (build, gtest, tools, test, extra)" >&2; exit 2 ;;
  esac
}

# mkfs.fat and sfdisk live in sbin, which a user's PATH may leave out.
export PATH="$PATH:/usr/local/sbin:/usr/sbin:/sbin"

present() {
  local probe
  IFS='|' read -ra probes <<<"$1"
  for probe in "${probes[@]}"; do
    if [[ "$probe" == /* ]]; then
      compgen -G "$probe" >/dev/null && return 0
    else
      command -v "$probe" >/dev/null 2>&1 && return 0
    fi
  done
  return 1
}

check_only=0
if [ "${1:-}" = --check ]; then
  check_only=1
  shift
fi
[ $# -gt 0 ] || set -- test
for group in "$@"; do packages_of "$group" >/dev/null; done

missing=() shown=()
while read -r package probe; do
  if ! present "$probe" && [[ " ${missing[*]} " != *" $package "* ]]; then
    missing+=("$package")
    shown+=("$package (${probe%%|*})")
  fi
done < <(for group in "$@"; do packages_of "$group"; done)
[ ${#missing[@]} -gt 0 ] || exit 0

if [ "$check_only" -eq 1 ]; then
  echo "not installed: ${shown[*]}"
  exit 1
fi

command_line="apt-get install -y --no-install-recommends ${missing[*]}"
# One message: what is missing and the command that installs it.
stop() {
  echo "$0: $1" >&2
  echo "  missing: ${shown[*]}" >&2
  echo "  $2" >&2
  exit 1
}

if ! command -v apt-get >/dev/null 2>&1; then
  stop "this machine has no apt-get" \
       "install these packages (their Debian names) with the system's package manager"
fi
if [ "$(id -u)" -eq 0 ]; then
  as_root=() sudo_word=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root=(sudo -n) sudo_word="sudo "
else
  stop "installing packages needs root, and sudo is not available without a password" \
       "install them with: sudo $command_line"
fi

log="$(mktemp "${TMPDIR:-/tmp}/install-test-deps.XXXXXX")"
trap 'rm -f "$log"' EXIT
apt() {
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 "$@" >>"$log" 2>&1
}
for entry in "${shown[@]}"; do
  echo "installing $entry"
done
# The package lists may be missing or stale: read them again only when the
# first try fails.
if ! apt install -y --no-install-recommends "${missing[@]}"; then
  if ! apt update || ! apt install -y --no-install-recommends "${missing[@]}"; then
    tail -n 20 "$log" >&2
    stop "apt-get could not install the packages (its last lines are above)" \
         "install them with: $sudo_word$command_line"
  fi
fi

still=()
while read -r package probe; do
  present "$probe" || still+=("$package (${probe%%|*})")
done < <(for group in "$@"; do packages_of "$group"; done)
if [ ${#still[@]} -gt 0 ]; then
  echo "$0: installed, yet still not found: ${still[*]}" >&2
  exit 1
fi
