# GoogleTest for a Windows build: Debian's libgtest-dev has the host's
# libraries only, so the test suite builds GoogleTest itself from the
# sources that package installs (/usr/src/googletest), as GTest::gtest and
# GTest::gtest_main. The project's warnings-as-errors are its own: they are
# not applied to GoogleTest's code.
set(googletest_source /usr/src/googletest)
if(NOT EXISTS ${googletest_source}/CMakeLists.txt)
  if(DOSCONSOLE_REQUIRE_TESTS)
    message(FATAL_ERROR "GoogleTest's sources are not in ${googletest_source} "
                        "(tools/install-test-deps.sh gtest installs them)")
  endif()
  return()
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# The posix thread model's std::thread is what GoogleTest's own threads use.
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${googletest_source} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(library gtest gtest_main)
  get_target_property(options ${library} COMPILE_OPTIONS)
  list(REMOVE_ITEM options -Werror -Wpedantic)
  set_target_properties(${library} PROPERTIES COMPILE_OPTIONS "${options}")
endforeach()
set(GTest_FOUND TRUE)
