# Installing and packaging: `cmake --install build --prefix P` and `cpack -G DEB` in build/.
#
#   P/bin/                      the tools (vant-quote, vantdata, lzcompress, lzexpand) and
#                               the commands vant, zephed, vant-setup, w16-progman
#   P/lib/w16suite/lib/         the platform and framework libraries
#   P/lib/w16suite/bin/         the platform's programs (Program Manager, help viewer, launcher);
#                               the platform finds them in bin/ beside its lib/
#   P/lib/w16suite/suite/       the suite's folder as build/suite is: its programs, and links
#                               to its data files, so each program finds its files beside it
#   P/lib/w16suite/disk/        the distribution disk, made again from the installed suite
#   P/lib/w16suite/launcher.sh  the shell functions of the commands
#   P/share/w16suite/suite/     the suite's data files (rate data, help, icons, the read-me)
#   P/share/applications, P/share/icons/hicolor, P/share/metainfo, P/share/man/man1,
#   P/share/doc/w16suite        (the guide, the note, the copyright file and the changelog)
#
# What is installed is found at the end of configuring, so a new program needs no edit here:
# every target built into the suite folder ships in the suite, every shared library or
# loadable module built into lib/ ships as the runtime, and a target with the property
# W16_INSTALL set to "platform" or "tool" ships as a platform program or a tool (with its
# man page packaging/man/<name>.1 when there is one).
#
# `cmake --build build --target uninstall` removes what the install put there, and the
# folders it had to make (see uninstall.cmake).

set(W16_PKG_NAME w16suite)
set(W16_PKG_VERSION 1.0.0)
# Who answers for the package: its control file, copyright file, changelog and metainfo
# all take it from here.
set(W16_PKG_MAINTAINER "Quorvane Suite Maintainers <maintainers@quorvane.org>")
string(REGEX REPLACE "^.*<(.*)>$" "\\1" W16_PKG_MAINTAINER_EMAIL "${W16_PKG_MAINTAINER}")
set(W16_PKG_HOMEPAGE "https://quorvane.org/")
set(W16_PKG_LIB lib/${W16_PKG_NAME}/lib)
set(W16_PKG_PROGRAMS lib/${W16_PKG_NAME}/bin)
set(W16_PKG_SUITE lib/${W16_PKG_NAME}/suite)
set(W16_PKG_DISK lib/${W16_PKG_NAME}/disk)
set(W16_PKG_SUITE_DATA share/${W16_PKG_NAME}/suite)
set(W16_PKG_DOC share/doc/${W16_PKG_NAME})
set(W16_PKG_SOURCE ${CMAKE_CURRENT_LIST_DIR}/../packaging)
set(W16_PKG_BUILD ${CMAKE_BINARY_DIR}/packaging)

# Every folder an install writes into. The first step of the install records which of them
# (and of their parents under the prefix) it has to make, so the uninstall takes those
# folders away again and leaves the ones that were there before.
set(W16_PKG_FOLDERS bin ${W16_PKG_LIB} ${W16_PKG_PROGRAMS} ${W16_PKG_SUITE} ${W16_PKG_DISK}
    ${W16_PKG_SUITE_DATA} ${W16_PKG_DOC} share/man/man1 share/applications share/metainfo
    share/icons/hicolor/32x32/apps share/icons/hicolor/64x64/apps
    share/icons/hicolor/128x128/apps)
