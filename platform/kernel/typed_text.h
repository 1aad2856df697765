// Host text (UTF-8) as a keyboard of the platform's 8-bit set types it: characters the
// set has become their codes, the others are dropped, and so are malformed bytes.
#pragma once

#include <string>
#include <string_view>

namespace w16 {

std::string typeableAnsi(std::string_view utf8);

} // namespace w16
