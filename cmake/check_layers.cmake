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
# Run as: cmake -DROOT=<source dir> -DSTAMP=<file> -P check_layers.cmake

set(forbidden_dos_api "^(dos/host|console|drivelist|timedate)/")
set(forbidden_dos_host "^(console|drivelist|timedate)/")
set(forbidden_console "^(dos/host|drivelist|timedate)/")
set(forbidden_drivelist "^(dos/host|timedate)/")
set(forbidden_timedate "^(dos/host|drivelist)/")
set(forbidden_command_line "^(dos|console|drivelist|timedate)/")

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
    if(source MATCHES "^(drivelist|timedate)/main\\.cpp$" AND header STREQUAL "dos/host/machine/host_machine.h")
      set(allowed_host_install TRUE)
    endif()
    if(header MATCHES "${forbidden_${layer}}" AND NOT allowed_host_install)
      string(APPEND faults "  ${source} (${layer}) includes ${header}\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "A file includes a header of a layer above its own:\n${faults}"
                      "The run-time and the programs see the DOS layer only through dos/dos.h "
                      "and dos/fcb.h; only a program's main.cpp installs the host.")
endif()
file(TOUCH ${STAMP})
