# IBM Z: 64-bit and big-endian. Its programs and tests run under qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(COMPILER_TRIPLET s390x-linux-gnu)
set(LIBRARY_TRIPLET s390x-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
