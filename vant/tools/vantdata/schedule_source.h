// The readable schedule source: parsing it into a schedule and writing one back.
#pragma once

#include "schedule.h"

#include <string>

namespace vantdata {

// Parses a source text. On failure, error reads "FILE:LINE: problem".
bool ParseSource(const std::string& text, const std::string& fileName, Schedule& schedule,
                 std::string& error);

// A source that ParseSource turns back into the same bytes (given zero unused header bytes).
std::string WriteSource(const Schedule& schedule);

} // namespace vantdata
