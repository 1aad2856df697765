// Results of the LZ codec, numbered as the platform's LZERROR_* codes so the API can
// hand them on unchanged.
#pragma once

namespace w16 {

enum class LzError : int {
    None = 0,
    BadInHandle = -1,
    BadOutHandle = -2,
    Read = -3,
    Write = -4,
    GlobalAlloc = -5,
    GlobalLock = -6,
    BadValue = -7,
    UnknownAlg = -8,
};

constexpr int toCode(LzError e) {
    return static_cast<int>(e);
}

// A short English reason, for the tools' messages.
const char* describe(LzError e);

} // namespace w16
