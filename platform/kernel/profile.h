// A profile (.INI) file as text lines, with the platform's reading rules.
//
// Lines are kept as they were, so a rewrite changes only the lines it must: comments,
// blank lines and lines that mean nothing survive. Reading rules: lines end in LF or CR LF;
// blanks around names, keys and values are dropped; ';' starts a comment line; a value in
// matching quotes loses them; names and keys match without regard to case; the first
// section of a name and the first key in it count. Anything else is ignored, never an error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace w16 {

class Profile {
  public:
    static Profile Parse(std::string_view bytes);

    Profile() = default;
    // The index holds views into the lines: a copy builds its own, a move keeps them valid.
    Profile(const Profile& other) : m_lines(other.m_lines), m_eol(other.m_eol) { index(); }
    Profile& operator=(const Profile& other) {
        if (this != &other) {
            m_lines = other.m_lines;
            m_eol = other.m_eol;
            index();
        }
        return *this;
    }
    Profile(Profile&&) = default;
    Profile& operator=(Profile&&) = default;

    // The value of key in section, nullopt when either is missing.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;
    // The section names, and the keys of a section, first occurrences, in file order.
    std::vector<std::string_view> sections() const;
    std::vector<std::string_view> keys(std::string_view section) const;

    // Edits; each returns false when it changed nothing.
    bool set(std::string_view section, std::string_view key, std::string_view value);
    bool removeKey(std::string_view section, std::string_view key);
    bool removeSection(std::string_view section);

    // The file's bytes, in its own line ending (CR LF for a new file), ending in a newline.
    std::string text() const;

  private:
    struct Entry {
        std::string_view key;
        std::string_view value;
        std::size_t line;
    };
    struct Section {
        std::string_view name;
        std::size_t header; // line of "[name]"
        std::size_t end;    // one past its last line
        std::vector<Entry> entries;
    };

    void index();
    void keepLines(const std::vector<bool>& doomed); // drops the marked lines, then re-indexes
    const Section* findSection(std::string_view name) const;

    std::vector<std::string> m_lines;
    std::vector<Section> m_sections; // views into m_lines, rebuilt by index()
    std::unordered_map<std::string, std::size_t> m_firstSection; // lower-case name -> index
    std::string_view m_eol = "\r\n";                             // always one of two literals
};

// Case-insensitive equality of ASCII names.
bool SameName(std::string_view a, std::string_view b);

} // namespace w16
