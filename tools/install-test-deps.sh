#!/usr/bin/env bash
# Checks for the packages the tests and checks use and installs the missing
# ones with apt-get, as root or through sudo when sudo needs no password.
# When it cannot, it installs nothing, names the command to run and fails.
#
#   tools/install-test-deps.sh [--check] [GROUP...]    (default group: test)
#
#   build   CMake, a C++ compiler, make, zlib (for qcow2's compressed clusters),
#           pkg-config, liblzma, libFLAC and libzstd (for CHD's hunks), libarchive
#           (for 7z, LHA, CAB and tar archives)
#   gtest   GoogleTest
#   tools   the programs the tests run: mkfs.fat, mtools, faketime, sfdisk, valgrind,
#           genisoimage (with isoinfo), xorriso, qemu-img, dsktrans (libdsk-utils), iat,
#           chdman, zip, unzip, 7z, arj, gcab, bzip2, xz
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
#   --check     install nothing: name what is missing and fail if anything is
#   --simulate  install nothing: show what apt-get would do (apt-get -s) with
#               the packages and versions the script would ask for
set -euo pipefail

# One line a package: the Debian package, then what shows it is installed:
# a program on PATH, a file, or dpkg:PACKAGE (dpkg has it installed), "|"
# between alternatives. PACKAGE:ARCH/TRIPLET/FILE takes only FILE out of the
# package's /usr/lib/TRIPLET, into /usr/local/lib/TRIPLET (see below).
packages_of() {
  case "$1" in
    build) printf '%s\n' "cmake cmake" "g++ c++|g++|clang++" "make make" \
                         "zlib1g-dev /usr/include/zlib.h|/usr/include/*/zlib.h" \
                         "pkg-config pkg-config" "liblzma-dev /usr/include/lzma.h" \
                         "libflac-dev /usr/include/FLAC/stream_decoder.h" \
                         "libzstd-dev /usr/include/zstd.h" "libarchive-dev /usr/include/archive.h" ;;
    gtest) printf '%s\n' "libgtest-dev /usr/include/gtest/gtest.h|/usr/local/include/gtest/gtest.h" ;;
    tools) printf '%s\n' "dosfstools mkfs.fat" "mtools mcopy" "faketime faketime" "fdisk sfdisk" \
                         "valgrind valgrind" "genisoimage isoinfo" "xorriso xorriso" \
                         "qemu-utils qemu-img" "libdsk-utils dsktrans" "iat iat" \
                         "mame-tools chdman" "zip zip" "unzip unzip" "p7zip-full 7z" "arj arj" \
                         "gcab gcab" "bzip2 bzip2" "xz-utils xz" ;;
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
  printf '%s\n' "g++-$3 $3-g++" "libc6:$1 dpkg:libc6:$1" "libstdc++6:$1 $lib/libstdc++.so.6" \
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

check_only=0 simulate=0
if [ "${1:-}" = --check ]; then
  check_only=1
  shift
elif [ "${1:-}" = --simulate ]; then
  simulate=1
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
if [ "$(id -u)" -eq 0 ] || [ "$simulate" -eq 1 ]; then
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
# read again. The packages of one source must be of one version on every
# architecture (libc6:i386 of the host's libc6, libc6-dbg:i386 of
# libc6:i386), while the archive may hold another version than the host
# has installed, newer (a security update the host has not taken) or older
# (an architecture the security archive does not build, s390x, has only the
# point release's). So each source's foreign packages are asked for at one
# version (version_for):
#  - the host's installed version, where the archive has it for each of
#    them: the host's packages stay as they are;
#  - otherwise the newest version that the archive has for each of them and
#    for each installed package of that source, host's and foreign: those
#    are installed at that version too, together, upgraded or downgraded;
#  - otherwise no version serves, and the script stops, naming the packages.
# A source with no installed package is left to apt-get.

# The source package of PACKAGE[:ARCH] as the archive names it.
source_of() {
  local source
  source="$(apt-cache show --no-all-versions "$1" 2>/dev/null | sed -n 's/^Source: \([^ ]*\).*/\1/p' | head -n 1)"
  echo "${source:-${1%%:*}}"
}

# The installed packages of SOURCE, as NAME:ARCH=VERSION, the host's first.
installed_of() {
  dpkg-query -W -f '${db:Status-Abbrev}|${Package}:${Architecture}|${Version}|${source:Package}\n' 2>/dev/null |
    awk -F'|' -v source="$1" -v host="$(dpkg --print-architecture)" \
      '$1 ~ /^ii/ && $4 == source { split($2, p, ":"); print (p[2] == host ? 0 : 1) " " $2 "=" $3 }' |
    sort | cut -d' ' -f2
}

