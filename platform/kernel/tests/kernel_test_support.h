// A fresh platform instance on a throw-away drive C for each kernel test.
#pragma once

#include "kernel/drives.h"
#include "kernel/instance.h"
#include "kernel/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace w16testing {

using namespace w16;

// Base fixture whose helpers take paths relative to drive C and work on the host files directly,
// so tests can prepare or inspect files without going through the calls under test.
class KernelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the string must be writable and holds the
        // real directory name only after the call.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "w16-kernel-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_instance = std::make_unique<Instance>();
        // Three fields are replaced below; the other settings still follow the environment of the
        // test run.
        Settings settings = Settings::fromEnvironment();
        settings.driveC = (m_root / "drive_c").string();
        settings.programs = (m_root / "programs").string();
        settings.clock = ClockMode::Manual;
        overrideSettings(settings);
        std::filesystem::create_directories(settings.programs);
        ASSERT_TRUE(setCurrentDrive(kDriveC));
        setCurrentDirectory(DosPath{kDriveC, {}});
    }
    void TearDown() override {
        // The instance goes first, while its directory still exists.
        m_instance.reset();
        std::error_code ec;
        // Owner rights on the root are restored so that removal can work there; the error_code
        // forms keep a failed cleanup from throwing.
        std::filesystem::permissions(m_root, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_root, ec);
    }

    // The host path of a file on drive C.
    std::string host(const std::string& relative) const {
        // Pass paths without a leading slash: joining an absolute path would discard the temporary
        // root.
        return (m_root / "drive_c" / relative).string();
    }
    std::string driveC() const { return (m_root / "drive_c").string(); }
    std::string programs() const { return (m_root / "programs").string(); }

    void put(const std::string& relative, const std::string& bytes) const {
        auto path = std::filesystem::path(host(relative));
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string get(const std::string& relative) const {
        // A missing file reads as an empty string, so use exists() to tell the two apart.
        std::ifstream in(host(relative), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool exists(const std::string& relative) const {
        return std::filesystem::exists(host(relative));
    }

    std::filesystem::path m_root;
    std::unique_ptr<Instance> m_instance;
};

} // namespace w16testing
