# Links each of the suite's data files into the suite's folder, where its programs find
# them beside themselves, as in build/suite. Run at install time, after the data files.
function(w16_install_suite_links data suite)
  get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
  set(from "$ENV{DESTDIR}${prefix}/${data}")
  set(to "$ENV{DESTDIR}${prefix}/${suite}")
  # Relative, so the installed tree can move (and a staging folder is not named).
  file(RELATIVE_PATH up "${prefix}/${suite}" "${prefix}/${data}")
  file(GLOB names RELATIVE "${from}" "${from}/*")
  file(MAKE_DIRECTORY "${to}")
  foreach(name ${names})
    set(link "${to}/${name}")
    message(STATUS "Installing: ${link} -> ${up}/${name}")
    file(REMOVE "${link}")
    file(CREATE_LINK "${up}/${name}" "${link}" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
  endforeach()
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
