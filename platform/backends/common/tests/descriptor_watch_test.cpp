// The watch wakes its owner when a watched descriptor becomes readable, from the
// descriptors of the latest watch, and once per watch.
#include "backends/common/descriptor_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <unistd.h>

namespace w16 {
namespace {

using namespace std::chrono_literals;

struct Wakes {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
    void wake() {
        std::lock_guard lock(mutex);
        ++count;
        changed.notify_all();
    }
    // Waits (with a bound far above any real delay) until the count reaches n.
    bool reaches(int n) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return count >= n; });
    }
};

struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~Pipe() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    int readEnd() const { return fds[0]; }
    void put() { ASSERT_EQ(::write(fds[1], "x", 1), 1); }
    void take() {
        char c;
        ASSERT_EQ(::read(fds[0], &c, 1), 1);
    }
};

TEST(DescriptorWatch, AReadableDescriptorWakesTheOwner) {
    Wakes wakes;
    DescriptorWatch watch([&] { wakes.wake(); });
    Pipe p;
    int fd = p.readEnd();
    ASSERT_TRUE(watch.watch({&fd, 1}));
    p.put();
    EXPECT_TRUE(wakes.reaches(1));
}

TEST(DescriptorWatch, TheLatestWatchDecidesWhatIsWatched) {
    Wakes wakes;
    DescriptorWatch watch([&] { wakes.wake(); });
    Pipe first, second;
    int a = first.readEnd(), b = second.readEnd();
    ASSERT_TRUE(watch.watch({&a, 1}));
    ASSERT_TRUE(watch.watch({&b, 1}));
    second.put();
    EXPECT_TRUE(wakes.reaches(1));
}

TEST(DescriptorWatch, EachWatchWakesAgainForWhatIsStillWaiting) {
    Wakes wakes;
    DescriptorWatch watch([&] { wakes.wake(); });
    Pipe p;
    int fd = p.readEnd();
    p.put();
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(watch.watch({&fd, 1}));
        EXPECT_TRUE(wakes.reaches(i)) << "watch " << i;
    }
    p.take();
}

TEST(DescriptorWatch, WaitOnDescriptorsReturnsForReadableInput) {
    Pipe p;
    int fd = p.readEnd();
    p.put();
    // No deadline: only the readable pipe can end this wait.
    waitOnDescriptors(std::nullopt, {&fd, 1});
    p.take();
}

} // namespace
} // namespace w16
