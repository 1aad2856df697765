// A throw-away runtime directory (and drive C) for one test, and a platform instance.
#pragma once

#include "kernel/instance.h"
#include "kernel/settings.h"
#include "services/dde/transport.h"
#include <w16testing/child_process.h>

#include <cstdlib>
#include <memory>

namespace w16testing {

using namespace w16;

// Declare it first in a test: locals are destroyed in reverse, so handles and sockets made later
// go before the platform instance does.
class DdeEnvironment {
  public:
    DdeEnvironment() : m_scratch("dde") {
        ::setenv("XDG_RUNTIME_DIR", m_scratch.sub("run").c_str(), 1);
        ::setenv("W16_DRIVE_C", m_scratch.sub("c").c_str(), 1);
        // Built only once both variables point into the scratch directory, so it cannot start with
        // the user's own settings.
        m_instance = std::make_unique<Instance>();
    }
    ~DdeEnvironment() {
        // Explicit, so the instance ends while its runtime directory is still set.
        m_instance.reset();
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    const ScratchDir& scratch() const { return m_scratch; }
    std::string runtimeDir() const {
        return m_scratch.path() + "/run/w16/dde/" + dde::driveNamespace(m_scratch.path() + "/c");
    }

  private:
    ScratchDir m_scratch;
    std::unique_ptr<Instance> m_instance;
};

} // namespace w16testing
