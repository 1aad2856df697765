# Run first at install time: writes to W16_RECORD which of the install's folders (W16_FOLDERS,
# relative to the prefix), their parents under the prefix and the prefix itself do not exist
# yet, so the uninstall takes away exactly the folders the install made. Folders an earlier
# install recorded stay in the record: the uninstall removes a folder only when it is empty.
# An install into a staging folder (DESTDIR, as cpack makes) keeps no record.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
# One record per manifest: a component's install (cmake --install --component) writes
# install_manifest_<component>.txt, and its folders go beside it.
if(CMAKE_INSTALL_COMPONENT)
  string(REGEX REPLACE "\\.txt$" "_${CMAKE_INSTALL_COMPONENT}.txt" W16_RECORD "${W16_RECORD}")
endif()
get_filename_component(w16_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(w16_made "")
if(EXISTS "${W16_RECORD}")
  file(STRINGS "${W16_RECORD}" w16_made)
endif()
foreach(w16_folder ${W16_FOLDERS} .)
  get_filename_component(w16_path "${w16_prefix}/${w16_folder}" ABSOLUTE)
  while(NOT EXISTS "${w16_path}")
    list(APPEND w16_made "${w16_path}")
    if(w16_path STREQUAL w16_prefix)
      break()
    endif()
    get_filename_component(w16_path "${w16_path}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES w16_made)
list(JOIN w16_made "\n" w16_text)
file(WRITE "${W16_RECORD}" "${w16_text}\n")
