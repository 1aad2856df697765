// WM_AUTOMATIONDESCRIBE and the field calls windows answer it with.
#include "automation/describe_fields.h"

#include <w16/user.h>

#include <array>
#include <cstring>
#include <string_view>

namespace w16 {
namespace {

// Keys refused at the window's own level, where accepting one could put the same key twice in one
// JSON object.
constexpr std::array<std::string_view, 17> kStandardKeys{
    "hwnd",    "parent", "owner",  "class", "id",      "text",  "rect", "client", "visible",
    "enabled", "focus",  "active", "style", "checked", "items", "sel",  "menu"};

// Null, a cleared magic, no writer, or a writer already below the base level all make the fields
// unusable.
bool usable(LPAUTOMATIONFIELDS f) {
    return f && f->magic == AUTOMATIONFIELDS::kMagic && f->writer &&
           f->writer->depth() >= f->baseDepth;
}

// A key is checked against the standard ones only at the line's own level.
bool keyAllowed(LPAUTOMATIONFIELDS f, LPCSTR key) {
    if (!usable(f)) return false;
    if (key && std::strlen(key) > 64) return false;
    // With base depth 1, "text" is refused at depth 1 but accepted inside a record at depth 2.
    if (key && f->writer->depth() == f->baseDepth)
        for (std::string_view k : kStandardKeys)
            if (k == key) return false;
    return true;
}

} // namespace

void describeWindow(HWND hwnd, JsonWriter& writer) {
    AUTOMATIONFIELDS fields;
    fields.writer = &writer;
    fields.baseDepth = writer.depth();
    // With base depth 1 the limit is 17: a list or record may still open at depth 16 but not at
    // 17, which stays under the writer's own limit of 24.
    fields.maxDepth = fields.baseDepth + 16;
    SendMessage(hwnd, WM_AUTOMATIONDESCRIBE, 0, reinterpret_cast<LPARAM>(&fields));
    // Back at the base depth, the caller's next field lands in the object it was filling.
    while (writer.depth() > fields.baseDepth)
        writer.end();
    fields.magic = 0;
}

} // namespace w16

using namespace w16;

BOOL AutomationFieldInt(LPAUTOMATIONFIELDS f, LPCSTR key, LONG value) {
    return keyAllowed(f, key) && f->writer->add(key, static_cast<std::int64_t>(value));
}

// Text beyond 65536 bytes is cut, and strnlen looks no further than that for the terminator.
BOOL AutomationFieldText(LPAUTOMATIONFIELDS f, LPCSTR key, LPCSTR text) {
    return text && keyAllowed(f, key) &&
           f->writer->add(key, std::string_view(text, strnlen(text, 65536)));
}

BOOL AutomationFieldBool(LPAUTOMATIONFIELDS f, LPCSTR key, BOOL value) {
    return keyAllowed(f, key) && f->writer->addBool(key, value != FALSE);
}

BOOL AutomationFieldRect(LPAUTOMATIONFIELDS f, LPCSTR key, const RECT* rect) {
    return rect && keyAllowed(f, key) && f->writer->add(key, *rect);
}

BOOL AutomationFieldBeginList(LPAUTOMATIONFIELDS f, LPCSTR key) {
    return keyAllowed(f, key) && f->writer->depth() < f->maxDepth && f->writer->beginList(key);
}

BOOL AutomationFieldBeginRecord(LPAUTOMATIONFIELDS f, LPCSTR key) {
    return keyAllowed(f, key) && f->writer->depth() < f->maxDepth && f->writer->beginObject(key);
}

// JsonWriter::end refuses only at depth 1, so a deeper base level needs its own check here.
BOOL AutomationFieldEnd(LPAUTOMATIONFIELDS f) {
    return usable(f) && f->writer->depth() > f->baseDepth && f->writer->end();
}
