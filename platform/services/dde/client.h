// The client's end: connecting to a service and waiting for answers.
#pragma once

#include "services/dde/dde_state.h"

#include <optional>

namespace w16::dde {

HCONV Connect(DdeInstanceState& inst, const std::string& service, const std::string& topic);

// Sends the frame and waits for the answer with the same transaction id until the
// deadline, dispatching the program's messages while it waits. nullopt on failure, with
// the instance's last error set (timeoutError for a time-out).
std::optional<Frame> transact(DdeInstanceState& inst, Conversation& conv, HCONV hconv,
                              Frame request, DWORD timeoutMs, UINT timeoutError);

} // namespace w16::dde
