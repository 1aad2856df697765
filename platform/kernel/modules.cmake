# Modules and resources: the program entry library and the tests of this folder's
# module and resource files (included from this folder's CMakeLists.txt).

# main() for programs: links the program's WinMain to the platform.
add_library(w16main STATIC ${CMAKE_CURRENT_LIST_DIR}/module_main/w16main.cpp)
target_include_directories(w16main PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(w16main PUBLIC w16 ${CMAKE_DL_LIBS})
target_link_libraries(w16 PRIVATE ${CMAKE_DL_LIBS})

# Tests: a real shared library beside the test program, and resources compiled by rc.
set(W16_MODULE_TEST_BIN ${CMAKE_BINARY_DIR}/tests)
add_library(module_testlib SHARED ${CMAKE_CURRENT_LIST_DIR}/tests/module_testlib.cpp)
target_include_directories(module_testlib PRIVATE ${PROJECT_SOURCE_DIR}/platform/include)
set_target_properties(module_testlib PROPERTIES PREFIX "" OUTPUT_NAME TESTLIB SUFFIX ".DLL"
  LIBRARY_OUTPUT_DIRECTORY ${W16_MODULE_TEST_BIN})
w16_add_resources(module_testlib ${CMAKE_CURRENT_LIST_DIR}/tests/module_testlib.rc)
# Not a library at all: LoadLibrary must say so.
file(WRITE ${W16_MODULE_TEST_BIN}/BADLIB.DLL "this is not a shared library\n")

w16_add_test(kernel_modules_test ${CMAKE_CURRENT_LIST_DIR}/tests/module_test.cpp LIBS w16)
target_include_directories(kernel_modules_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_compile_definitions(kernel_modules_test PRIVATE W16_TEST_BIN_DIR="${W16_MODULE_TEST_BIN}")
w16_add_resources(kernel_modules_test ${CMAKE_CURRENT_LIST_DIR}/tests/module_test.rc)
add_dependencies(kernel_modules_test module_testlib)

w16_add_test(kernel_resources_test ${CMAKE_CURRENT_LIST_DIR}/tests/resource_test.cpp LIBS w16)
target_include_directories(kernel_resources_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..
  ${CMAKE_CURRENT_LIST_DIR}/tests)
w16_add_resources(kernel_resources_test ${CMAKE_CURRENT_LIST_DIR}/tests/resource_test.rc)

w16_add_fuzzer(resource_readers_fuzz ${PROJECT_SOURCE_DIR}/platform/tools/rc/fuzz/readers_fuzz.cpp LIBS w16)
if(TARGET resource_readers_fuzz)
  target_include_directories(resource_readers_fuzz PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
endif()

# The entry as programs get it: main() of w16main calls the program's WinMain.
add_executable(module_sample_program ${CMAKE_CURRENT_LIST_DIR}/tests/module_sample_program.cpp)
target_link_libraries(module_sample_program PRIVATE w16main)
set_target_properties(module_sample_program PROPERTIES OUTPUT_NAME w16_sample
  RUNTIME_OUTPUT_DIRECTORY ${W16_MODULE_TEST_BIN})
w16_add_resources(module_sample_program ${CMAKE_CURRENT_LIST_DIR}/tests/module_test.rc)
add_test(NAME module_program_entry COMMAND module_sample_program README.DOC "two words")
set_tests_properties(module_program_entry PROPERTIES
  PASS_REGULAR_EXPRESSION "^module=W16_SAMPLE same=1 prev=0 show=1 cmd=\\[README.DOC \"two words\"\\] string=\\[program string\\]\n$"
  ENVIRONMENT "W16_DRIVE_C=${CMAKE_BINARY_DIR}/tests/module-entry-c")
