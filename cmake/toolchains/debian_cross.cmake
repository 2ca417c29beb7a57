# What the cross toolchains share: a Linux target, Debian's cross compiler
# (COMPILER_TRIPLET-g++), and the target's libraries where Debian's
# multiarch puts them (/usr/lib/LIBRARY_TRIPLET). zlib is linked statically
# (tools/install-test-deps.sh puts the target's libz.a in
# /usr/local/lib/LIBRARY_TRIPLET): the programs need no zlib of their own at
# run time.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${COMPILER_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${LIBRARY_TRIPLET})
set(ZLIB_USE_STATIC_LIBS ON)
