/*
 * Makes a short square wave and queues it on an SDL audio device. The first play() opens the
 * device, and that single attempt stands for the object's life: after a failure or a close(),
 * later beeps are silent. Standard error is turned to /dev/null only while the device is being
 * opened.
 */
#include "backends/sdl/beep_tone.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace w16 {

std::vector<std::int16_t> beepSamples(int rate, int hz, int ms) {
    if (rate <= 0 || hz <= 0 || ms <= 0) return {};
    // For 22050, 880 and 120 this gives 2646 samples, a half wave of 12 and a fade of 110. The
    // lower bounds of 1 keep the divisions below from dividing by zero.
    const int n = static_cast<int>(static_cast<long long>(rate) * std::min(ms, 2000) / 1000);
    const int half = std::max(1, rate / (2 * hz));
    const int fade = std::max(1, std::min(n / 4, rate / 200));
    std::vector<std::int16_t> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        int amplitude = 6000;
        int edge = std::min(i, n - 1 - i);
        // With a fade of 110, sample 0 is silent and sample 55 has amplitude 3000; the end mirrors
        // the start.
        if (edge < fade) amplitude = amplitude * edge / fade;
        out[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>((i / half) % 2 ? -amplitude : amplitude);
    }
    return out;
}

BeepTone::~BeepTone() {
    close();
}

void BeepTone::close() {
    // The device goes before its subsystem. Both fields are then reset, so the destructor does
    // nothing more after an explicit close().
    if (m_device) SDL_CloseAudioDevice(m_device);
    if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_device = 0;
    m_subsystem = false;
}

namespace {

// The host's sound libraries complain on standard error when there is no device; a
// missing bell is no error of the program's, so they are not heard while it is opened.
class QuietStandardError {
  public:
    QuietStandardError() {
        // Text already buffered goes to the real standard error before the switch; the flush in
        // the destructor sends what came since to /dev/null.
        std::fflush(stderr);
        m_saved = dup(2);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        if (m_saved < 0) return;
        std::fflush(stderr);
        dup2(m_saved, 2);
        ::close(m_saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int m_saved = -1;
};

} // namespace

bool BeepTone::open() {
    if (m_tried) return m_device != 0;
    m_tried = true;
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    m_subsystem = true;
    SDL_AudioSpec want{}, have{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!m_device) return false;
    m_rate = have.freq;
    // SDL opens devices paused; without this the queued samples would never play.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void BeepTone::play() {
    if (!open()) return;
    // A beep while one is still sounding does not pile up.
    if (SDL_GetQueuedAudioSize(m_device) > 0) return;
    std::vector<std::int16_t> s = beepSamples(m_rate, 880, 120);
    SDL_QueueAudio(m_device, s.data(), static_cast<Uint32>(s.size() * sizeof(std::int16_t)));
}

} // namespace w16
