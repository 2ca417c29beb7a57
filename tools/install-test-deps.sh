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
#   package what `make package` and its checks use: lintian, dpkg-shlibdeps, git
#   i386 s390x arm64
#           what a cross build's suite adds (make test PRESET=ARCH): Debian's
#           cross compiler, qemu-user, and through Debian's multiarch the
#           target's C and C++ libraries, GoogleTest and the libfaketime the
#           faketime tests preload; for i386 also the C library's debugging
#           symbols valgrind needs, for s390x the locale sources its
#           big-endian C.UTF-8 is compiled from
#   windows what the Windows build and its suite add (make test PRESET=windows,
#           make package PRESET=windows): mingw-w64's C++ compiler in its posix
#           thread model and its binutils, zlib for mingw, GoogleTest's sources,
#           wine (64-bit), tmux for the console tests, groff and zip for the
#           release's zip archive
#
#   --check   install nothing: name what is missing and fail if anything is
set -euo pipefail

# One line a package: the Debian package, then what shows it is installed:
# a program on PATH, a file, or dpkg:PACKAGE (dpkg has it installed), "|"
# between alternatives. PACKAGE:ARCH/TRIPLET/FILE takes only FILE out of the
# package's /usr/lib/TRIPLET, into /usr/local/lib/TRIPLET (see below).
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
    package) printf '%s\n' "lintian lintian" "dpkg-dev dpkg-shlibdeps" "git git" ;;
    i386) target_packages i386 i386-linux-gnu i686-linux-gnu /lib/ld-linux.so.2
          printf '%s\n' "qemu-user qemu-i386" "libc6-dbg:i386 dpkg:libc6-dbg:i386" ;;
    s390x) target_packages s390x s390x-linux-gnu s390x-linux-gnu /lib/ld64.so.1
           printf '%s\n' "qemu-user qemu-s390x" "locales /usr/share/i18n/locales/C" ;;
    arm64) target_packages arm64 aarch64-linux-gnu aarch64-linux-gnu /lib/ld-linux-aarch64.so.1
           printf '%s\n' "qemu-user qemu-aarch64" ;;
    windows) printf '%s\n' "g++-mingw-w64-x86-64-posix x86_64-w64-mingw32-g++-posix" \
                           "binutils-mingw-w64-x86-64 x86_64-w64-mingw32-objdump" \
                           "libz-mingw-w64-dev /usr/x86_64-w64-mingw32/lib/libz.a" \
                           "googletest /usr/src/googletest/CMakeLists.txt" \
                           "wine wine" "wine64 /usr/lib/wine/wine64" "tmux tmux" \
                           "groff-base groff" "zip zip" ;;
    *) echo "$0: unknown group '$1' (build, gtest, tools, test, extra, package, i386, s390x, arm64, windows)" >&2
       exit 2 ;;
  esac
}

# target_packages ARCH TRIPLET COMPILER_PREFIX LOADER: a cross build's
# compiler and its target's libraries, installed for ARCH beside the host's.
target_packages() {
  local lib="/usr/lib/$2"
  printf '%s\n' "g++-$3 $3-g++" "libc6:$1 $4" "libstdc++6:$1 $lib/libstdc++.so.6" \
                "libgtest-dev:$1 $lib/libgtest.a" "libfaketime:$1 $lib/faketime/libfaketime.so.1" \
                "zlib1g-dev:$1/$2/libz.a /usr/local/lib/$2/libz.a"
}

# mkfs.fat and sfdisk live in sbin, which a user's PATH may leave out.
export PATH="$PATH:/usr/local/sbin:/usr/sbin:/sbin"

present() {
  local probe
  IFS='|' read -ra probes <<<"$1"
  for probe in "${probes[@]}"; do
    if [[ "$probe" == dpkg:* ]]; then
      dpkg-query -W -f '${Status}' "${probe#dpkg:}" 2>/dev/null | grep -q ' installed$' && return 0
    elif [[ "$probe" == /* ]]; then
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
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 "$@" >>"$log" 2>&1
}
for entry in "${shown[@]}"; do
  echo "installing $entry"
done

# A package of another architecture (NAME:ARCH) comes through Debian's
# multiarch: dpkg takes the architecture first, and the package lists are
# read again. The libraries of every architecture must be of one version,
# so such a package is asked for at the version the host has installed:
# an architecture the security archive no longer builds (s390x) has only
# the point release's, and the host's C library is not upgraded as a side
# effect.
added=0
for package in "${missing[@]}"; do
  [[ "$package" == *:* ]] || continue
  arch="${package#*:}" arch="${arch%%/*}"
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    "${as_root[@]}" dpkg --add-architecture "$arch"
    added=1
  fi
done
if [ "$added" -eq 1 ] && ! apt update; then
  tail -n 20 "$log" >&2
  stop "apt-get could not read the package lists (its last lines are above)" \
       "run: ${sudo_word}apt-get update, then: $sudo_word$command_line"
fi
for i in "${!missing[@]}"; do
  package="${missing[$i]}"
  [[ "$package" == *:* && "$package" != */* ]] || continue
  host_version="$(dpkg-query -W -f '${Version}' "${package%%:*}:$(dpkg --print-architecture)" 2>/dev/null || true)"
  [ -z "$host_version" ] || missing[$i]="$package=$host_version"
done
# The target's zlib, which the cross builds link statically: zlib1g-dev of
# another architecture would bring that architecture's whole libc6-dev, and
# upgrade host packages to match it, and s390x has no zlib1g at the host's
# version (the security archive no longer builds s390x) to install beside
# it. So only libz.a is taken out of the package, which apt-get downloads.
files=()
for i in "${!missing[@]}"; do
  package="${missing[$i]}"
  [[ "$package" == */* ]] || continue
  files+=("$package")
  unset 'missing[i]'
done
missing=("${missing[@]}")
for entry in "${files[@]}"; do
  package="${entry%%/*}" triplet="${entry#*/}" triplet="${triplet%%/*}" file="${entry##*/}"
  fetched="$(mktemp -d "${TMPDIR:-/tmp}/install-test-deps.XXXXXX")"
  if ! (cd "$fetched" && apt download "${package%%=*}") ||
     ! dpkg-deb --fsys-tarfile "$fetched"/*.deb | tar -x -C "$fetched" "./usr/lib/$triplet/$file" ||
     ! "${as_root[@]}" install -D -m 644 "$fetched/usr/lib/$triplet/$file" "/usr/local/lib/$triplet/$file"; then
    tail -n 20 "$log" >&2
    rm -rf "$fetched"
    stop "could not take $file out of $package" \
         "run: apt-get download ${package%%=*}, and put its usr/lib/$triplet/$file in /usr/local/lib/$triplet/"
  fi
  rm -rf "$fetched"
done

# The package lists may be missing or stale: read them again only when the
# first try fails.
if [ ${#missing[@]} -gt 0 ] && ! apt install -y --no-install-recommends "${missing[@]}"; then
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
