/*
 * Parses profile text into lines and answers lookups from an index of views into those lines.
 * Parse splits the bytes and calls index(), which records sections, their line ranges and their
 * entries. The edits change m_lines and then rebuild the index, since moving or rewriting a string
 * leaves the old views dangling. Views handed out by value, sections and keys therefore last until
 * the next edit. text() joins the lines again.
 */
#include "kernel/profile.h"

#include <algorithm>
#include <unordered_set>

namespace w16 {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view unquote(std::string_view v) {
    // The size test keeps a lone quote as it is, because there one character would be both front
    // and back. One pair is removed, so a value of two quotes becomes empty.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

char lower(char c) {
    // Bytes outside A to Z pass unchanged, whatever the locale. folded and SameName both build on
    // this, so the section map and the direct comparisons agree on which names are equal.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string folded(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        c = lower(c);
    return out;
}

// "[name]" gives name; nullopt for any other line.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    std::size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // The first ']' ends the name and the rest of the line is ignored: "[ a ] x" gives "a", and
    // "[]" gives an empty name.
    return trim(line.substr(1, close - 1));
}

// Built by appending: GCC 12 warns falsely about operator+ on a literal and a string.
std::string headerLine(std::string_view section) {
    std::string line(1, '[');
    line.append(section);
    line += ']';
    return line;
}

std::string keyLine(std::string_view key, std::string_view value) {
    std::string line(key);
    line += '=';
    line.append(value);
    return line;
}

} // namespace

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

Profile Profile::Parse(std::string_view bytes) {
    Profile p;
    std::size_t crlf = 0, lf = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        // A last line without a newline is not counted for either ending.
        if (end < bytes.size()) ++(line.ends_with('\r') ? crlf : lf);
        if (line.ends_with('\r')) line.remove_suffix(1);
        p.m_lines.emplace_back(line);
        start = end + 1;
    }
    // The more frequent ending wins and a tie keeps CR LF. Mixed files come out of text() with one
    // ending throughout.
    if (lf > crlf) p.m_eol = "\n";
    p.index();
    return p;
}

void Profile::index() {
    m_sections.clear();
    m_firstSection.clear();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        std::string_view line = m_lines[i];
        if (auto name = sectionName(line)) {
            // A section's end is known when the next header appears; the last one keeps the line
            // count it was given at creation.
            if (!m_sections.empty()) m_sections.back().end = i;
            // emplace leaves an existing key alone, so the map keeps pointing at the first section
            // of a name.
            m_firstSection.emplace(folded(*name), m_sections.size());
            m_sections.push_back({*name, i, m_lines.size(), {}});
            continue;
        }
        std::string_view t = trim(line);
        // Lines ahead of the first header belong to no section and yield no entries, but they stay
        // in m_lines.
        if (m_sections.empty() || t.empty() || t.front() == ';') continue;
        // The first '=' splits the line: "a=b=c" has key "a" and value "b=c".
        std::size_t eq = t.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = trim(t.substr(0, eq));
        if (key.empty()) continue;
        // Blanks go before the quotes do, so quoting is how a value keeps blanks at its ends.
        m_sections.back().entries.push_back({key, unquote(trim(t.substr(eq + 1))), i});
    }
}

const Profile::Section* Profile::findSection(std::string_view name) const {
    auto it = m_firstSection.find(folded(name));
    return it == m_firstSection.end() ? nullptr : &m_sections[it->second];
}

std::optional<std::string_view> Profile::value(std::string_view section,
                                               std::string_view key) const {
    const Section* s = findSection(section);
    if (!s) return std::nullopt;
    for (const Entry& e : s->entries)
        if (SameName(e.key, key)) return e.value;
    return std::nullopt;
}

std::vector<std::string_view> Profile::sections() const {
    std::vector<std::string_view> out;
    for (const Section& s : m_sections)
        if (findSection(s.name) == &s) out.push_back(s.name);
    return out;
}

std::vector<std::string_view> Profile::keys(std::string_view section) const {
    std::vector<std::string_view> out;
    const Section* s = findSection(section);
    if (!s) return out;
    std::unordered_set<std::string> seen;
    for (const Entry& e : s->entries)
        if (seen.insert(folded(e.key)).second) out.push_back(e.key);
    return out;
}

bool Profile::set(std::string_view section, std::string_view key, std::string_view value) {
    const Section* s = findSection(section);
    if (!s) {
        // An empty line separates the new section from what precedes it, unless the file is empty
        // or already ends in a blank line.
        if (!m_lines.empty() && !trim(m_lines.back()).empty()) m_lines.emplace_back();
        m_lines.push_back(headerLine(section));
        m_lines.push_back(keyLine(key, value));
        index();
        return true;
    }
    for (const Entry& e : s->entries) {
        if (!SameName(e.key, key)) continue;
        // The stored value has lost its quotes, so setting abc over a quoted "abc" changes nothing
        // and the line keeps them.
        if (e.value == value) return false;
        // keyLine builds a new string before the assignment destroys the text e.key points into.
        // The key keeps the file's spelling.
        m_lines[e.line] = keyLine(e.key, value);
        // From here s and e dangle, because index() clears m_sections; the return must follow at
        // once.
        index();
        return true;
    }
    // A new key goes after the section's last non-blank line, before any blank separator.
    std::size_t at = s->end;
    while (at > s->header + 1 && trim(m_lines[at - 1]).empty())
        --at;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), keyLine(key, value));
    index();
    return true;
}

bool Profile::removeKey(std::string_view section, std::string_view key) {
    const Section* s = findSection(section);
    if (!s) return false;
    // Duplicates of the key in this section are marked too; otherwise the next one would become
    // the value.
    std::vector<bool> doomed(m_lines.size(), false);
    bool any = false;
    for (const Entry& e : s->entries)
        if (SameName(e.key, key)) doomed[e.line] = any = true;
    if (!any) return false;
    keepLines(doomed);
    return true;
}

bool Profile::removeSection(std::string_view section) {
    if (!findSection(section)) return false;
    // Every section of that name goes, or a later one would surface in its place.
    std::vector<bool> doomed(m_lines.size(), false);
    for (const Section& s : m_sections)
        if (SameName(s.name, section))
            std::fill(doomed.begin() + static_cast<std::ptrdiff_t>(s.header),
                      doomed.begin() + static_cast<std::ptrdiff_t>(s.end), true);
    keepLines(doomed);
    return true;
}

// doomed needs one flag per current line. The lines are moved out, so no section or entry from
// before this call may be used after it.
void Profile::keepLines(const std::vector<bool>& doomed) {
    std::vector<std::string> kept;
    kept.reserve(m_lines.size());
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (!doomed[i]) kept.push_back(std::move(m_lines[i]));
    m_lines = std::move(kept);
    index();
}

std::string Profile::text() const {
    std::string out;
    for (const std::string& line : m_lines) {
        out += line;
        out += m_eol;
    }
    return out;
}

} // namespace w16
