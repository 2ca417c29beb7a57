# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) over the package's staging tree,
# before it writes the .deb: the manual pages compressed as Debian keeps
# them (gzip -9n: no name, no time), and every file and directory given
# fixed permissions and the time SOURCE_DATE_EPOCH names (the commit's time
# under `make package`), so that the package's bytes depend on the commit
# alone. CPack writes the entries owned by root, in a fixed order.
set(tree ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
file(GLOB pages ${tree}/usr/share/man/man*/*.[1-9])
foreach(page ${pages})
  execute_process(COMMAND gzip -9nf ${page} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(GLOB_RECURSE files LIST_DIRECTORIES false ${tree}/*)
file(GLOB_RECURSE directories LIST_DIRECTORIES true ${tree}/*)
list(REMOVE_ITEM directories ${files})
foreach(file ${files})
  if(file MATCHES "/usr/bin/[^/]+$")
    file(CHMOD ${file} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                   WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD ${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
foreach(directory ${directories})
  file(CHMOD ${directory} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                      WORLD_READ WORLD_EXECUTE)
endforeach()
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(COMMAND touch -h -d @$ENV{SOURCE_DATE_EPOCH} ${files} ${directories} ${tree}
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
