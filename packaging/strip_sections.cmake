# Run at install time after the programs and libraries (W16_FILES, under the prefix) are in
# place: a stripping install (cmake --install --strip, cpack) also drops the sections that
# only name the compiler (.comment, .note), as the distribution's own packages do.
if(NOT CMAKE_INSTALL_DO_STRIP OR NOT W16_STRIP)
  return()
endif()
get_filename_component(w16_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
foreach(w16_file ${W16_FILES})
  execute_process(COMMAND "${W16_STRIP}" --remove-section=.comment --remove-section=.note
                          "$ENV{DESTDIR}${w16_prefix}/${w16_file}"
                  RESULT_VARIABLE w16_rc)
  if(NOT w16_rc EQUAL 0)
    message(FATAL_ERROR "${W16_STRIP} failed on ${w16_file}")
  endif()
endforeach()
