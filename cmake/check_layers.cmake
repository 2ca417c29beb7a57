# The layers' rule, checked on every build: no file includes a header of a
# layer above its own.
#
#   dos/        the service interface: nothing but itself
#   dos/host/   the Linux host: the interface and itself
#   console/    the run-time: the interface (not the host) and itself
#   drivelist/, timedate/
#               a program: the run-time, the interface and its own folder;
#               only its main.cpp includes the host, to install it
#   command_line/
#               the programs' --help and --version: nothing of the layers
#
# Inside a layer the folders stand in floors, bottom first: a file includes
# only its own folder or a folder on a lower floor. Folders on one floor
# (written a,b) include none of each other. A folder that no floor names
# is a fault too, so that a new folder is given its place.
#
# The platforms' rule: a part that differs by platform keeps each
# platform's files in a folder of its own (posix/, windows/). A file outside
# them is shared: it includes no file of a platform's folder, no header of
# a platform (<unistd.h>, <windows.h>, <sys/...> ...), and asks for no
# platform by #ifdef. A platform's file includes no file of the other's.
#
# Run as: cmake -DROOT=<source dir> -DSTAMP=<file> -P check_layers.cmake
cmake_policy(SET CMP0057 NEW)

set(forbidden_dos_api "^(dos/host|console|drivelist|timedate)/")
set(forbidden_dos_host "^(console|drivelist|timedate)/")
set(forbidden_console "^(dos/host|drivelist|timedate)/")
set(forbidden_drivelist "^(dos/host|timedate)/")
set(forbidden_timedate "^(dos/host|drivelist)/")
set(forbidden_command_line "^(dos|console|drivelist|timedate)/")

# dos/host/: the process services, code pages, the terminal side, short
# names, the drive interface; an archive's members as a tree; the drive
# kinds and the containers, one floor; the chooser of kinds; the
# composition root.
set(floors_dos_host process codepage terminal short_names drives members
    "host_dir,fat,cdrom,vdisk,chd,imagedisk,teledisk,nero,clonecd,alcohol,zip,arj,archive"
    drive_kinds machine)
# console/: the error numbers, words and texts; the run's machinery (memory,
# frames, files, raising, the exit); the console records; the statements;
# the program's life, whose owner resets every part.
set(floors_console errors run records "format,list_read" life)

function(layer_of path out)
  if(path MATCHES "^dos/host/")
    set(${out} dos_host PARENT_SCOPE)
  elseif(path MATCHES "^dos/")
    set(${out} dos_api PARENT_SCOPE)
  elseif(path MATCHES "^(console|drivelist|timedate|command_line)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/dos/*.h ${ROOT}/dos/*.cpp ${ROOT}/console/*.h ${ROOT}/console/*.cpp
     ${ROOT}/drivelist/*.h ${ROOT}/drivelist/*.cpp ${ROOT}/timedate/*.h ${ROOT}/timedate/*.cpp
     ${ROOT}/command_line/*.h ${ROOT}/command_line/*.cpp)
set(faults "")
foreach(source ${sources})
  layer_of(${source} layer)
  file(STRINGS ${ROOT}/${source} includes REGEX "^#include \"")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    set(allowed_host_install FALSE)
    if(source MATCHES "^(drivelist|timedate)/main\\.cpp$" AND header MATCHES "^dos/host/machine/host_(machine|drives)\\.h$")
      set(allowed_host_install TRUE)
    endif()
    if(header MATCHES "${forbidden_${layer}}" AND NOT allowed_host_install)
      string(APPEND faults "  ${source} (${layer}) includes ${header}\n")
    endif()
  endforeach()
endforeach()

# The floor (0 the lowest) of folder in the floors of a layer, or -1.
function(floor_of folder floors out)
  set(level 0)
  foreach(floor ${floors})
    string(REPLACE "," ";" names "${floor}")
    if(folder IN_LIST names)
      set(${out} ${level} PARENT_SCOPE)
      return()
    endif()
    math(EXPR level "${level} + 1")
  endforeach()
  set(${out} -1 PARENT_SCOPE)
endfunction()

# The includes of the files under root (a layer's folder, as dos/host) that
# break its floors, into the faults.
function(check_floors root floors)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${root}/*.h ${ROOT}/${root}/*.cpp)
  set(found "")
  foreach(source ${files})
    string(REGEX REPLACE "^${root}/([^/]+)/.*" "\\1" folder "${source}")
    floor_of("${folder}" "${floors}" level)
    if(folder STREQUAL source OR level EQUAL -1)
      string(APPEND found "  ${source} is in no floor of ${root}/\n")
      continue()
    endif()
    file(STRINGS ${ROOT}/${source} includes REGEX "^#include \"${root}/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"${root}/([^/\"]+)/.*" "\\1" other "${line}")
      floor_of("${other}" "${floors}" other_level)
      if(NOT other STREQUAL folder AND NOT other_level LESS level)
        string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
        string(APPEND found "  ${source} (${folder}/) includes ${header} (${other}/)\n")
      endif()
    endforeach()
  endforeach()
  set(floor_faults "${floor_faults}${found}" PARENT_SCOPE)
endfunction()

# The platform of a file (posix, windows) from its folders; "" for shared.
function(platform_of path out)
  if(path MATCHES "/(posix|windows)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

set(platform_headers "^(unistd|termios|fcntl|dirent|poll|pthread|iconv|langinfo|strings|signal|io|windows|winioctl|winternl)\\.h$|^(sys|linux)/")
set(platform_faults "")
foreach(source ${sources})
  platform_of(${source} own)
  file(STRINGS ${ROOT}/${source} lines REGEX "^#[ \t]*(include|if|ifdef|ifndef|elif)")
  foreach(line ${lines})
    if(line MATCHES "^#[ \t]*include \"([^\"]+)\"")
      platform_of("${CMAKE_MATCH_1}" theirs)
      if(theirs AND NOT theirs STREQUAL own)
        string(APPEND platform_faults "  ${source} includes ${CMAKE_MATCH_1}, of ${theirs}/\n")
      endif()
    elseif(NOT own AND line MATCHES "^#[ \t]*include <([^>]+)>")
      set(header "${CMAKE_MATCH_1}")
      if(header MATCHES "${platform_headers}")
        string(APPEND platform_faults "  ${source} (shared) includes <${header}>\n")
      endif()
    elseif(NOT own AND line MATCHES "_WIN32|__linux__|__unix__|__APPLE__|_POSIX")
      string(APPEND platform_faults "  ${source} (shared) asks for a platform: ${line}\n")
    endif()
  endforeach()
endforeach()

set(floor_faults "")
check_floors(dos/host "${floors_dos_host}")
check_floors(console "${floors_console}")

if(floor_faults)
  message(FATAL_ERROR "A file includes a folder that does not stand below its own:\n"
                      "${floor_faults}The floors, bottom first: dos/host/ ${floors_dos_host}; "
                      "console/ ${floors_console}")
endif()
if(platform_faults)
  message(FATAL_ERROR "A file includes what is not for its platform:\n${platform_faults}"
                      "Shared code reaches a platform only through the plain headers that each "
                      "platform's folder (posix/, windows/) implements.")
endif()
if(faults)
  message(FATAL_ERROR "A file includes a header of a layer above its own:\n${faults}"
                      "The run-time and the programs see the DOS layer only through dos/dos.h "
                      "and dos/fcb.h; only a program's main.cpp installs the host.")
endif()
file(TOUCH ${STAMP})
