// Splitting a DOS command line into words, without a shell: blanks separate, double quotes
// group (and are dropped); backslashes are ordinary characters, as in DOS paths.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace w16 {

std::vector<std::string> splitCommandLine(std::string_view line);

} // namespace w16
