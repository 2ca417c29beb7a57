# Run by the Windows suite's first and last tests (tests/CMakeLists.txt):
# ACTION=start keeps a wine server running for the prefix PREFIX, so that
# each program starts in a tenth of the time a fresh server takes; one left
# from an earlier run (or from the build's test discovery) is stopped
# first, as it may end at any moment. ACTION=stop stops it.
set(ENV{WINEPREFIX} ${PREFIX})
set(ENV{WINEDEBUG} -all)
execute_process(COMMAND ${WINESERVER} -k OUTPUT_QUIET ERROR_QUIET)
if(ACTION STREQUAL "start")
  execute_process(COMMAND ${WINESERVER} -w)
  # The server stays, so it must not hold the test's output open.
  execute_process(COMMAND ${WINESERVER} -p RESULT_VARIABLE failed
                  OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
  if(failed)
    message(FATAL_ERROR "wineserver -p could not start a server for ${PREFIX}")
  endif()
  # The first program the server runs starts wine's own services, which
  # stay with it and keep what that program had open: here, not a test's
  # output, which ctest would wait on until its time is up.
  execute_process(COMMAND ${WINE} cmd /c exit INPUT_FILE /dev/null OUTPUT_FILE /dev/null
                  ERROR_FILE /dev/null RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "wine could not run its own cmd in ${PREFIX}")
  endif()
endif()
