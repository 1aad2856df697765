// Dialog templates of the common dialogs, built in code in the platform's binary
// template form (the same bytes the resource compiler emits), so the platform needs no
// resource file of its own and every program gets them without loading anything.
#pragma once

#include <w16/types.h>

#include <string>
#include <vector>

namespace w16 {

enum class ControlClass : BYTE {
    Button = 0x80,
    Edit = 0x81,
    Static = 0x82,
    ListBox = 0x83,
    ScrollBar = 0x84,
    ComboBox = 0x85
};

class DialogTemplateBuilder {
  public:
    // A pop-up dialog in the common dialogs' font (8-point MS Sans Serif).
    DialogTemplateBuilder(const std::string& caption, int x, int y, int cx, int cy, DWORD style);
    DialogTemplateBuilder& control(ControlClass cls, const std::string& text, WORD id, int x, int y,
                                   int cx, int cy, DWORD style);
    std::vector<BYTE> bytes() const;

  private:
    struct Item {
        ControlClass cls;
        std::string text;
        WORD id;
        int x, y, cx, cy;
        DWORD style;
    };
    std::string m_caption;
    int m_x, m_y, m_cx, m_cy;
    DWORD m_style;
    std::vector<Item> m_items;
};

} // namespace w16
