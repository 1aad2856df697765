/*
 * Carries SIGTERM and SIGHUP from the handler through a pipe to a thread, which pushes an SDL
 * event for each byte it reads. The pipe's write end is static, so one instance at a time can be
 * started. Destruction puts the old handlers back before the thread is stopped and the pipe
 * closed.
 */
#include "backends/sdl/host_signals.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace w16 {
namespace {

constexpr char kSignalled = 's';
constexpr char kStop = 'q';

// A signal handler reaches nothing but what is static: the write end of the pipe.
std::atomic<int>& signalPipe() {
    static std::atomic<int> fd{-1};
    return fd;
}

extern "C" void onHostSignal(int) {
    // The interrupted code may be about to read errno, which write can change.
    int saved = errno;
    int fd = signalPipe().load();
    if (fd >= 0) (void)!write(fd, &kSignalled, 1);
    errno = saved;
}

} // namespace

bool HostSignals::start(Uint32 eventType) {
    if (signalPipe().load() >= 0 || pipe2(m_pipe, O_CLOEXEC) != 0) return false;
    // With a full pipe the handler's write fails at once instead of blocking the program.
    fcntl(m_pipe[1], F_SETFL, O_NONBLOCK);
    // Stored before the handlers go in, so that the first signal already finds the pipe.
    signalPipe().store(m_pipe[1]);
    int readEnd = m_pipe[0];
    m_thread = std::thread([readEnd, eventType] {
        char c = 0;
        for (;;) {
            ssize_t n = read(readEnd, &c, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || c == kStop) return;
            SDL_Event e{};
            e.type = eventType;
            SDL_PushEvent(&e);
        }
    });
    struct sigaction sa {};
    sa.sa_handler = onHostSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, &m_oldTerm);
    sigaction(SIGHUP, &sa, &m_oldHup);
    m_started = true;
    return true;
}

HostSignals::~HostSignals() {
    if (!m_started) return;
    sigaction(SIGTERM, &m_oldTerm, nullptr);
    sigaction(SIGHUP, &m_oldHup, nullptr);
    signalPipe().store(-1);
    (void)!write(m_pipe[1], &kStop, 1);
    m_thread.join();
    close(m_pipe[0]);
    close(m_pipe[1]);
}

} // namespace w16
