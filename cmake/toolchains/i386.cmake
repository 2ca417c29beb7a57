# 32-bit x86 with Debian's cross compiler. Its programs and tests run under
# qemu-i386, on the i386 libraries of Debian's multiarch: this x86-64 host
# could run them as they are, but Debian's libfaketime has no 64-bit time
# functions for i386 (__clock_gettime64), so the faketime tests reach their
# programs' clock only through the emulator's own calls.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386)
# zlib is linked statically (tools/install-test-deps.sh puts the target's
# libz.a in /usr/local/lib/TRIPLET): the emulated programs need no zlib of
# their own at run time.
set(ZLIB_USE_STATIC_LIBS ON)
