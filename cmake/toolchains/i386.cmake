# 32-bit x86. Its programs and tests run under qemu-i386: this x86-64 host
# could run them as they are, but Debian's libfaketime has no 64-bit time
# functions for i386 (__clock_gettime64), so the faketime tests reach their
# programs' clock only through the emulator's own calls.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(COMPILER_TRIPLET i686-linux-gnu)
set(LIBRARY_TRIPLET i386-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
