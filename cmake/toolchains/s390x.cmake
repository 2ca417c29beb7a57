# IBM Z (64-bit, big-endian) with Debian's cross compiler; its programs and tests
# run under qemu-user, on the s390x libraries of Debian's multiarch.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE s390x-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x)
# zlib is linked statically (tools/install-test-deps.sh puts the target's
# libz.a in /usr/local/lib/TRIPLET): the emulated programs need no zlib of
# their own at run time.
set(ZLIB_USE_STATIC_LIBS ON)
