/*
 * Builds one line of JSON in a string, guided by a stack of open levels. The top level decides
 * whether a value needs a key, whether a comma precedes it and which bracket closes it. Values
 * pass through startValue before they are written, and finish() empties the stack, after which
 * further values are refused.
 */
#include "automation/json_writer.h"

#include "kernel/cp1252.h"

#include <cstdio>

namespace w16 {

std::string jsonQuoted(std::string_view ansi) {
    std::string utf8 = utf8FromCp1252(ansi, Cp1252Mode::Replacing).text;
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    // Escaping works on the UTF-8 bytes: the characters it looks for are ASCII, which never occur
    // inside a multibyte sequence.
    for (unsigned char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

JsonWriter::JsonWriter() : m_out("{"), m_open{{false, true}} {}

// A refusal writes nothing, so the line stays intact. Adding a = 1 and then b = 2 gives
// {"a":1,"b":2 with the brace still open.
bool JsonWriter::startValue(const char* key) {
    if (m_open.empty()) return false;
    Level& top = m_open.back();
    if (top.list != (key == nullptr)) return false;
    if (!top.empty) m_out += ',';
    top.empty = false;
    if (key) {
        m_out += jsonQuoted(key);
        m_out += ':';
    }
    return true;
}

bool JsonWriter::add(const char* key, std::int64_t value) {
    if (!startValue(key)) return false;
    m_out += std::to_string(value);
    return true;
}

bool JsonWriter::add(const char* key, std::string_view text) {
    if (!startValue(key)) return false;
    m_out += jsonQuoted(text);
    return true;
}

bool JsonWriter::addBool(const char* key, bool value) {
    if (!startValue(key)) return false;
    m_out += value ? "true" : "false";
    return true;
}

bool JsonWriter::add(const char* key, const RECT& r) {
    if (!startValue(key)) return false;
    m_out += '[' + std::to_string(r.left) + ',' + std::to_string(r.top) + ',' +
             std::to_string(r.right) + ',' + std::to_string(r.bottom) + ']';
    return true;
}

bool JsonWriter::beginList(const char* key) {
    // Depth is tested first, since startValue would already have written a key that then had no
    // value.
    if (m_open.size() >= kMaxDepth || !startValue(key)) return false;
    m_out += '[';
    m_open.push_back({true, true});
    return true;
}

bool JsonWriter::beginObject(const char* key) {
    if (m_open.size() >= kMaxDepth || !startValue(key)) return false;
    m_out += '{';
    m_open.push_back({false, true});
    return true;
}

bool JsonWriter::end() {
    if (m_open.size() <= 1) return false;
    m_out += m_open.back().list ? ']' : '}';
    m_open.pop_back();
    return true;
}

// A second call finds no open level and returns the same line.
std::string JsonWriter::finish() {
    while (!m_open.empty()) {
        m_out += m_open.back().list ? ']' : '}';
        m_open.pop_back();
    }
    return m_out;
}

} // namespace w16
