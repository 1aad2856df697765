/*
 * Parses one message of the page into a BrowserMessage, or nothing when a part of it fails its
 * check. parseBrowserMessage switches on the single character before the first tab; kinds with
 * numbers or key names are then split by fields, and the field count is checked before a field is
 * read by index. Text and clipboard messages skip the split, so their tabs survive.
 */
#include "backends/web/browser_message.h"

#include <charconv>
#include <vector>

namespace w16 {
namespace {

// One more than the longest message that is split, the key's five, so a surplus field shows as a
// wrong count instead of vanishing into the last.
constexpr std::size_t kMaxFields = 6;
constexpr std::size_t kMaxKeyName = 32;

// At most `limit` fields; the last one keeps any tabs that follow.
std::vector<std::string_view> fields(std::string_view text, std::size_t limit) {
    std::vector<std::string_view> out;
    while (out.size() + 1 < limit) {
        std::size_t tab = text.find('\t');
        if (tab == std::string_view::npos) break;
        out.push_back(text.substr(0, tab));
        text.remove_prefix(tab + 1);
    }
    // Added even when empty: "w" and a tab give two fields, and number refuses the second.
    out.push_back(text);
    return out;
}

template <typename T> bool number(std::string_view s, T low, T high, T& out) {
    if (s.empty()) return false;
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole field has to be a number: "12x" stops early and fails. `out` changes only on
    // success.
    if (ec != std::errc() || end != s.data() + s.size() || v < low || v > high) return false;
    out = v;
    return true;
}

bool point(const std::vector<std::string_view>& f, BrowserMessage& m) {
    // Generous bounds: the backend clips to its screen, this only keeps numbers sane.
    return number(f[1], -65536, 65536, m.x) && number(f[2], -65536, 65536, m.y);
}

std::optional<BrowserMessage> key(const std::vector<std::string_view>& f) {
    BrowserMessage m;
    m.kind = BrowserMessage::Kind::Key;
    if (f.size() != 5 || (f[1] != "0" && f[1] != "1")) return std::nullopt;
    if (f[2].size() > kMaxKeyName || f[3].size() > kMaxKeyName) return std::nullopt;
    // 31 is all five modifier bits set: 1 + 2 + 4 + 8 + 16.
    if (!number(f[4], 0u, 31u, m.modifiers)) return std::nullopt;
    m.down = f[1] == "1";
    m.code = f[2];
    m.key = f[3];
    return m;
}

} // namespace

std::optional<BrowserMessage> parseBrowserMessage(std::string_view text) {
    using K = BrowserMessage::Kind;
    std::size_t tab = text.find('\t');
    // Without a tab this takes the whole text, which is how a bare "b" gets through.
    std::string_view kind = text.substr(0, tab);
    if (kind.size() != 1) return std::nullopt;
    BrowserMessage m;
    std::vector<std::string_view> f;
    switch (kind[0]) {
    case 'm':
        f = fields(text, kMaxFields);
        // The count check has to stay first, as point reads f[1] and f[2] unchecked.
        if (f.size() != 3 || !point(f, m)) return std::nullopt;
        m.kind = K::Move;
        return m;
    case 'd':
    case 'u':
        f = fields(text, kMaxFields);
        if (f.size() != 4 || !point(f, m) || !number(f[3], 0, 2, m.button)) return std::nullopt;
        m.kind = kind[0] == 'd' ? K::Down : K::Up;
        return m;
    case 'w':
        f = fields(text, kMaxFields);
        if (f.size() != 2 || !number(f[1], -100, 100, m.lines)) return std::nullopt;
        m.kind = K::Wheel;
        return m;
    case 'k':
        return key(fields(text, kMaxFields));
    case 't':
    case 'c':
        // The text is everything after the first tab, tabs and line ends included.
        if (tab == std::string_view::npos) return std::nullopt;
        m.kind = kind[0] == 't' ? K::Text : K::Clipboard;
        m.text = text.substr(tab + 1);
        return m;
    case 'b':
        if (tab != std::string_view::npos) return std::nullopt;
        m.kind = K::Blur;
        return m;
    case 's':
        f = fields(text, kMaxFields);
        if (f.size() != 2 || !number(f[1], 0u, 0xFFFFFFFFu, m.sync)) return std::nullopt;
        m.kind = K::Sync;
        return m;
    }
    return std::nullopt;
}

} // namespace w16
