# w16_add_resources(TARGET SCRIPT.rc [INCLUDE dirs...])
# Compiles the resource script with rc at build time and adds the generated C++ source to
# the target. The platform finds the table through the symbol w16_resource_table, which an
# executable must export dynamically; a shared library exports it anyway.
set(W16_RESOURCES_INCLUDE_DIR ${CMAKE_CURRENT_LIST_DIR}/../platform/include)

function(w16_add_resources target script)
  cmake_parse_arguments(R "" "" "INCLUDE" ${ARGN})
  get_filename_component(script_path ${script} ABSOLUTE)
  get_filename_component(script_name ${script} NAME_WE)
  get_filename_component(script_dir ${script_path} DIRECTORY)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${script_name}_rc.cpp)
  set(include_args -I ${script_dir} -I ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(dir ${R_INCLUDE})
    get_filename_component(abs ${dir} ABSOLUTE)
    list(APPEND include_args -I ${abs})
  endforeach()
  add_custom_command(OUTPUT ${out}
    COMMAND $<TARGET_FILE:rc> ${include_args} -o ${out} --depfile ${out}.d ${script_path}
    DEPENDS rc ${script_path}
    DEPFILE ${out}.d
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_include_directories(${target} PRIVATE ${W16_RESOURCES_INCLUDE_DIR})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE -Wl,--export-dynamic-symbol=w16_resource_table)
  endif()
endfunction()

# w16_add_ico(NAME PIXMAP OUTPUT)
# Writes the pixel map as an .ICO file at build time (target NAME, part of ALL).
function(w16_add_ico name pixmap output)
  get_filename_component(pixmap_path ${pixmap} ABSOLUTE)
  add_custom_command(OUTPUT ${output}
    COMMAND $<TARGET_FILE:rc> --ico ${pixmap_path} ${output}
    DEPENDS rc ${pixmap_path}
    COMMENT "Writing icon ${output}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${output})
endfunction()
