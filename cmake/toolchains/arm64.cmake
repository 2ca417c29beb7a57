# 64-bit ARM. Its programs and tests run under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(COMPILER_TRIPLET aarch64-linux-gnu)
set(LIBRARY_TRIPLET aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
