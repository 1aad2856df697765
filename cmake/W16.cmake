# Helpers shared by every folder of the build.

include(GoogleTest)

# w16_add_layer(TARGET FOLDER path SOURCES... [LINKS targets...] [PRIVATE_LINKS targets...])
# One layer of the platform: a static library of the folder platform/<path>, linked into
# libw16.so. Its headers are included as "<path>/name.h"; the layer's include path holds
# only its own folder under that name (a link in the build tree), and it reaches the
# headers of the layers it LINKS through theirs. So a layer that includes a header of a
# layer above it, or of one it does not link, fails to build.
function(w16_add_layer target)
  cmake_parse_arguments(L "" "FOLDER" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  add_library(${target} STATIC ${L_SOURCES})
  set(root ${CMAKE_BINARY_DIR}/platform-include/${target})
  get_filename_component(parent ${root}/${L_FOLDER} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/platform/${L_FOLDER} ${root}/${L_FOLDER} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC w16_api ${L_LINKS} PRIVATE ${L_PRIVATE_LINKS})
  set_property(GLOBAL APPEND PROPERTY W16_PLATFORM_LAYERS ${target})
endfunction()

# w16_add_test(NAME SOURCES... [LIBS libs...])
# One GoogleTest executable; its cases are listed when ctest runs, not at build time.
function(w16_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Tests find the trees through these, whether ctest or a person runs them.
  target_compile_definitions(${name} PRIVATE
    W16_SOURCE_DIR="${CMAKE_SOURCE_DIR}" W16_BUILD_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# w16_add_bench(NAME SOURCES... [LIBS libs...])
function(w16_add_bench name)
  if(NOT W16_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES} ${B_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# w16_add_fuzzer(NAME SOURCES... [LIBS libs...])
# Built only in a clang tree configured with W16_FUZZ=ON; test.sh runs each for a few seconds.
function(w16_add_fuzzer name)
  if(NOT W16_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES} ${F_UNPARSED_ARGUMENTS})

  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  add_dependencies(fuzz-all ${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()

if(W16_FUZZ AND NOT TARGET fuzz-all)
  add_custom_target(fuzz-all)
endif()
include(W16Resources)

# No run path of the build may search the current folder, which the loader does for an empty
# entry: CMake pads the run path of a target with an install rule with empty entries (and
# always ends it with one), so the installed binaries are installed as files instead (see
# Packaging.cmake). The room the install step needs to write the final run path (see
# packaging/fix_rpath.cmake) is one absolute entry of every binary's own, last: the build's
# library folder written with trailing slashes. tests/run_paths checks the result.
set(W16_BUILD_RPATH_ROOM_LENGTH 512)
function(w16_pad_build_rpaths dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    w16_pad_build_rpaths(${d})
  endforeach()
  set(room "${CMAKE_BINARY_DIR}/lib")
  string(LENGTH "${room}" used)
  math(EXPR slashes "${W16_BUILD_RPATH_ROOM_LENGTH} - ${used}")
  string(REPEAT "/" ${slashes} padding)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      set_property(TARGET ${t} APPEND PROPERTY BUILD_RPATH "${room}${padding}")
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL w16_pad_build_rpaths ${CMAKE_SOURCE_DIR})
