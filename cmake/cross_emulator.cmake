# What a Linux cross build's emulator (qemu-user) adds to every run of the target's
# programs and tests; its -U and -E set the environment the target sees.
# - FAKETIME_SHARED goes: faketime shares its clock with the library it
#   preloads through a semaphore laid out for the host, which the target's
#   library cannot use. Without it the library keeps the clock itself.
# - On a big-endian target, LOCPATH names locale files in the target's byte
#   order (C.UTF-8, compiled into the build tree by localedef): the host's
#   own are little-endian, and the target's C library cannot read them.
# - DOSCONSOLE_EMULATED=1 tells the tests that qemu-user stands between the
#   target and the kernel: a directory's read position and the delivery of
#   a signal to one thread of several are then qemu's, and the tests that
#   watch them run on the host's own builds only.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  return()
endif()
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/wine_emulator.cmake)
  return()
endif()
list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -U FAKETIME_SHARED -E DOSCONSOLE_EMULATED=1)
if(CMAKE_CXX_BYTE_ORDER STREQUAL "BIG_ENDIAN")
  set(target_locales ${CMAKE_BINARY_DIR}/locale)
  if(NOT EXISTS ${target_locales}/C.utf8/LC_CTYPE)
    file(MAKE_DIRECTORY ${target_locales})
    execute_process(COMMAND localedef --big-endian -i C -f UTF-8 ${target_locales}/C.utf8
                    RESULT_VARIABLE localedef_failed)
    if(localedef_failed)
      message(FATAL_ERROR "localedef could not compile C.UTF-8 for the target "
                          "(tools/install-test-deps.sh installs the locale sources, package locales)")
    endif()
  endif()
  list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -E LOCPATH=${target_locales})
endif()
