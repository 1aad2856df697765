/*
 * Tests the tick counter under a manual and a real clock, the reading of settings from environment
 * variables, and the machine flags that depend on a setting. Tests that need a particular setting
 * copy a Settings value, change a field and install it with overrideSettings while an Instance is
 * alive; the calls under test then see it.
 */
#include "kernel/clock.h"
#include "kernel/instance.h"
#include "kernel/settings.h"
#include <w16/kernel.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace w16;

namespace {

class ManualClock : public ::testing::Test {
  protected:
    void SetUp() override {
        Settings s = Settings::fromEnvironment();
        s.clock = ClockMode::Manual;
        overrideSettings(s);
    }
    // Built with the fixture and so before SetUp, which needs a live instance to override. It is
    // destroyed after each test, and the manual clock setting goes with it.
    Instance m_instance;
};

TEST_F(ManualClock, MovesOnlyWhenAdvanced) {
    DWORD start = GetTickCount();
    EXPECT_EQ(GetTickCount(), start);
    advanceManualClock(500);
    EXPECT_EQ(GetTickCount(), start + 500);
    EXPECT_EQ(GetCurrentTime(), GetTickCount());
}

TEST_F(ManualClock, WrapsAtThirtyTwoBitsAndDeadlinesSurviveIt) {
    // The deadline is 0xFFFFFF00 + 0x200, which wraps to 0x100, a smaller number than the current
    // tick. A plain comparison would call it passed already.
    setManualClock(0xFFFFFF00u);
    DWORD deadline = GetTickCount() + 0x200; // lies past the wrap
    EXPECT_EQ(millisecondsUntil(deadline), 0x200u);
    advanceManualClock(0x180);
    EXPECT_EQ(GetTickCount(), 0x80u);
    EXPECT_EQ(millisecondsUntil(deadline), 0x80u);
    // The tick moves from 0x80 to 0x180, which is 0x80 beyond the deadline. The result has to stop
    // at 0, not wrap to 0xFFFFFF80.
    advanceManualClock(0x100);
    EXPECT_EQ(millisecondsUntil(deadline), 0u); // passed
}

TEST(RealClock, IgnoresManualAdvances) {
    Instance instance;
    Settings s = Settings::fromEnvironment();
    s.clock = ClockMode::Real;
    overrideSettings(s);
    EXPECT_FALSE(isManualClock());
    DWORD before = GetTickCount();
    advanceManualClock(1000000);
    // Unsigned subtraction keeps the difference right even if the tick wraps between the two
    // reads.
    EXPECT_LT(GetTickCount() - before, 1000000u);
}

struct EnvCase {
    const char* screen;
    const char* clock;
    const char* scale;
    int width, height;
    ClockMode mode;
    int expectedScale;
};

class SettingsFromEnvironment : public ::testing::TestWithParam<EnvCase> {};

TEST_P(SettingsFromEnvironment, ParsesOrFallsBack) {
    const EnvCase& c = GetParam();
    ::setenv("W16_SCREEN", c.screen, 1);
    ::setenv("W16_CLOCK", c.clock, 1);
    ::setenv("W16_SCALE", c.scale, 1);
    ::setenv("W16_DRIVE_C", "", 1);
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    Settings s = Settings::fromEnvironment();
    ::unsetenv("W16_SCREEN");
    ::unsetenv("W16_CLOCK");
    ::unsetenv("W16_SCALE");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(s.screenWidth, c.width);
    EXPECT_EQ(s.screenHeight, c.height);
    EXPECT_EQ(s.clock, c.mode);
    EXPECT_EQ(s.scale, c.expectedScale);
    EXPECT_EQ(s.driveC, "/xdg/w16/drive_c");
}

// A value can be well formed and still be turned down: "10x10" gives the default 1024 by 768, and
// scale "99" gives 0. Letter case is ignored in both "640X480" and "MANUAL".
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFromEnvironment,
    ::testing::Values(EnvCase{"800x600", "manual", "2", 800, 600, ClockMode::Manual, 2},
                      EnvCase{"640X480", "MANUAL", "0", 640, 480, ClockMode::Manual, 0},
                      EnvCase{"big", "real", "x", 1024, 768, ClockMode::Real, 0},
                      EnvCase{"800x", "", "99", 1024, 768, ClockMode::Real, 0},
                      EnvCase{"10x10", "fast", "", 1024, 768, ClockMode::Real, 0}));

TEST(Settings, DirectoriesAreMadeAbsolute) {
    ::setenv("W16_DRIVE_C", "rel/drive_c", 1);
    ::setenv("W16_PROGRAMS", "./bin", 1);
    Settings s = Settings::fromEnvironment();
    ::unsetenv("W16_DRIVE_C");
    ::unsetenv("W16_PROGRAMS");
    EXPECT_EQ(s.driveC, (std::filesystem::current_path() / "rel/drive_c").string());
    // The path is normalised as well as made absolute, so the "." of "./bin" is gone.
    EXPECT_EQ(s.programs, (std::filesystem::current_path() / "bin").string());
}

TEST(Settings, EachInstanceReadsItsOwn) {
    {
        Instance first;
        Settings s = currentSettings();
        s.screenWidth = 320;
        overrideSettings(s);
        EXPECT_EQ(currentSettings().screenWidth, 320);
    }
    // The override of 320 ended with the first instance. The variable is set after this one is
    // built and still counts, so settings are read on first use, not in the constructor.
    Instance second;
    ::setenv("W16_SCREEN", "1280x1024", 1);
    EXPECT_EQ(currentSettings().screenWidth, 1280);
    ::unsetenv("W16_SCREEN");
}

TEST(SystemInfo, ReportsACoprocessorUnlessToldOtherwise) {
    Instance instance;
    EXPECT_EQ(GetWinFlags() & (WF_80x87 | WF_ENHANCED | WF_PMODE),
              WF_80x87 | WF_ENHANCED | WF_PMODE);
    Settings s = currentSettings();
    s.coprocessor = false;
    overrideSettings(s);
    EXPECT_EQ(GetWinFlags() & WF_80x87, 0u);
}

} // namespace
