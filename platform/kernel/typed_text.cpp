#include "kernel/typed_text.h"

#include "kernel/cp1252.h"

#include <string>

namespace w16 {

std::string typeableAnsi(std::string_view utf8) {
    std::string typed = cp1252FromUtf8(utf8, Cp1252Mode::Replacing, {0, 0}).text;
    std::erase(typed, '\0'); // no key types a zero
    return typed;
}

} // namespace w16
