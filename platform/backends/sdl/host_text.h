// Clipboard text between the platform (lines end in CR LF) and the host (LF).
#pragma once

#include <string>
#include <string_view>

namespace w16 {

// CR LF and lone CR become LF.
std::string hostLineEnds(std::string_view text);
// LF (and CR LF kept as it is) becomes CR LF.
std::string platformLineEnds(std::string_view text);

} // namespace w16
