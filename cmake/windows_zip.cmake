# Run by the windows_zip target (cmake/packaging_windows.cmake): writes
# OUT/NAME.zip from the programs (DRIVELIST, TIMEDATE, stripped with STRIP), the README,
# LICENSE and the manual pages as UTF-8 text (groff), all in a folder NAME.
# Every entry has fixed permissions and the time SOURCE_DATE_EPOCH names
# (the commit's time under `make package`); zip -X stores no owner and no
# time beside the DOS one, which TZ=UTC makes the same in every time zone,
# and -D no directory entries; the names are given in sorted order.
foreach(tool GROFF ZIP STRIP)
  if(NOT ${tool} OR ${tool} MATCHES "-NOTFOUND$")
    message(FATAL_ERROR "${tool} is not installed (tools/install-test-deps.sh windows installs it)")
  endif()
endforeach()
set(stage ${OUT}/windows-zip)
set(folder ${stage}/${NAME})
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${folder})

foreach(program ${DRIVELIST} ${TIMEDATE})
  get_filename_component(name ${program} NAME)
  execute_process(COMMAND ${STRIP} -o ${folder}/${name} ${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(COPY ${SOURCE}/README.md ${SOURCE}/LICENSE DESTINATION ${folder})
file(GLOB pages ${SOURCE}/man/*.1)
foreach(page ${pages})
  get_filename_component(name ${page} NAME_WE)
  execute_process(COMMAND ${GROFF} -man -Tutf8 -P-cbou ${page} OUTPUT_FILE ${folder}/${name}.txt
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(GLOB entries RELATIVE ${stage} ${folder}/*)
list(SORT entries)
foreach(entry ${entries})
  if(entry MATCHES "\\.exe$")
    file(CHMOD ${stage}/${entry} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                             GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD ${stage}/${entry} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  list(TRANSFORM entries PREPEND ${stage}/ OUTPUT_VARIABLE paths)
  execute_process(COMMAND touch -d @$ENV{SOURCE_DATE_EPOCH} ${paths} COMMAND_ERROR_IS_FATAL ANY)
endif()
file(REMOVE ${OUT}/${NAME}.zip)
execute_process(COMMAND env TZ=UTC ${ZIP} -X -D -9 -q ${OUT}/${NAME}.zip ${entries}
                WORKING_DIRECTORY ${stage} COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "${OUT}/${NAME}.zip")
