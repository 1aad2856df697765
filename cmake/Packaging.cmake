# Installing and packaging: `cmake --install build --prefix P` and `cpack -G DEB` in build/.
#
#   P/bin/                      the tools (vant-quote, vantdata, lzcompress, lzexpand) and
#                               the commands vant, zephed, vant-setup, w16-progman
#   P/lib/w16suite/lib/         the platform and framework libraries
#   P/lib/w16suite/bin/         the platform's programs (Program Manager, help viewer, launcher);
#                               the platform finds them in bin/ beside its lib/
#   P/share/w16suite/suite/     the suite's eleven files, as build/suite holds them
#   P/share/w16suite/disk/      the distribution disk, made again from the installed suite
#   P/share/applications, P/share/icons/hicolor, P/share/man/man1, P/share/doc/w16suite
#
# What is installed is found at the end of configuring, so a new program needs no edit here:
# every target built into the suite folder ships in the suite, every shared library or
# loadable module built into lib/ ships as the runtime, and a target with the property
# W16_INSTALL set to "platform" or "tool" ships as a platform program or a tool (with its
# man page packaging/man/<name>.1 when there is one).

set(W16_PKG_NAME w16suite)
set(W16_PKG_LIB lib/${W16_PKG_NAME}/lib)
set(W16_PKG_PROGRAMS lib/${W16_PKG_NAME}/bin)
set(W16_PKG_SHARE share/${W16_PKG_NAME})
set(W16_PKG_SUITE ${W16_PKG_SHARE}/suite)
set(W16_PKG_DISK ${W16_PKG_SHARE}/disk)
set(W16_PKG_SOURCE ${CMAKE_CURRENT_LIST_DIR}/../packaging)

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
  set(suite_binaries "")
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
      w16_pkg_install_binary(${t} ${W16_PKG_SUITE} ../../../${W16_PKG_LIB} TRUE)
      list(APPEND suite_binaries $<TARGET_FILE_NAME:${t}>)
    elseif(type MATCHES "LIBRARY$" AND libdir STREQUAL "${CMAKE_BINARY_DIR}/lib")
      w16_pkg_install_binary(${t} ${W16_PKG_LIB} "" FALSE)
    elseif(role STREQUAL "platform")
      w16_pkg_install_binary(${t} ${W16_PKG_PROGRAMS} ../lib FALSE)
    elseif(role STREQUAL "tool")
      w16_pkg_install_binary(${t} bin ../${W16_PKG_LIB} FALSE)
      if(EXISTS ${W16_PKG_SOURCE}/man/${t}.1)
        install(FILES ${W16_PKG_SOURCE}/man/${t}.1 DESTINATION share/man/man1 COMPONENT runtime)
      endif()
    endif()
  endforeach()

  # The suite's other files (data, help, icons, the read-me) as the build made them.
  install(DIRECTORY ${W16_SUITE_DIR}/ DESTINATION ${W16_PKG_SUITE} COMPONENT runtime
          PATTERN "*.EXE" EXCLUDE PATTERN "*.DLL" EXCLUDE)
  # The disk holds the installed programs, not the build's: their run paths name the prefix.
  if(NOT TARGET lzcompress OR NOT EXISTS ${CMAKE_SOURCE_DIR}/setup/disk/make_disk.cmake)
    return()
  endif()
  install(CODE "include(\"${W16_PKG_SOURCE}/install_disk.cmake\")
w16_install_disk(\"${W16_PKG_SUITE}\" \"${W16_PKG_DISK}\" \"$<TARGET_FILE:lzcompress>\"
                 \"${CMAKE_SOURCE_DIR}/setup/disk/make_disk.cmake\")" COMPONENT runtime)
endfunction()

# The commands, desktop entries, icons and the note, written for the final prefix.
install(CODE "include(\"${W16_PKG_SOURCE}/install_desktop.cmake\")
w16_install_desktop(\"${W16_PKG_SOURCE}\" \"${W16_PKG_SUITE}\" \"${W16_PKG_DISK}\" \"${W16_PKG_PROGRAMS}\")"
        COMPONENT runtime)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${W16_PKG_SOURCE}/POSTINSTALL
        DESTINATION share/doc/${W16_PKG_NAME} COMPONENT runtime)

if(EXISTS ${W16_PKG_SOURCE}/CMakeLists.txt)
  add_subdirectory(${W16_PKG_SOURCE} ${CMAKE_BINARY_DIR}/packaging)
endif()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL w16_pkg_collect)

# The Debian package.
set(CPACK_PACKAGE_NAME ${W16_PKG_NAME})
set(CPACK_PACKAGE_VENDOR "Quorvane suite developers")
set(CPACK_PACKAGE_CONTACT "Quorvane suite developers <suite@localhost>")
set(CPACK_PACKAGE_VERSION "1.0.0")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Quorvane postage rate suite on its own 16-bit desktop platform")
set(CPACK_PACKAGE_DESCRIPTION "VANT looks up the postage for an item by class, zone and weight;
ZEPHED is a small text editor with its tool bar library; setup installs them per user
from the distribution disk into a Program Manager group. The platform they run on (window
manager, graphics, controls, help viewer, LZ expansion, DDE and Program Manager) shows
them in an SDL2 window, or headless for scripting.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Install scripts then see the final prefix, with the staging folder as DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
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
