/*
 * Turns menu, dialog and accelerator resources into vectors and strings that own their data, so
 * the results do not depend on the resource bytes afterwards. The parsers walk the bytes once from
 * front to back through a ResourceReader; strings vary in length and shift what follows them, so
 * the order of the reads must match the layout exactly. A failed read sticks, which lets a group
 * of fields be tested once.
 */
#include "kernel/resource_templates.h"

#include "kernel/resource_reader.h"

#include <w16/styles.h>

namespace w16 {

namespace {

constexpr int kMaxMenuDepth = 16;

// Items of one menu level, up to and including the one marked MF_END.
bool readMenuLevel(ResourceReader& in, std::vector<MenuTemplateItem>& out, int depth) {
    if (depth > kMaxMenuDepth) return false;
    for (;;) {
        MenuTemplateItem item;
        WORD flags = in.u16();
        // A popup stores no id; reading one here would swallow the first two bytes of its text.
        if (!(flags & MF_POPUP)) item.id = in.u16();
        item.text = in.cstring();
        // Past the end the flags read as 0 and never carry MF_END, so without this test the loop
        // would not stop.
        if (in.failed()) return false;
        item.flags = flags & ~MF_END;
        // A popup's children follow its text directly and come before its siblings. Its own MF_END
        // is tested only after them, since it ends this level and not theirs.
        if ((flags & MF_POPUP) && !readMenuLevel(in, item.children, depth + 1)) return false;
        out.push_back(std::move(item));
        if (flags & MF_END) return true;
    }
}

TemplateName readName(ResourceReader& in) {
    TemplateName name;
    BYTE first = in.u8();
    // 0xFF announces a number in the next WORD, 0 is an empty name, and any other byte is already
    // the first character of the text.
    if (first == 0xFF) {
        name.id = in.u16();
        return name;
    }
    if (first == 0) return name;
    name.text = std::string(1, static_cast<char>(first)) + in.cstring();
    return name;
}

std::string readClass(ResourceReader& in) {
    BYTE first = in.u8();
    // With the high bit set this single byte is the whole class: 0x81 gives EDIT. A code without a
    // known class gives an empty name and does not fail the template.
    if (first & 0x80) {
        const char* known = predefinedControlClass(first);
        return known ? known : std::string();
    }
    if (first == 0) return {};
    return std::string(1, static_cast<char>(first)) + in.cstring();
}

} // namespace

std::optional<std::vector<MenuTemplateItem>> parseMenuTemplate(std::span<const BYTE> bytes) {
    ResourceReader in(bytes);
    WORD version = in.u16();
    WORD headerSize = in.u16();
    in.bytes(headerSize);
    if (in.failed() || version != 0) return std::nullopt;
    std::vector<MenuTemplateItem> items;
    if (in.atEnd()) return items; // an empty menu
    if (!readMenuLevel(in, items, 0)) return std::nullopt;
    return items;
}

const char* predefinedControlClass(BYTE code) {
    switch (code) {
    case 0x80:
        return "BUTTON";
    case 0x81:
        return "EDIT";
    case 0x82:
        return "STATIC";
    case 0x83:
        return "LISTBOX";
    case 0x84:
        return "SCROLLBAR";
    case 0x85:
        return "COMBOBOX";
    default:
        return nullptr;
    }
}

std::optional<DialogTemplate> parseDialogTemplate(std::span<const BYTE> bytes) {
    ResourceReader in(bytes);
    DialogTemplate dlg;
    dlg.style = in.u32();
    BYTE count = in.u8();
    dlg.x = in.s16();
    dlg.y = in.s16();
    dlg.cx = in.s16();
    dlg.cy = in.s16();
    dlg.menu = readName(in);
    dlg.className = in.cstring();
    dlg.caption = in.cstring();
    if (dlg.style & DS_SETFONT) {
        dlg.pointSize = in.u16();
        dlg.faceName = in.cstring();
    }
    for (int i = 0; i < count && !in.failed(); ++i) {
        DialogTemplateItem item;
        item.x = in.s16();
        item.y = in.s16();
        item.cx = in.s16();
        item.cy = in.s16();
        item.id = in.u16();
        item.style = in.u32();
        item.className = readClass(in);
        item.text = readName(in);
        // One length byte comes before the extra data; 0 leaves it empty.
        std::span<const BYTE> extra = in.bytes(in.u8());
        item.extra.assign(extra.begin(), extra.end());
        dlg.items.push_back(std::move(item));
    }
    if (in.failed()) return std::nullopt;
    return dlg;
}

std::optional<std::vector<AcceleratorEntry>> parseAccelerators(std::span<const BYTE> bytes) {
    ResourceReader in(bytes);
    std::vector<AcceleratorEntry> out;
    for (;;) {
        AcceleratorEntry e;
        BYTE flags = in.u8();
        e.key = in.u16();
        e.command = in.u16();
        if (in.failed()) return std::nullopt;
        e.flags = flags & ~FACCEL_END;
        out.push_back(e);
        if (flags & FACCEL_END) return out;
    }
}

} // namespace w16
