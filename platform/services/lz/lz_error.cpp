/*
 * Turns an LzError value into a fixed English phrase. The strings are literals, so a caller may
 * keep the pointer and must not free it; a number cast from outside the enumeration gets "unknown
 * error".
 */
#include "services/lz/lz_error.h"

namespace w16 {

const char* describe(LzError e) {
    switch (e) {
    case LzError::None:
        return "no error";
    case LzError::BadInHandle:
        return "cannot open the source";
    case LzError::BadOutHandle:
        return "cannot open the destination";
    case LzError::Read:
        return "compressed data is truncated or unreadable";
    case LzError::Write:
        return "write failed";
    case LzError::GlobalAlloc:
        return "out of memory";
    case LzError::GlobalLock:
        return "memory lock failed";
    case LzError::BadValue:
        return "bad argument";
    case LzError::UnknownAlg:
        return "unknown compression mode";
    }
    return "unknown error";
}

} // namespace w16
