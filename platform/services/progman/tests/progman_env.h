// A throw-away drive C and data home for one test, and a platform instance on them.
#pragma once

#include "kernel/instance.h"
#include "services/progman/desktop_entries.h"
#include <w16testing/child_process.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace w16testing {

using namespace w16;

// A test builds one of these before it touches the platform. The environment variables it sets
// hold for the whole process, are inherited by child programs and are not restored, so with two
// objects alive the later one's folders would win.
class ProgmanEnvironment {
  public:
    ProgmanEnvironment() : m_scratch("progman") {
        ::setenv("W16_DRIVE_C", m_scratch.sub("c").c_str(), 1);
        ::setenv("XDG_DATA_HOME", m_scratch.sub("data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", m_scratch.sub("run").c_str(), 1);
        ::unsetenv("W16_NO_DESKTOP");
        // Made only after the variables are set, so that it starts on the scratch folders.
        m_instance = std::make_unique<Instance>();
    }
    ~ProgmanEnvironment() { m_instance.reset(); }
    std::string driveC() const { return m_scratch.path() + "/c"; }
    std::string windowsDir() const { return driveC() + "/WINDOWS"; }
    std::string applications() const { return m_scratch.path() + "/data/applications"; }
    std::string icons() const { return m_scratch.path() + "/data/icons/hicolor"; }
    const ScratchDir& scratch() const { return m_scratch; }
    // A mirror that writes into this test's data home.
    progman::DesktopMirror mirror() const {
        progman::DesktopMirror m;
        m.enabled = true;
        m.applicationsDir = applications();
        m.iconsDir = icons();
        // The blank in the path means that an entry has to quote it to keep it one argument.
        m.launcher = "/opt/w16 bin/w16-launch";
        m.driveC = driveC();
        return m;
    }
    void restart() {
        // The old instance is ended first; assigning right away would build the new one while the
        // old still lives.
        m_instance.reset();
        m_instance = std::make_unique<Instance>();
    }

  private:
    // Declared before m_instance, so it is built before the instance and destroyed after it.
    ScratchDir m_scratch;
    std::unique_ptr<Instance> m_instance;
};

// A file that cannot be opened gives an empty string, not an error.
inline std::string readHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool hostFileExists(const std::string& path) {
    return std::filesystem::exists(path);
}

} // namespace w16testing
