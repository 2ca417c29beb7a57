# Manual pages, the package's documents and the Debian package (`make
# package`). The programs install themselves from their own directories.
#
# The .deb is the same byte for byte from any checkout of one commit: the
# build maps its paths out of the programs, the documents are compressed
# with gzip -9n (no name, no time), and cmake/package_tree.cmake gives every
# file of the package the commit's time and fixed permissions before CPack
# (root-owned entries) writes it.

# A Windows build's release is a zip archive of its own.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/packaging_windows.cmake)
  return()
endif()

set(DOSCONSOLE_MAINTAINER "The dosconsole developers <developers@dosconsole.org>")
set(pages ${PROJECT_SOURCE_DIR}/man/drivelist.1 ${PROJECT_SOURCE_DIR}/man/timedate.1)
install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# One version: the project's. The changelog's newest entry and the manual
# pages' title lines must name it, or the configuration stops.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^dosconsole \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "CHANGELOG: the newest entry is not version ${PROJECT_VERSION}: ${newest}")
endif()
foreach(page ${pages})
  file(STRINGS ${page} title REGEX "^\\.TH ")
  if(NOT title MATCHES "\"dosconsole ${PROJECT_VERSION}\"")
    message(FATAL_ERROR "${page}: the title line does not name dosconsole ${PROJECT_VERSION}")
  endif()
endforeach()

# The Debian copyright file (machine-readable format) from LICENSE, and the
# changelog, compressed.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
set(package_docs ${CMAKE_BINARY_DIR}/package-docs)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^MIT License\n\nCopyright \\(c\\) [^\n]*\n\n" "" licence "${licence}")
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " licence "${licence}")
file(CONFIGURE OUTPUT ${package_docs}/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}
Upstream-Contact: ${DOSCONSOLE_MAINTAINER}

Files: *
Copyright: 2026 The dosconsole developers
License: MIT
 ${licence}
")
add_custom_command(OUTPUT ${package_docs}/changelog.gz
                   COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/CHANGELOG > ${package_docs}/changelog.gz
                   DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG VERBATIM)
add_custom_target(package_docs ALL DEPENDS ${package_docs}/changelog.gz)
install(FILES ${package_docs}/copyright ${package_docs}/changelog.gz DESTINATION ${doc_dir})

# Directories made by the installation do not follow the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The dosconsole developers")
set(CPACK_PACKAGE_CONTACT "${DOSCONSOLE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DOSCONSOLE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "DOS console programs drivelist and timedate for Linux
drivelist asks for a DOS drive number and lists the ordinary files of that
drive as 8+3 names; drives are host directories, FAT disk images (whole
volumes or partitioned disks, bare or in a VHD, qcow2 or CHD container, or
floppies recorded by ImageDisk or Teledisk), CD images (ISO, cue sheets,
CloneCD, Alcohol, Nero, CHD) and archives (ZIP, ARJ, 7z, LHA, CAB, tar).
timedate shows the time of day and the date in the manner of the DOS
original. Both talk through standard input and output with CR LF line
ends.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, zlib1g, liblzma5, libflac12, libzstd1, libarchive13")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_tree.cmake)
include(CPack)
