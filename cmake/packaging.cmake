# Manual pages and the Debian package. The programs install themselves from
# their own directories; this adds their pages and the CPack settings.
install(FILES ${PROJECT_SOURCE_DIR}/man/drivelist.1 ${PROJECT_SOURCE_DIR}/man/timedate.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dosconsole)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "dosconsole developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DOS console programs drivelist and timedate for Linux")
set(CPACK_PACKAGE_DESCRIPTION
    "drivelist asks for a DOS drive number and lists the ordinary files of that drive as 8+3 names; \
drives are host directories or FAT disk images. timedate shows the time of day and the date in \
the manner of the DOS original. Both talk through standard input and output with CR LF line ends.")
set(CPACK_PACKAGE_CONTACT "dosconsole developers <dosconsole@localhost>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, zlib1g")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
