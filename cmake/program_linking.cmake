# The programs carry the C++ run-time libraries in themselves: a run then
# loads only the C library, which keeps the start of a short run (timedate)
# as quick as that of a C program. Not for the instrumented builds, whose
# sanitizer run-times need the shared libraries.
if(NOT DOSCONSOLE_SANITIZE AND NOT DOSCONSOLE_FUZZ)
  foreach(program drivelist timedate)
    target_link_options(${program} PRIVATE -static-libstdc++ -static-libgcc)
  endforeach()
endif()
# A program needs a shared library only where it calls it: timedate has no
# drives, so it does not load zlib, which only qcow2 images need.
foreach(program drivelist timedate)
  target_link_options(${program} PRIVATE -Wl,--as-needed)
endforeach()
