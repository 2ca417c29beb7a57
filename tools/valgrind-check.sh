#!/usr/bin/env bash
# Runs representative end-to-end sessions of both programs under valgrind's
# memcheck and fails if any of them shows a memory error or a definite leak.
#
#   tools/valgrind-check.sh BUILD_DIR
set -euo pipefail
build="$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)"

# A missing tool fails the check, or skips it (status 77) under SKIP_TOOL_TESTS=1.
export PATH="$PATH:/usr/local/sbin:/usr/sbin:/sbin"
for tool in valgrind mkfs.fat mcopy; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (tools/install-test-deps.sh installs it)" >&2
    [ "${SKIP_TOOL_TESTS:-}" = 1 ] && exit 77
    exit 2
  fi
done

work="$(mktemp -d "${TMPDIR:-/tmp}/dosconsole-valgrind.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/drive"
for name in LETTER.TXT PAYROLL.DAT README longfilename1.txt longfilename2.txt 'with space.txt' \
            index.html .hidden prn.txt; do
  echo x >"$work/drive/$name"
done
mkdir "$work/drive/SUBDIR"

export MTOOLS_SKIP_CHECK=1
mkfs.fat -C "$work/fat12.img" 360 -F 12 --invariant >/dev/null
for name in ALPHA.TXT beta.dat 'a long name.text'; do
  mcopy -i "$work/fat12.img" "$work/drive/LETTER.TXT" "::$name"
done

unset_drives=()
for letter in {A..Z}; do unset_drives+=(-u "DOS_DRIVE_$letter"); done

failed=0
# check NAME EXPECTED_TEXT INPUT PROGRAM [ENV...]
check() {
  local name="$1" expect="$2" input="$3" program="$4"
  shift 4
  local out="$work/$name.out" log="$work/$name.log" status=0
  printf '%b' "$input" |
    (cd "$work/drive" && env "${unset_drives[@]}" "$@" \
      valgrind --quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \
               --log-file="$log" "$build/$program") >"$out" 2>&1 || status=$?
  if [ "$status" -eq 99 ] || [ -s "$log" ] || ! grep -q "$expect" "$out"; then
    echo "FAIL $name (status $status)"
    cat "$log" "$out"
    failed=1
  else
    echo "ok   $name"
  fi
}

check timedate "Stop - Program terminated." "" timedate TZ=UTC
check drivelist_no_input "Error Code 1298" "" drivelist
check drivelist_host_drive "LONGFI~2 TXT" "3\n0\n,\n27\n-1\n257\n" drivelist
check drivelist_free_form "Error Code 1274" "  +3  \n16#3\n'3'\n(3)\n2*3\n\n,\n3A\n" drivelist
check drivelist_out_of_range "Error Code 1251" "32768\n" drivelist
check drivelist_repeat "Error Code 1283" "*\n" drivelist
check drivelist_fat_image "ALPHA    TXT" "1\n2\n" drivelist "DOS_DRIVE_A=$work/fat12.img" \
      "DOS_DRIVE_B=$work/drive"

[ "$failed" -eq 0 ] && echo "valgrind: all runs clean"
exit "$failed"
