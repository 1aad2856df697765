/*
 * Makes the session's token from kernel random bytes, compares a given token with it, and cuts the
 * path and query values out of a request target. The views returned point into the caller's
 * target, so that string has to outlive them.
 */
#include "backends/web/access_token.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

namespace w16 {

std::string newAccessToken() {
    std::uint8_t bytes[16];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        // May deliver fewer bytes than asked, so each pass fills only the part after `got`.
        ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        got += static_cast<std::size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

bool tokenMatches(std::string_view given, std::string_view token) {
    // Refuses the empty token newAccessToken returns on failure, even when `given` is empty too.
    if (token.empty() || given.size() != token.size()) return false;
    unsigned diff = 0;
    for (std::size_t i = 0; i < token.size(); ++i)
        diff |= static_cast<unsigned char>(given[i] ^ token[i]);
    return diff == 0;
}

std::string_view targetPath(std::string_view target) {
    return target.substr(0, target.find_first_of("?#"));
}

std::optional<std::string_view> queryValue(std::string_view target, std::string_view name) {
    std::size_t q = target.find('?');
    if (q == std::string_view::npos) return std::nullopt;
    std::string_view query = target.substr(q + 1);
    query = query.substr(0, query.find('#'));
    while (!query.empty()) {
        std::size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        std::size_t eq = pair.find('=');
        // "t=a=b" yields "a=b"; a "t" without '=' is passed over.
        if (eq != std::string_view::npos && pair.substr(0, eq) == name) return pair.substr(eq + 1);
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return std::nullopt;
}

} // namespace w16
