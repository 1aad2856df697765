// The session's secret: printed with the address, required on every request.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace w16 {

// 128 random bits from the kernel as 32 lower-case hex digits; empty when the kernel
// gives none.
std::string newAccessToken();
// Whether `given` is the token, compared in time that does not depend on where they differ.
bool tokenMatches(std::string_view given, std::string_view token);
// The path of a request target ("/ws?t=1" → "/ws").
std::string_view targetPath(std::string_view target);
// The value of the first `name=` parameter of a request target's query, taken as it is.
std::optional<std::string_view> queryValue(std::string_view target, std::string_view name);

} // namespace w16
