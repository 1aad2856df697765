# Makes the installed distribution disk from the installed suite, so the programs setup
# copies from it carry the installed run paths. Run at install time.
function(w16_install_disk suite disk lzcompress make_disk)
  get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
  set(from "$ENV{DESTDIR}${prefix}/${suite}")
  set(to "$ENV{DESTDIR}${prefix}/${disk}")
  message(STATUS "Installing: ${to} (made from ${from})")
  # Made afresh: a disk file older than its program would otherwise be kept.
  file(REMOVE_RECURSE "${to}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSUITE=${from} -DDISK=${to} -DLZCOMPRESS=${lzcompress}
                          -P ${make_disk}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the distribution disk could not be made in ${to}")
  endif()
  # Only SETUP.EXE runs from the disk; the compressed files are data (lzcompress keeps the
  # mode of the program it packed).
  file(GLOB made "${to}/*")
  foreach(f ${made})
    if(NOT f MATCHES "/SETUP\\.EXE$")
      file(CHMOD "${f}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
  endforeach()
  # Listed in install_manifest.txt with the rest, so an uninstall by the list takes them.
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES ${made})
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
