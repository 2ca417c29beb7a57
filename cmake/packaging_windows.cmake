# The Windows release (`make package PRESET=windows`): one zip archive,
# build-windows/dosconsole-VERSION-windows-x86_64.zip, holding a folder of
# that name with both programs, the README, the licence and the manual
# pages as text. cmake/windows_zip.cmake writes it so that any checkout of
# one commit gives the same bytes.
set(windows_zip_name ${PROJECT_NAME}-${PROJECT_VERSION}-windows-x86_64)
find_program(GROFF_PROGRAM groff)
find_program(ZIP_PROGRAM zip)
find_program(MINGW_STRIP x86_64-w64-mingw32-strip)
add_custom_target(windows_zip
                  COMMAND ${CMAKE_COMMAND} -DNAME=${windows_zip_name} -DOUT=${CMAKE_BINARY_DIR}
                          -DSOURCE=${PROJECT_SOURCE_DIR} -DGROFF=${GROFF_PROGRAM}
                          -DZIP=${ZIP_PROGRAM} -DSTRIP=${MINGW_STRIP}
                          -DDRIVELIST=$<TARGET_FILE:drivelist> -DTIMEDATE=$<TARGET_FILE:timedate>
                          -P ${PROJECT_SOURCE_DIR}/cmake/windows_zip.cmake
                  DEPENDS drivelist timedate
                  COMMENT "Writing ${windows_zip_name}.zip" VERBATIM)
