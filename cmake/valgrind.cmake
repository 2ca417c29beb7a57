# Both programs' end-to-end sessions under valgrind's memcheck, where
# valgrind is at hand and the build is not instrumented by the sanitizers.
find_program(VALGRIND_PROGRAM valgrind)
if(VALGRIND_PROGRAM AND DOSCONSOLE_TESTS AND NOT DOSCONSOLE_SANITIZE AND NOT DOSCONSOLE_FUZZ)
  add_test(NAME valgrind_programs
           COMMAND ${PROJECT_SOURCE_DIR}/tools/valgrind-check.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(valgrind_programs PROPERTIES TIMEOUT 300)
endif()