set(W16_PKG_FOLDER_RECORD ${CMAKE_BINARY_DIR}/install_folders.txt)
install(CODE "set(W16_FOLDERS \"${W16_PKG_FOLDERS}\")
set(W16_RECORD \"${W16_PKG_FOLDER_RECORD}\")
include(\"${W16_PKG_SOURCE}/record_folders.cmake\")" COMPONENT runtime)

# The programs and tools of the platform and the suite that exist today; other targets opt
# in with the W16_INSTALL property.
set(W16_PKG_DEFAULT_PLATFORM progman winhelp w16-launch)
set(W16_PKG_DEFAULT_TOOLS vant-quote vantdata lzcompress lzexpand)

# Binaries are installed as files and their run path is written by fix_rpath.cmake, into
# the room the build keeps in every run path (W16_BUILD_RPATH_ROOM_LENGTH in W16.cmake).
# An install(TARGETS) rule would make CMake end the build tree's run path with an empty
# entry, which the loader reads as the current folder.
function(w16_pkg_install_binary target destination origin_to_lib absolute)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    install(PROGRAMS $<TARGET_FILE:${target}> DESTINATION ${destination} COMPONENT runtime)
  else()
    install(FILES $<TARGET_FILE:${target}> DESTINATION ${destination} COMPONENT runtime)
  endif()
  set_property(GLOBAL APPEND PROPERTY W16_PKG_BINARIES "${destination}/$<TARGET_FILE_NAME:${target}>")
  install(CODE "set(W16_FILE \"${destination}/$<TARGET_FILE_NAME:${target}>\")
set(W16_LIB \"${W16_PKG_LIB}\")
set(W16_ORIGIN_TO_LIB \"${origin_to_lib}\")
set(W16_ABSOLUTE ${absolute})
include(\"${W16_PKG_SOURCE}/fix_rpath.cmake\")" COMPONENT runtime)
endfunction()

# Every target of a folder and its subfolders.
function(w16_pkg_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    w16_pkg_targets(${d} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(w16_pkg_collect)
  w16_pkg_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      continue()
    endif()
    get_target_property(role ${t} W16_INSTALL)
    if(NOT role)
      if(t IN_LIST W16_PKG_DEFAULT_PLATFORM)
        set(role platform)
      elseif(t IN_LIST W16_PKG_DEFAULT_TOOLS)
        set(role tool)
      endif()
    endif()
    get_target_property(rundir ${t} RUNTIME_OUTPUT_DIRECTORY)
    get_target_property(libdir ${t} LIBRARY_OUTPUT_DIRECTORY)
    if(rundir STREQUAL W16_SUITE_DIR OR libdir STREQUAL W16_SUITE_DIR)
      w16_pkg_install_binary(${t} ${W16_PKG_SUITE} ../lib TRUE)
    elseif(type MATCHES "LIBRARY$" AND libdir STREQUAL "${CMAKE_BINARY_DIR}/lib")
      w16_pkg_install_binary(${t} ${W16_PKG_LIB} "" FALSE)
    elseif(role STREQUAL "platform")
      w16_pkg_install_binary(${t} ${W16_PKG_PROGRAMS} ../lib FALSE)
    elseif(role STREQUAL "tool")
      w16_pkg_install_binary(${t} bin ../${W16_PKG_LIB} FALSE)
      list(APPEND W16_PKG_MAN_PAGES ${t}) # every tool has its page in packaging/man
    endif()
  endforeach()

  w16_pkg_man_pages(${W16_PKG_MAN_PAGES})
  get_property(binaries GLOBAL PROPERTY W16_PKG_BINARIES)
  install(CODE "set(W16_FILES \"${binaries}\")
set(W16_STRIP \"${CMAKE_STRIP}\")
include(\"${W16_PKG_SOURCE}/strip_sections.cmake\")" COMPONENT runtime)

  # The suite's other files (data, help, icons, the read-me) as the build made them, with a
  # link to each in the suite's folder.
  install(DIRECTORY ${W16_SUITE_DIR}/ DESTINATION ${W16_PKG_SUITE_DATA} COMPONENT runtime
          PATTERN "*.EXE" EXCLUDE PATTERN "*.DLL" EXCLUDE)
  install(CODE "include(\"${W16_PKG_SOURCE}/install_suite_links.cmake\")
w16_install_suite_links(\"${W16_PKG_SUITE_DATA}\" \"${W16_PKG_SUITE}\")" COMPONENT runtime)
  # The disk holds the installed programs, not the build's: their run paths name the prefix.
  install(CODE "include(\"${W16_PKG_SOURCE}/install_disk.cmake\")
w16_install_disk(\"${W16_PKG_SUITE}\" \"${W16_PKG_DISK}\" \"$<TARGET_FILE:lzcompress>\"
                 \"${CMAKE_SOURCE_DIR}/setup/disk/make_disk.cmake\")" COMPONENT runtime)
endfunction()

# Man pages go gzipped, as the distribution's man reads them; gzip -n keeps the bytes the
# same from one build to the next.
find_program(W16_GZIP gzip)
function(w16_pkg_gzip source output)
  if(W16_GZIP)
    add_custom_command(OUTPUT ${output}
      COMMAND ${W16_GZIP} -9 -n -c ${source} > ${output}
      DEPENDS ${source} VERBATIM)
  else()
    message(WARNING "gzip not found: ${source} is installed uncompressed")
    configure_file(${source} ${output} COPYONLY)
  endif()
endfunction()

# The page packaging/man/<name>.1 of every command in bin/.
function(w16_pkg_man_pages)
  set(pages "")
  foreach(name ${ARGN})
    set(page ${W16_PKG_BUILD}/man/${name}.1.gz)
    w16_pkg_gzip(${W16_PKG_SOURCE}/man/${name}.1 ${page})
    list(APPEND pages ${page})
  endforeach()
  file(MAKE_DIRECTORY ${W16_PKG_BUILD}/man)
  add_custom_target(pkg_man_pages ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION share/man/man1 COMPONENT runtime)
endfunction()

# The commands of bin/ that start the suite's programs (packaging/bin/), with the file of
# shell functions they share.
set(W16_PKG_COMMANDS vant zephed vant-setup w16-progman)
list(TRANSFORM W16_PKG_COMMANDS PREPEND ${W16_PKG_SOURCE}/bin/ OUTPUT_VARIABLE w16_commands)
install(PROGRAMS ${w16_commands} DESTINATION bin COMPONENT runtime)
install(FILES ${W16_PKG_SOURCE}/bin/launcher.sh DESTINATION lib/${W16_PKG_NAME} COMPONENT runtime)
set(W16_PKG_MAN_PAGES ${W16_PKG_COMMANDS})

# The desktop entries, written for the final prefix, and the suite's AppStream metadata.
install(CODE "include(\"${W16_PKG_SOURCE}/install_desktop.cmake\")
w16_install_desktop(\"${W16_PKG_SOURCE}\")" COMPONENT runtime)
set(W16_PKG_METAINFO org.quorvane.w16suite.metainfo.xml)
configure_file(${W16_PKG_SOURCE}/desktop/${W16_PKG_METAINFO}.in ${W16_PKG_BUILD}/${W16_PKG_METAINFO}
               @ONLY)
install(FILES ${W16_PKG_BUILD}/${W16_PKG_METAINFO} DESTINATION share/metainfo COMPONENT runtime)

# The documents: the guide, the post-install note, the licence in the machine-readable form
# of the distribution and the changelog.
# The licence's terms without its title and copyright line, which the copyright file states.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE w16_licence)
string(FIND "${w16_licence}" "Permission is hereby granted" w16_terms)
string(SUBSTRING "${w16_licence}" ${w16_terms} -1 w16_licence)
string(REGEX REPLACE "\n$" "" w16_licence "${w16_licence}")
string(REGEX REPLACE "\n\n" "\n.\n" w16_licence "${w16_licence}")
string(REGEX REPLACE "\n" "\n " W16_PKG_LICENCE_TEXT " ${w16_licence}")
configure_file(${W16_PKG_SOURCE}/debian/copyright.in ${W16_PKG_BUILD}/copyright @ONLY)
configure_file(${W16_PKG_SOURCE}/debian/changelog.in ${W16_PKG_BUILD}/changelog @ONLY)
w16_pkg_gzip(${W16_PKG_BUILD}/changelog ${W16_PKG_BUILD}/changelog.gz)
add_custom_target(pkg_changelog ALL DEPENDS ${W16_PKG_BUILD}/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${W16_PKG_SOURCE}/POSTINSTALL
              ${W16_PKG_BUILD}/copyright ${W16_PKG_BUILD}/changelog.gz
        DESTINATION ${W16_PKG_DOC} COMPONENT runtime)

# Removes what install_manifest.txt lists and the folders the install made.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -DFOLDERS=${W16_PKG_FOLDER_RECORD} -P ${W16_PKG_SOURCE}/uninstall.cmake
  COMMENT "Removing the installed files and the folders the install made"
  VERBATIM)

add_subdirectory(${W16_PKG_SOURCE} ${W16_PKG_BUILD})

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL w16_pkg_collect)

# The Debian package.
set(CPACK_PACKAGE_NAME ${W16_PKG_NAME})
set(CPACK_PACKAGE_VENDOR "The Quorvane suite developers")
set(CPACK_PACKAGE_CONTACT "${W16_PKG_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${W16_PKG_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${W16_PKG_HOMEPAGE}")
set(CPACK_PACKAGE_VERSION "${W16_PKG_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "postage rate lookup suite on its own 16-bit desktop platform")
set(CPACK_PACKAGE_DESCRIPTION "VANT looks up the postage for an item by class, zone and weight.
ZEPHED is a small text editor with its tool bar library, and setup installs
them for each user from their distribution disk into a Program Manager group.
The platform they run on (window manager, graphics, controls, help viewer,
LZ expansion, DDE and Program Manager) shows them in an SDL2 window, in a
browser on the same machine, or headless for scripting.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Install scripts then see the final prefix, with the staging folder as DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
# The package's programs and libraries are stripped (cmake --install --strip does the same).
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_BINARY_DIR}/lib")
# dpkg-shlibdeps finds the libraries; the fonts are read through fontconfig, not linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fontconfig")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${W16_PKG_SOURCE}/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)
