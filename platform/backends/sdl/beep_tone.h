// The bell: a short tone on the host's audio device, opened on the first beep. Without an
// audio device the bell is silent and nothing fails.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace w16 {

// The samples of one beep: a square wave, faded in and out so it does not click.
std::vector<std::int16_t> beepSamples(int rate, int hz, int ms);

class BeepTone {
  public:
    BeepTone() = default;
    ~BeepTone();
    BeepTone(const BeepTone&) = delete;
    BeepTone& operator=(const BeepTone&) = delete;
    void play();
    // Lets go of the audio device (before SDL itself goes).
    void close();

  private:
    bool open();
    SDL_AudioDeviceID m_device = 0;
    bool m_tried = false;
    bool m_subsystem = false;
    int m_rate = 0;
};

} // namespace w16
