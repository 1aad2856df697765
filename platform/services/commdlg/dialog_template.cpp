// Dialog templates built in code.
#include "services/commdlg/dialog_template.h"

#include <w16/styles.h>

namespace w16 {

namespace {

// Low byte first, whatever the host's byte order: 0x0480 becomes 80 04. Bits above the low 16 are
// dropped.
void putWord(std::vector<BYTE>& out, int v) {
    out.push_back(static_cast<BYTE>(v & 0xFF));
    out.push_back(static_cast<BYTE>((v >> 8) & 0xFF));
}
void putDword(std::vector<BYTE>& out, DWORD v) {
    putWord(out, static_cast<int>(v & 0xFFFF));
    putWord(out, static_cast<int>(v >> 16));
}
void putString(std::vector<BYTE>& out, const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}

} // namespace

// DS_SETFONT is forced on because bytes() writes a point size and a font name in every template.
// Without the flag a reader would take those bytes for the first control.
DialogTemplateBuilder::DialogTemplateBuilder(const std::string& caption, int x, int y, int cx,
                                             int cy, DWORD style)
    : m_caption(caption), m_x(x), m_y(y), m_cx(cx), m_cy(cy), m_style(style | DS_SETFONT) {}

DialogTemplateBuilder& DialogTemplateBuilder::control(ControlClass cls, const std::string& text,
                                                      WORD id, int x, int y, int cx, int cy,
                                                      DWORD style) {
    // Controls are written in the order of these calls, which is also their tab order. The child
    // and visible styles are added here, so callers leave them out.
    m_items.push_back({cls, text, id, x, y, cx, cy, style | WS_CHILD | WS_VISIBLE});
    return *this;
}

std::vector<BYTE> DialogTemplateBuilder::bytes() const {
    std::vector<BYTE> out;
    putDword(out, m_style);
    // The count has one byte, so a template can describe at most 255 controls.
    out.push_back(static_cast<BYTE>(m_items.size()));
    putWord(out, m_x);
    putWord(out, m_y);
    putWord(out, m_cx);
    putWord(out, m_cy);
    out.push_back(0); // no menu
    out.push_back(0); // the dialog class
    putString(out, m_caption);
    putWord(out, 8);
    putString(out, "MS Sans Serif");
    for (const Item& item : m_items) {
        putWord(out, item.x);
        putWord(out, item.y);
        putWord(out, item.cx);
        putWord(out, item.cy);
        putWord(out, item.id);
        putDword(out, item.style);
        // One byte with the predefined class code stands in for a class name string.
        out.push_back(static_cast<BYTE>(item.cls));
        putString(out, item.text);
        out.push_back(0); // no creation data
    }
    return out;
}

} // namespace w16
