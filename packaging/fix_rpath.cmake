# Run at install time for one installed program or library (W16_FILE under the prefix):
# its run path becomes the library folder relative to the file (the file's own folder
# when W16_ORIGIN_TO_LIB is empty) and, for the suite's programs, also the library folder
# of the final prefix as an absolute path, because setup copies those programs elsewhere.
# Every entry of the build (the build tree's lib/) goes, so an installed program never
# loads the build's libraries; the new run path fits in the room the build kept.
get_filename_component(w16_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(w16_file "$ENV{DESTDIR}${w16_prefix}/${W16_FILE}")
file(READ_ELF "${w16_file}" RUNPATH w16_old RPATH w16_old_rpath CAPTURE_ERROR w16_error)
if(NOT w16_old)
  set(w16_old "${w16_old_rpath}")
endif()
# READ_ELF gives the entries as a list; the file holds them joined by colons.
string(REPLACE ";" ":" w16_old "${w16_old}")
if(W16_ABSOLUTE)
  set(w16_new "$ORIGIN:$ORIGIN/${W16_ORIGIN_TO_LIB}:${w16_prefix}/${W16_LIB}")
elseif(W16_ORIGIN_TO_LIB)
  set(w16_new "$ORIGIN/${W16_ORIGIN_TO_LIB}")
else()
  set(w16_new "$ORIGIN")
endif()
if(NOT w16_old STREQUAL w16_new)
  string(LENGTH "${w16_old}" w16_room)
  string(LENGTH "${w16_new}" w16_need)
  if(w16_need GREATER w16_room)
    message(FATAL_ERROR "${w16_file}: the prefix is too long for the room kept in the run path "
                        "(${w16_need} > ${w16_room} characters)")
  endif()
  file(RPATH_CHANGE FILE "${w16_file}" OLD_RPATH "${w16_old}" NEW_RPATH "${w16_new}")
endif()
