# Both programs' end-to-end sessions under valgrind's memcheck, in every test
# suite whose build is not instrumented by the sanitizers. Without valgrind
# the test fails naming it, or is skipped under SKIP_TOOL_TESTS=1.
if(TARGET e2e_tests AND NOT DOSCONSOLE_SANITIZE AND NOT DOSCONSOLE_FUZZ)
  add_test(NAME valgrind_programs
           COMMAND ${PROJECT_SOURCE_DIR}/tools/valgrind-check.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(valgrind_programs PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
