// A program that serves others waits on their sockets together with its input: the wait
// hands the backend the services' descriptors and no deadline of their own, so an idle
// program sleeps until a client writes; what wakes it is served at once. And a forced end
// of the session cannot be refused.
#include "backends/backend.h"
#include "kernel/instance.h"
#include "kernel/settings.h"
#include "user/input.h"
#include "user/message_queue.h"
#include "user/user_state.h"

#include <w16/user.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace w16 {
namespace {

class WaitRecorder final : public Backend {
  public:
    struct Wait {
        bool deadline = false;
        std::vector<int> descriptors;
    };
    std::vector<Wait> waits;
    const char* name() const override { return "wait-recorder"; }
    void present(const ScreenPixels&, std::span<const RECT>, const CursorOverlay&) override {}
    bool pollEvent(InputEvent&) override { return false; }
    void waitForInput(std::optional<HostTime> deadline, std::span<const int> fds) override {
        waits.push_back({deadline.has_value(), {fds.begin(), fds.end()}});
        PostMessage(0, WM_USER, 0, 0); // ends the WaitMessage under test
    }
    std::optional<std::string> hostClipboardText() override { return std::nullopt; }
    void setHostClipboardText(const std::string&) override {}
    void beep() override {}
};

class WaitServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        instance = std::make_unique<Instance>();
        Settings s = currentSettings();
        s.clock = ClockMode::Real;
        s.automation.clear();
        overrideSettings(s);
        auto backend = std::make_unique<WaitRecorder>();
        recorder = backend.get();
        userState().setBackend(std::move(backend));
        MSG m;
        for (int i = 0; i < 1000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++i)
            DispatchMessage(&m);
        ASSERT_EQ(::pipe(fds), 0);
    }
    void TearDown() override {
        instance.reset();
        ::close(fds[0]);
        ::close(fds[1]);
    }
    void waitOnce() {
        recorder->waits.clear();
        WaitMessage();
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        }
    }
    std::unique_ptr<Instance> instance;
    WaitRecorder* recorder = nullptr;
    int fds[2] = {-1, -1};
    int served = 0;
};

TEST_F(WaitServicesTest, TheWaitSleepsOnTheServicesDescriptorsWithoutASlice) {
    WaitServices& services = waitServices();
    services.serve = [this](DWORD) {
        char c;
        bool any = ::read(fds[0], &c, 1) == 1;
        served += any;
        return any;
    };
    services.readiness = [this] { return WaitServices::Readiness{{fds[0]}, std::nullopt}; };
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    waitOnce();
    ASSERT_EQ(recorder->waits.size(), 1u);
    EXPECT_FALSE(recorder->waits[0].deadline) << "an idle wait must not wake by itself";
    EXPECT_EQ(recorder->waits[0].descriptors, std::vector<int>{fds[0]});
    // A client's bytes are answered before the program sleeps again.
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    waitOnce();
    EXPECT_EQ(served, 1);
}

TEST_F(WaitServicesTest, ServicesThatCannotRunNowAreNotWaitedOn) {
    WaitServices& services = waitServices();
    services.serve = [](DWORD) { return false; };
    services.readiness = [this] { return WaitServices::Readiness{{fds[0]}, std::nullopt}; };
    // Inside a service's own callback nothing would answer what wakes the wait: it would
    // wake again and again.
    services.running = true;
    waitOnce();
    services.running = false;
    ASSERT_EQ(recorder->waits.size(), 1u);
    EXPECT_TRUE(recorder->waits[0].descriptors.empty());
}

LRESULT CALLBACK refusingProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QUERYENDSESSION) return lp & ENDSESSION_CRITICAL ? 1 : 0;
    if (msg == WM_ENDSESSION)
        SetWindowLong(h, 0, static_cast<LONG>(wp ? 1 + (lp == ENDSESSION_CRITICAL) : 0));
    return DefWindowProc(h, msg, wp, lp);
}

TEST_F(WaitServicesTest, AForcedEndOfTheSessionIsToldAsCriticalAndEnds) {
    WNDCLASS wc{};
    wc.lpfnWndProc = refusingProc;
    wc.cbWndExtra = 4;
    wc.lpszClassName = "EndSessionProbe";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND h = CreateWindow("EndSessionProbe", "", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 0, nullptr);
    ASSERT_TRUE(h);
    endSessionRequest(false); // refused: the session goes on
    EXPECT_EQ(GetWindowLong(h, 0), 0);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    endSessionRequest(true);
    EXPECT_EQ(GetWindowLong(h, 0), 2) << "WM_ENDSESSION(TRUE, ENDSESSION_CRITICAL) expected";
    EXPECT_TRUE(PeekMessage(&m, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

} // namespace
} // namespace w16
