// The server's end: registered services, accepting clients and answering transactions.
#pragma once

#include "services/dde/dde_state.h"

namespace w16::dde {

// Registers a service of the instance; the DMLERR_ value of a failure, else NO_ERROR.
UINT registerService(DdeInstanceState& inst, const std::string& name);
// Withdraws one service (empty name: all); false when the instance had no such service.
bool unregisterService(DdeInstanceState& inst, const std::string& name);
// Answers the instance's traffic for at most timeoutMs; the number of frames served.
UINT Serve(DWORD idInst, DWORD timeoutMs);

} // namespace w16::dde
