// One JSON line built field by field: the dump, the texts, the errors and the fields
// windows add themselves. Texts come in the platform's 8-bit set and go out as UTF-8.
#pragma once

#include <w16/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace w16 {

// The 8-bit text as a quoted JSON string in UTF-8.
std::string jsonQuoted(std::string_view ansi);

class JsonWriter {
  public:
    static constexpr std::size_t kMaxDepth = 24;

    JsonWriter(); // the line's own object is open
    // Each adder takes a key inside an object and none (nullptr) inside a list; false
    // when that rule is broken or the writer is finished.
    bool add(const char* key, std::int64_t value);
    bool add(const char* key, std::string_view ansiText);
    bool addBool(const char* key, bool value);
    bool add(const char* key, const RECT& r);
    bool beginList(const char* key);
    bool beginObject(const char* key);
    bool end(); // false when only the line's own object is open
    std::size_t depth() const { return m_open.size(); }
    // Closes whatever is open and gives the line (without a newline).
    std::string finish();

  private:
    bool startValue(const char* key);
    struct Level {
        bool list;
        bool empty;
    };
    std::string m_out;
    std::vector<Level> m_open;
};

} // namespace w16
