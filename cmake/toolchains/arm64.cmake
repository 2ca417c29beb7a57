# 64-bit ARM with Debian's cross compiler; its programs and tests run under
# qemu-user, on the arm64 libraries of Debian's multiarch.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
# zlib is linked statically (tools/install-test-deps.sh puts the target's
# libz.a in /usr/local/lib/TRIPLET): the emulated programs need no zlib of
# their own at run time.
set(ZLIB_USE_STATIC_LIBS ON)
