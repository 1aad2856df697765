// Readable descriptors as a wake-up for a wait that cannot include them (SDL's event wait,
// a condition variable): a thread of its own polls them while the owner waits and calls
// `wake` once when one becomes readable. The thread starts with the first watch, so a
// program with nothing to watch has none.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace w16 {

// Sleeps until one of the descriptors is readable or the deadline (none: no limit) has
// passed; with neither, returns at once.
void waitOnDescriptors(std::optional<std::chrono::steady_clock::time_point> deadline,
                       std::span<const int> descriptors);

class DescriptorWatch {
  public:
    // wake is called on the watch's own thread, so it must be safe there.
    explicit DescriptorWatch(std::function<void()> wake) : m_wake(std::move(wake)) {}
    ~DescriptorWatch();
    DescriptorWatch(const DescriptorWatch&) = delete;
    DescriptorWatch& operator=(const DescriptorWatch&) = delete;

    // Watches these descriptors (instead of the ones before) until one is readable, which
    // wakes the owner once. False when the thread cannot run: the owner then polls.
    bool watch(std::span<const int> descriptors);

  private:
    void run();
    void interruptLocked();

    std::function<void()> m_wake;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int> m_descriptors;
    std::uint64_t m_generation = 0; // counts watch() calls
    bool m_polling = false;         // the thread sits in poll()
    bool m_quit = false;
    int m_interrupt = -1; // an eventfd that ends the thread's poll
    std::thread m_thread;
};

} // namespace w16