# Whether the archive has PACKAGE[:ARCH] at VERSION.
has_version() {
  # grep reads to the end (no -q): apt-cache is not cut off by a closed pipe.
  apt-cache show "$1" 2>/dev/null | grep -x "Version: $2" >/dev/null
}

# version_for "WANTED..." "INSTALLED=VERSION...": the version the wanted
# packages are asked for at (empty: any), or failure where none serves.
version_for() {
  local wanted installed package version best=""
  read -ra wanted <<<"$1"
  read -ra installed <<<"$2"
  [ ${#installed[@]} -gt 0 ] || return 0
  version="${installed[0]#*=}"
  for package in "${wanted[@]}"; do
    has_version "$package" "$version" || version=""
  done
  if [ -n "$version" ]; then
    echo "$version"
    return 0
  fi
  for version in $(apt-cache show "${wanted[0]}" 2>/dev/null | sed -n 's/^Version: //p'); do
    for package in "${wanted[@]}" "${installed[@]%%=*}"; do
      has_version "$package" "$version" || continue 2
    done
    if [ -z "$best" ] || dpkg --compare-versions "$version" gt "$best"; then
      best="$version"
    fi
  done
  [ -n "$best" ] && echo "$best"
}

added=0 apt_options=()
for package in "${missing[@]}"; do
  [[ "$package" == *:* ]] || continue
  arch="${package#*:}" arch="${arch%%/*}"
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    [ "$simulate" -eq 0 ] || stop "dpkg has no architecture $arch to simulate with" \
                                  "run: ${sudo_word}dpkg --add-architecture $arch; ${sudo_word}apt-get update"
    "${as_root[@]}" dpkg --add-architecture "$arch"
    added=1
  fi
done
if [ "$added" -eq 1 ] && ! apt update; then
  tail -n 20 "$log" >&2
  stop "apt-get could not read the package lists (its last lines are above)" \
       "run: ${sudo_word}apt-get update, then: $sudo_word$command_line"
fi
# Every foreign package of one source is asked for at one version V, the
# host's installed packages of that source too where V is not theirs.
for source in $(for package in "${missing[@]}"; do
                  if [[ "$package" == *:* && "$package" != */* ]]; then source_of "$package"; fi
                done | sort -u); do
  wanted=()
  for package in "${missing[@]}"; do
    [[ "$package" == *:* && "$package" != */* && "$(source_of "$package")" == "$source" ]] &&
      wanted+=("$package")
  done
  mapfile -t installed < <(installed_of "$source")
  version="$(version_for "${wanted[*]}" "${installed[*]}")" ||
    stop "no version of $source is to be had for both ${wanted[*]} and the host's ${installed[*]%%=*}" \
         "see apt-cache policy ${wanted[*]} ${installed[*]%%=*}"
  [ -n "$version" ] || continue
  for i in "${!missing[@]}"; do
    [[ " ${wanted[*]} " == *" ${missing[i]} "* ]] && missing[i]="${missing[i]}=$version"
  done
  for entry in "${installed[@]}"; do
    [ "${entry#*=}" = "$version" ] && continue
    echo "installing ${entry%%=*} $version for the host too, beside ${wanted[*]}"
    if dpkg --compare-versions "$version" lt "${entry#*=}" && [ ${#apt_options[@]} -eq 0 ]; then
      apt_options=(--allow-downgrades)
    fi
    missing+=("${entry%%=*}=$version")
  done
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
if [ "$simulate" -eq 1 ]; then
  echo "would take ${files[*]}"
  files=()
fi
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

if [ "$simulate" -eq 1 ]; then
  echo "apt-get -s install --no-install-recommends ${apt_options[*]} ${missing[*]}"
  exec apt-get -s install --no-install-recommends "${apt_options[@]}" "${missing[@]}"
fi
# The package lists may be missing or stale: read them again only when the
# first try fails, and then choose the versions again from them (once).
install_options=(-y --no-install-recommends "${apt_options[@]}")
if [ ${#missing[@]} -gt 0 ] && ! apt install "${install_options[@]}" "${missing[@]}"; then
  if [ -z "${INSTALL_TEST_DEPS_LISTS_READ:-}" ] && apt update; then
    rm -f "$log"
    exec env INSTALL_TEST_DEPS_LISTS_READ=1 "$0" "$@"
  fi
  tail -n 20 "$log" >&2
  stop "apt-get could not install the packages (its last lines are above)" \
       "install them with: $sudo_word$command_line"
fi

still=()
while read -r package probe; do
  present "$probe" || still+=("$package (${probe%%|*})")
done < <(for group in "$@"; do packages_of "$group"; done)
if [ ${#still[@]} -gt 0 ]; then
  echo "$0: installed, yet still not found: ${still[*]}" >&2
  exit 1
fi
