// The integer scale of the host window.
#pragma once

namespace w16 {

// The asked scale when it is 1 or more (at most 8); otherwise 2 when the display holds
// twice the screen in both directions, else 1. A display of unknown size (0) gives 1.
int chooseScale(int asked, int screenWidth, int screenHeight, int displayWidth, int displayHeight);

} // namespace w16
