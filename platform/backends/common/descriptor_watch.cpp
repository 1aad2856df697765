/*
 * Waits for readable descriptors either by a blocking poll on the caller's thread or on a
 * background thread that calls the owner's callback. watch() stores the list and raises a
 * generation count under the mutex; the thread copies the list under that mutex and polls the copy
 * unlocked. A write to an eventfd ends a poll under way, while the condition variable reaches the
 * thread when it is not polling.
 */
#include "backends/common/descriptor_watch.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace w16 {

void waitOnDescriptors(std::optional<std::chrono::steady_clock::time_point> deadline,
                       std::span<const int> descriptors) {
    if (descriptors.empty()) {
        if (deadline) std::this_thread::sleep_until(*deadline);
        return;
    }
    std::vector<pollfd> fds;
    for (int fd : descriptors)
        fds.push_back({fd, POLLIN, 0});
    int timeout = -1;
    if (deadline) {
        // Rounded up, so 0.4 ms left gives 1 and not a zero timeout that ends early. A passed
        // deadline is clamped to 0, since poll takes a negative timeout as no limit.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline -
                                                                 std::chrono::steady_clock::now());
        timeout = static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
    }
    ::poll(fds.data(), fds.size(), timeout);
}

DescriptorWatch::~DescriptorWatch() {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        interruptLocked();
    }
    m_changed.notify_one();
    // The thread uses the eventfd until it ends, so the join comes before the close.
    m_thread.join();
    ::close(m_interrupt);
}

bool DescriptorWatch::watch(std::span<const int> descriptors) {
    std::unique_lock lock(m_mutex);
    if (!m_thread.joinable()) {
        if (m_interrupt < 0) m_interrupt = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (m_interrupt < 0) return false;
        m_thread = std::thread([this] { run(); });
    }
    m_descriptors.assign(descriptors.begin(), descriptors.end());
    ++m_generation;
    interruptLocked();
    lock.unlock();
    m_changed.notify_one();
    return true;
}

// A poll under way looks at the old descriptors: it ends, so the new ones are taken.
void DescriptorWatch::interruptLocked() {
    if (!m_polling) return;
    const std::uint64_t one = 1;
    (void)!::write(m_interrupt, &one, sizeof one);
}

void DescriptorWatch::run() {
    std::uint64_t seen = 0;
    bool woke = true; // nothing to watch yet
    std::vector<pollfd> fds;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            // After a wake-up the same descriptors are left alone until the next watch.
            m_changed.wait(lock, [&] { return m_quit || m_generation != seen || !woke; });
            if (m_quit) return;
            seen = m_generation;
            fds.clear();
            for (int fd : m_descriptors)
                fds.push_back({fd, POLLIN, 0});
            fds.push_back({m_interrupt, POLLIN, 0});
            // Set under the lock that covers the copy: a later watch() then writes to the eventfd,
            // which stays readable even if poll has not started.
            m_polling = true;
        }
        int n = ::poll(fds.data(), fds.size(), -1);
        {
            std::lock_guard lock(m_mutex);
            m_polling = false;
        }
        std::uint64_t drained = 0;
        while (::read(m_interrupt, &drained, sizeof drained) > 0) {
        }
        if (n < 0 && errno != EINTR) return; // cannot watch: the owner's deadlines still hold
        woke = false;
        // The last entry, the eventfd, is left out: an interrupt alone leaves woke false, and the
        // loop polls the new list at once.
        for (std::size_t i = 0; i + 1 < fds.size(); ++i)
            if (fds[i].revents) woke = true;
        if (woke) m_wake();
    }
}

} // namespace w16
