# Writes a C++ source whose function returns the bytes of a file, so that the file is built
# into the program. Run as:
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DFUNCTION=<name> -P embed_file.cmake
# The function, in namespace w16, is `std::string_view FUNCTION()`; the bytes are followed by
# a zero that the view leaves out, so an empty file gives an empty view.
foreach(var INPUT OUTPUT FUNCTION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_file.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT FUNCTION MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
  message(FATAL_ERROR "embed_file.cmake: '${FUNCTION}' is not a C++ name")
endif()

file(READ "${INPUT}" hex HEX)
# Sixteen bytes to a line, each as 0xNN.
string(REPEAT "[0-9a-f]" 32 line)
string(REGEX REPLACE "(${line})" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
string(REGEX REPLACE "\n$" "" hex "${hex}")
string(REPLACE "\n" "\n    " hex "${hex}")

get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}" "// Made from ${name} by embed_file.cmake at build time: edit ${name} instead.
#include <string_view>

namespace w16 {

std::string_view ${FUNCTION}() {
    static constexpr unsigned char kBytes[] = {
    ${hex}0};
    return {reinterpret_cast<const char*>(kBytes), sizeof kBytes - 1};
}

} // namespace w16
")
