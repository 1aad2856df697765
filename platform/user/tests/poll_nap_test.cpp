// How long a program that polls an empty queue is put to sleep: not at all for the first
// few misses, briefly after that, and longer when it only keeps posting itself WM_NULL to
// get its next idle pass (a tool tip's delay). The backend records the naps asked for.
#include "backends/backend.h"
#include "kernel/instance.h"
#include "kernel/settings.h"
#include "user/user_state.h"

#include <w16/user.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace w16 {
namespace {

using std::chrono::microseconds;

class NapRecorder final : public Backend {
  public:
    std::vector<microseconds> naps;
    const char* name() const override { return "nap-recorder"; }
    void present(const ScreenPixels&, std::span<const RECT>, const CursorOverlay&) override {}
    bool pollEvent(InputEvent&) override { return false; }
    void waitForInput(std::optional<HostTime> deadline, std::span<const int>) override {
        if (deadline)
            naps.push_back(std::chrono::duration_cast<microseconds>(
                *deadline - std::chrono::steady_clock::now()));
    }
    std::optional<std::string> hostClipboardText() override { return std::nullopt; }
    void setHostClipboardText(const std::string&) override {}
    void beep() override {}
};

class PollNaps : public ::testing::Test {
  protected:
    void SetUp() override {
        instance = std::make_unique<Instance>();
        Settings s = currentSettings();
        s.clock = ClockMode::Manual;
        s.automation.clear();
        overrideSettings(s);
        auto backend = std::make_unique<NapRecorder>();
        recorder = backend.get();
        userState().setBackend(std::move(backend));
        // Whatever the start left queued (the desktop's first paint) goes; then a message
        // found starts the count of misses afresh.
        MSG m;
        for (int i = 0; i < 1000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++i)
            DispatchMessage(&m);
        PostMessage(0, WM_USER, 0, 0);
        PeekMessage(&m, 0, 0, 0, PM_REMOVE);
        recorder->naps.clear();
    }
    void TearDown() override { instance.reset(); }

    bool emptyPoll() {
        MSG m;
        return PeekMessage(&m, 0, 0, 0, PM_REMOVE) != 0;
    }
    // One pass of a loop that keeps itself polling with WM_NULL: the WM_NULL is found,
    // then the queue is empty.
    void nullPass() {
        PostMessage(0, WM_NULL, 0, 0);
        MSG m;
        ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
        ASSERT_EQ(m.message, WM_NULL);
        EXPECT_FALSE(emptyPoll());
    }

    std::unique_ptr<Instance> instance;
    NapRecorder* recorder = nullptr;
};

TEST_F(PollNaps, AfterThreeMissesEachEmptyPollNapsBriefly) {
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(emptyPoll());
    EXPECT_TRUE(recorder->naps.empty());
    for (int i = 0; i < 50; ++i)
        emptyPoll();
    ASSERT_EQ(recorder->naps.size(), 50u);
    for (microseconds nap : recorder->naps)
        EXPECT_LE(nap, microseconds(1000));
}

TEST_F(PollNaps, AMessageEndsTheRunOfMisses) {
    for (int i = 0; i < 10; ++i)
        emptyPoll();
    const size_t naps = recorder->naps.size();
    PostMessage(0, WM_USER, 0, 0);
    EXPECT_TRUE(emptyPoll()); // finds it
    for (int i = 0; i < 3; ++i)
        emptyPoll();
    EXPECT_EQ(recorder->naps.size(), naps);
}

TEST_F(PollNaps, APollerLivingOnWmNullNapsLongerOnceItHasDoneSoForAWhile) {
    // WM_NULL does not end the run: the misses go on counting across it.
    for (int i = 0; i < 4; ++i)
        nullPass();
    EXPECT_EQ(recorder->naps.size(), 1u);
    for (int i = 0; i < 40; ++i)
        nullPass();
    ASSERT_EQ(recorder->naps.size(), 41u);
    EXPECT_LE(recorder->naps.front(), microseconds(1000));
    EXPECT_GE(recorder->naps.back(), microseconds(3000));
    // Real work coming in brings it back to the short naps.
    PostMessage(0, WM_USER, 0, 0);
    EXPECT_TRUE(emptyPoll());
    for (int i = 0; i < 8; ++i)
        emptyPoll();
    EXPECT_LE(recorder->naps.back(), microseconds(1000));
}

} // namespace
} // namespace w16
