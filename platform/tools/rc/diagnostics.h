// A compile error: where it is and what is wrong. Raised inside the compiler and turned
// into a "file:line: message" text at its boundary.
#pragma once

#include <memory>
#include <string>

namespace w16::rc {

using FileName = std::shared_ptr<const std::string>;

struct SourcePlace {
    FileName file;
    int line = 0;
};

struct CompileError {
    SourcePlace place;
    std::string message;

    std::string text() const {
        std::string where = place.file ? *place.file : std::string("<input>");
        return where + ":" + std::to_string(place.line) + ": " + message;
    }
};

[[noreturn]] inline void Fail(const SourcePlace& place, std::string message) {
    throw CompileError{place, std::move(message)};
}

} // namespace w16::rc
