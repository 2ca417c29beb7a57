# Both programs' end-to-end sessions under valgrind's memcheck, in every test
# suite whose build is not instrumented by the sanitizers and whose programs
# this x86-64 host runs itself (the native and the i386 builds; valgrind
# cannot run under qemu-user). Without valgrind the test fails naming it, or
# is skipped under SKIP_TOOL_TESTS=1.
if(CMAKE_CROSSCOMPILING_EMULATOR AND NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^i[3-6]86$")
  set(programs_run_here OFF)
else()
  set(programs_run_here ON)
endif()
if(TARGET e2e_tests AND NOT DOSCONSOLE_SANITIZE AND NOT DOSCONSOLE_FUZZ AND programs_run_here)
  add_test(NAME valgrind_programs
           COMMAND ${PROJECT_SOURCE_DIR}/tools/valgrind-check.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(valgrind_programs PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
