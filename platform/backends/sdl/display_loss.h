// The X display going away (its server ended, the connection broke) as something the
// program hears of, instead of Xlib ending the process with status 1: for whichever of
// SDL's connections finds the break, Xlib's exit handler returns, after which Xlib does
// nothing on that connection, and the backend ends the session so the program saves and
// goes.
#pragma once

#include <SDL.h>

namespace w16 {

class DisplayLoss {
  public:
    // Watches the displays SDL has opened (X11 only); false when there is none to watch.
    // The loss puts an event of wakeEvent on SDL's queue, so SDL's wait ends for it.
    bool watch(SDL_Window* window, Uint32 wakeEvent);
    bool lost() const;
};

} // namespace w16
