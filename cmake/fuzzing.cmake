# -DDOSCONSOLE_FUZZ=ON: every library is built with libFuzzer's coverage and
# the sanitizers, and the targets in fuzz/ are added. Needs clang.
option(DOSCONSOLE_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(DOSCONSOLE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "DOSCONSOLE_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()
