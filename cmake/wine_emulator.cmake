# A Windows build's programs and tests run under wine, in a prefix of the
# build tree's own (made once, by wineboot) so that no user's ~/.wine is
# touched and `make clean` takes it away. WINEDEBUG=-all keeps wine's own
# messages out of the programs' standard error; with winedbg off a crash is
# one line, not a debugger session waiting for input.
find_program(WINE_PROGRAM wine)
find_program(WINESERVER_PROGRAM wineserver)
if(NOT WINE_PROGRAM OR NOT WINESERVER_PROGRAM)
  message(FATAL_ERROR "wine is not installed (tools/install-test-deps.sh windows installs it)")
endif()
set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
set(wine_environment WINEPREFIX=${WINE_PREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=winedbg.exe=d)
if(NOT EXISTS ${WINE_PREFIX}/system.reg)
  message(STATUS "Making the wine prefix ${WINE_PREFIX}")
  execute_process(COMMAND env ${wine_environment} ${WINE_PROGRAM} wineboot -i
                  RESULT_VARIABLE wineboot_failed OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND env ${wine_environment} ${WINESERVER_PROGRAM} -w)
  if(wineboot_failed OR NOT EXISTS ${WINE_PREFIX}/system.reg)
    message(FATAL_ERROR "wineboot could not make the wine prefix ${WINE_PREFIX}")
  endif()
endif()
# env by its path: ctest looks for a bare name in the test's own folder first.
find_program(ENV_PROGRAM env REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ENV_PROGRAM} ${wine_environment} ${WINE_PROGRAM})
