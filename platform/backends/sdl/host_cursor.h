// The platform's pointer image in the host's terms, so that the desktop's own pointer
// takes the platform's shapes (the I-beam over text, the sizing arrows on a frame).
#pragma once

#include <cstdint>

namespace w16 {

// 32x32 masks, one bit per pixel, MSB first. The platform's: AND clear draws the pixel,
// XOR set makes it white (AND clear) or inverts the screen (AND set). The host's: mask
// set draws the pixel, data set makes it black (mask set) or inverts (mask clear).
void hostCursorBits(const std::uint8_t* andMask, const std::uint8_t* xorMask, std::uint8_t* data,
                    std::uint8_t* mask);

} // namespace w16
