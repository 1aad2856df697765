// The statements of a resource script and the binary resources they make.
//
// Index: 1. helpers and the statement loop  2. MENU  3. DIALOG  4. STRINGTABLE
//        5. ACCELERATORS  6. BITMAP, ICON, CURSOR  7. RCDATA and user types  8. entry points
#include "compiler.h"

#include "byte_writer.h"
#include "expression.h"
#include "host_io/regular_file.h"
#include "pixmap.h"

#include <w16/styles.h>

#include <map>
#include <set>
#include <sstream>

namespace w16::rc {

namespace {

constexpr unsigned kRtCursor = 1, kRtBitmap = 2, kRtIcon = 3, kRtMenu = 4, kRtDialog = 5,
                   kRtString = 6, kRtAccelerator = 9, kRtRcData = 10, kRtGroupCursor = 12,
                   kRtGroupIcon = 14;
constexpr int kMaxMenuDepth = 16;
// The dialog template stores its control count in one byte.
constexpr std::size_t kMaxDialogItems = 255;
// A string block stores each length in one byte, so 255 is the longest that can be written.
constexpr std::size_t kMaxStringLength = 255;

// Changes the letters a to z alone, independent of the locale; bytes above 127 pass through as
// they are.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

std::string describe(const Token& t) {
    switch (t.kind) {
    case TokenKind::End:
        return "the end of the file";
    case TokenKind::Identifier:
        return "'" + t.text + "'";
    case TokenKind::Number:
        return "number " + t.text;
    case TokenKind::String:
        return "a string";
    default:
        return "'" + t.text + "'";
    }
}

std::string describe(const ResourceId& id) {
    return id.name.empty() ? std::to_string(id.id) : id.name;
}

// A default-constructed item, with no flags, id 0 and empty text, is what a separator is written
// as.
struct MenuItem {
    unsigned flags = 0;
    std::uint16_t id = 0;
    std::string text;
    bool popup = false;
    std::vector<MenuItem> children;
};

// ============================================================ 1. helpers and the statement loop
class ScriptParser {
  public:
    // Keeps a reference, so the preprocessor must outlive the parser.
    explicit ScriptParser(Preprocessor& in) : m_in(in) {}

    // Strings are written last because several STRINGTABLE statements can add to the same block of
    // sixteen. The result is moved out, so run() is good for one call per parser.
    std::vector<CompiledResource> run() {
        while (m_in.peek().kind != TokenKind::End)
            statement();
        emitStrings();
        return std::move(m_out);
    }

  private:
    // --- tokens
    bool isWord(const Token& t, std::string_view word) const {
        // The word must be passed in upper case, as the token alone is folded. A quoted string is
        // never a keyword, whatever it spells.
        return t.kind == TokenKind::Identifier && upper(t.text) == word;
    }
    bool acceptWord(std::string_view word) {
        if (!isWord(m_in.peek(), word)) return false;
        m_in.next();
        return true;
    }
    bool acceptPunct(char c) {
        if (!m_in.peek().isPunct(c)) return false;
        m_in.next();
        return true;
    }
    void expectPunct(char c) {
        if (!acceptPunct(c))
            Fail(m_in.peek().place,
                 std::string("expected '") + c + "', found " + describe(m_in.peek()));
    }
    void expectComma() { expectPunct(','); }
    std::string expectString(std::string_view what) {
        Token t = m_in.next();
        if (t.kind != TokenKind::String)
            Fail(t.place, "expected " + std::string(what) + " in quotes, found " + describe(t));
        return t.text;
    }
    // For texts that are written with a terminating zero: a zero inside would end the text early
    // for whoever reads the resource. The place is taken first because expectString() consumes the
    // token that an error should point to.
    std::string expectText(std::string_view what) {
        SourcePlace place = m_in.peek().place;
        std::string text = expectString(what);
        if (text.find('\0') != std::string::npos)
            Fail(place, "a text may not hold a zero character");
        return text;
    }
    std::int64_t expression() {
        return ExpressionParser(m_in, UnknownNames::AreErrors).expression();
    }
    std::uint32_t style(std::uint32_t base) {
        return ExpressionParser(m_in, UnknownNames::AreErrors).style(base);
    }
    // Accepts both the signed and the unsigned 16-bit range, so -1 and 65535 give the same word.
    // 65536 and -32769 are errors, not silently cut.
    std::uint16_t word16(std::string_view what) {
        SourcePlace place = m_in.peek().place;
        std::int64_t v = expression();
        if (v < -32768 || v > 65535)
            Fail(place, std::string(what) + " " + std::to_string(v) + " does not fit 16 bits");
        return static_cast<std::uint16_t>(v);
    }
    // Signed range only: 40000 passes word16() but fails here, where it would turn into a negative
    // position.
    std::int16_t coordinate() {
        SourcePlace place = m_in.peek().place;
        std::int64_t v = expression();
        if (v < -32768 || v > 32767)
            Fail(place, "coordinate " + std::to_string(v) + " is out of range");
        return static_cast<std::int16_t>(v);
    }
    void beginBlock() {
        if (acceptPunct('{') || acceptWord("BEGIN")) return;
        Fail(m_in.peek().place, "expected BEGIN, found " + describe(m_in.peek()));
    }
    bool endBlock() {
        // Checked before the closing word, so that the loops running until endBlock() stop with an
        // error at the end of the file instead of going round forever.
        if (m_in.peek().kind == TokenKind::End) Fail(m_in.peek().place, "END is missing");
        return acceptPunct('}') || acceptWord("END");
    }
    void skipLoadOptions() {
        static constexpr std::string_view kOptions[] = {"PRELOAD",  "LOADONCALL",  "FIXED",
                                                        "MOVEABLE", "DISCARDABLE", "PURE",
                                                        "IMPURE",   "SHARED",      "NONSHARED"};
        // Passes over the list repeat until one accepts nothing, which allows the options in any
        // order and number. With "PURE PRELOAD" the first pass takes PURE, the second PRELOAD, and
        // the third ends the loop. The options are dropped and leave no trace in the resource.
        for (bool more = true; more;) {
            more = false;
            for (std::string_view o : kOptions)
                if (acceptWord(o)) more = true;
        }
    }

    // A resource name: a number (or an expression of known names), or a name.
    ResourceId resourceName() {
        const Token& t = m_in.peek();
        ResourceId id;
        std::int64_t builtin = 0;
        // An identifier that builtinSymbol() knows is left for the expression parser and yields a
        // number; another identifier is a name. A quoted string is a name even when it holds
        // digits, so "5" and 5 are different resources.
        if ((t.kind == TokenKind::Identifier && !builtinSymbol(t.text, builtin)) ||
            t.kind == TokenKind::String) {
            Token name = m_in.next();
            if (name.text.empty() || name.text.find('\0') != std::string::npos)
                Fail(name.place, "a resource name may not be empty");
            // Names are stored in upper case, so main, Main and "MAIN" all collide in add().
            id.name = upper(name.text);
            return id;
        }
        SourcePlace place = t.place;
        std::int64_t v = expression();
        // Zero is excluded, which lets other code use id 0 with an empty name to mean that no
        // resource was given, as dialog() does for its menu.
        if (v < 1 || v > 65535)
            Fail(place, "resource id " + std::to_string(v) + " is out of range");
        id.id = static_cast<std::uint16_t>(v);
        return id;
    }

    void add(ResourceId type, ResourceId name, std::vector<std::uint8_t> data,
             const SourcePlace& place) {
        // Type and name together form the key, so a menu and a dialog may share id 1. The check
        // covers resources of every origin: a raw resource of numeric type 6 can clash with a
        // string block made at the end of the script.
        for (const CompiledResource& r : m_out)
            if (r.type == type && r.name == name)
                Fail(place, "resource " + describe(name) + " of type " + describe(type) +
                                " is defined twice");
        m_out.push_back({std::move(type), std::move(name), std::move(data)});
    }
    static ResourceId type(unsigned id) { return ResourceId{static_cast<std::uint16_t>(id), {}}; }

    void statement() {
        // Kept from the start of the statement, so that errors found after the body, such as a
        // duplicate name, still point to where the resource begins.
        SourcePlace place = m_in.peek().place;
        // These two statements have no resource name in front, so they must be recognised before
        // resourceName() would take their first word as one.
        if (acceptWord("STRINGTABLE")) return stringTable();
        if (acceptWord("LANGUAGE")) {
            // Both language numbers are parsed for their syntax and then dropped; the resources
            // carry no language.
            expression();
            expectComma();
            expression();
            return;
        }
        const Token& first = m_in.peek();
        // A parenthesis or a minus sign may begin a numeric id expression, so these pass through
        // to resourceName(); other punctuation cannot start a statement.
        if (first.kind == TokenKind::Punct && !first.isPunct('(') && !first.isPunct('-'))
            Fail(place, "expected a resource statement, found " + describe(first));
        ResourceId name = resourceName();
        Token kind = m_in.next();
        if (kind.kind == TokenKind::End)
            Fail(kind.place, "expected a resource type after " + describe(name));
        // Left empty for a number or a string, so no keyword below matches it. A quoted "MENU" in
        // this position therefore ends at the last error.
        std::string word = kind.kind == TokenKind::Identifier ? upper(kind.text) : std::string();
        if (word == "MENU") return menu(name, place);
        if (word == "DIALOG") return dialog(name, place);
        if (word == "ACCELERATORS") return accelerators(name, place);
        if (word == "BITMAP") return image(name, PixmapKind::Bitmap, place);
        if (word == "ICON") return image(name, PixmapKind::Icon, place);
        if (word == "CURSOR") return image(name, PixmapKind::Cursor, place);
        if (word == "RCDATA") return userData(type(kRtRcData), name, place);
        // A word that is no known keyword is not an error: it names a user type, in upper case.
        if (kind.kind == TokenKind::Identifier)
            return userData(ResourceId{0, upper(kind.text)}, name, place);
        // A numeric type takes the body as raw data, even for a number that has a statement of its
        // own. Type 4 with a block stores exactly those bytes, with no menu encoding, and type 10
        // gives the same result as RCDATA.
        if (kind.kind == TokenKind::Number && kind.value >= 1 && kind.value <= 0xFFFF)
            return userData(type(static_cast<unsigned>(kind.value)), name, place);
        Fail(kind.place, "expected a resource type, found " + describe(kind));
    }

    // ============================================================ 2. MENU
    void menu(const ResourceId& name, const SourcePlace& place) {
        skipLoadOptions();
        // The whole tree is parsed before anything is written, because the last item of a level
        // carries an end flag and is not known until the block closes.
        std::vector<MenuItem> items = menuBlock(0);
        ByteWriter out;
        out.u16(0); // version
        out.u16(0); // header size
        writeMenuLevel(out, items);
        add(type(kRtMenu), name, std::move(out.bytes()), place);
    }

    // Reads one level, calling itself for each POPUP, and returns the items in script order.
    std::vector<MenuItem> menuBlock(int depth) {
        // The outermost block has depth 0, so seventeen levels are accepted and the eighteenth
        // fails. The limit also bounds the recursion here and in writeMenuLevel().
        if (depth > kMaxMenuDepth) Fail(m_in.peek().place, "menus nested too deeply");
        beginBlock();
        std::vector<MenuItem> items;
        while (!endBlock()) {
            Token t = m_in.next();
            MenuItem item;
            if (isWord(t, "MENUITEM")) {
                if (acceptWord("SEPARATOR")) {
                    // A separator takes no text, id or options; the untouched default item is
                    // stored.
                    items.push_back(item);
                    continue;
                }
                item.text = expectText("a menu text");
                expectComma();
                item.id = word16("menu id");
                item.flags = menuOptions();
            } else if (isWord(t, "POPUP")) {
                item.popup = true;
                item.text = expectText("a popup text");
                item.flags = menuOptions() | MF_POPUP;
                item.children = menuBlock(depth + 1);
                // An empty popup has no last item to carry MF_END, so a reader could not tell
                // where its level stops.
                if (item.children.empty())
                    Fail(t.place, "POPUP \"" + item.text + "\" has no items");
            } else {
                Fail(t.place, "expected MENUITEM or POPUP, found " + describe(t));
            }
            items.push_back(std::move(item));
        }
        return items;
    }

    // Collects option words until neither a comma nor an option follows. Commas between options
    // are optional, but a comma must be followed by one: "CHECKED GRAYED" and ", CHECKED, GRAYED"
    // give the same flags, while "CHECKED," at the end of an item fails.
    unsigned menuOptions() {
        static constexpr std::pair<std::string_view, unsigned> kOptions[] = {
            {"CHECKED", MF_CHECKED},     {"GRAYED", MF_GRAYED},
            {"INACTIVE", MF_DISABLED},   {"HELP", MF_HELP},
            {"MENUBREAK", MF_MENUBREAK}, {"MENUBARBREAK", MF_MENUBARBREAK}};
        unsigned flags = 0;
        for (;;) {
            bool comma = acceptPunct(',');
            bool found = false;
            for (auto [word, flag] : kOptions) {
                if (acceptWord(word)) {
                    flags |= flag;
                    found = true;
                    break;
                }
            }
            if (found) continue;
            if (comma)
                Fail(m_in.peek().place, "expected a menu option, found " + describe(m_in.peek()));
            return flags;
        }
    }

    // Writes the tree depth first, with no lengths or offsets, so order and MF_END alone carry the
    // structure. A popup has no id word, and its children follow straight after its text. For
    // popup A holding B, then item C, the order is A, B with MF_END, C with MF_END.
    void writeMenuLevel(ByteWriter& out, const std::vector<MenuItem>& items) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const MenuItem& item = items[i];
            out.u16(item.flags | (i + 1 == items.size() ? MF_END : 0u));
            if (!item.popup) out.u16(item.id);
            out.cstring(item.text);
            if (item.popup) writeMenuLevel(out, item.children);
        }
    }

    // ============================================================ 3. DIALOG
    struct ControlKind {
        std::string_view keyword;
        // The operand layout that control() reads. Text has text, id and rectangle; NoText leaves
        // out the text; Icon has text or an id and may omit its size; Control spells out its class
        // and puts the style before the rectangle.
        enum Shape { Text, NoText, Icon, Control } shape;
        // Zero in the CONTROL row, where the class comes from the statement itself.
        std::uint8_t classCode;
        std::uint32_t style;
    };

    // Parses the rectangle, then the optional statements in any order, then the controls, and
    // writes the template at the end. If an optional statement is repeated, the last one wins.
    void dialog(const ResourceId& name, const SourcePlace& place) {
        skipLoadOptions();
        std::int16_t rect[4];
        for (int i = 0; i < 4; ++i) {
            if (i) expectComma();
            rect[i] = coordinate();
        }
        std::uint32_t dlgStyle = WS_POPUP | WS_BORDER | WS_SYSMENU;
        std::string caption, className, face;
        ResourceId menuName;
        std::uint16_t pointSize = 0;
        bool font = false;
        for (;;) {
            const Token& t = m_in.peek();
            if (acceptWord("STYLE")) {
                // Starts from 0, so a STYLE statement replaces the default popup, border and
                // system menu bits instead of adding to them.
                dlgStyle = style(0);
            } else if (acceptWord("CAPTION")) {
                caption = expectText("a caption");
            } else if (acceptWord("FONT")) {
                pointSize = word16("point size");
                expectComma();
                face = expectText("a face name");
                font = true;
            } else if (acceptWord("CLASS")) {
                className = expectText("a class name");
            } else if (acceptWord("MENU")) {
                menuName = resourceName();
            } else if (t.kind == TokenKind::Identifier && !isWord(t, "BEGIN")) {
                Fail(t.place, "unknown dialog statement " + describe(t));
            } else {
                break;
            }
        }
        // Applied after the loop, so a STYLE that comes after FONT cannot clear the bit.
        if (font) dlgStyle |= DS_SETFONT;

        // Controls go to a buffer of their own because their count stands in the header, ahead of
        // them, and is known only when the block ends.
        ByteWriter items;
        std::size_t count = 0;
        beginBlock();
        while (!endBlock()) {
            SourcePlace itemPlace = m_in.peek().place;
            control(items);
            // Counted after parsing, so the 256th control is the one reported, at its own place.
            if (++count > kMaxDialogItems) Fail(itemPlace, "a dialog holds at most 255 controls");
        }

        ByteWriter out;
        out.u32(dlgStyle);
        out.u8(static_cast<unsigned>(count));
        for (std::int16_t v : rect)
            out.u16(static_cast<std::uint16_t>(v));
        // The menu field has three forms: a zero-terminated name, the byte 0xFF followed by a
        // 16-bit id, or a single 0 for no menu.
        if (!menuName.name.empty()) {
            out.cstring(menuName.name);
        } else if (menuName.id) {
            out.u8(0xFF);
            out.u16(menuName.id);
        } else {
            out.u8(0);
        }
        out.cstring(className);
        out.cstring(caption);
        // Tests the style bit and not the font variable, so the fields present agree with the bit
        // a reader sees. A STYLE that sets DS_SETFONT without a FONT statement writes size 0 and
        // an empty face name.
        if (dlgStyle & DS_SETFONT) {
            out.u16(pointSize);
            out.cstring(face);
        }
        out.bytes().insert(out.bytes().end(), items.bytes().begin(), items.bytes().end());
        add(type(kRtDialog), name, std::move(out.bytes()), place);
    }

    // Returns a pointer into a static table, so it stays valid after the call, or null when the
    // token is not a control keyword.
    static const ControlKind* controlKind(const Token& t) {
        static constexpr ControlKind kKinds[] = {
            {"LTEXT", ControlKind::Text, 0x82, SS_LEFT | WS_GROUP},
            {"CTEXT", ControlKind::Text, 0x82, SS_CENTER | WS_GROUP},
            {"RTEXT", ControlKind::Text, 0x82, SS_RIGHT | WS_GROUP},
            {"PUSHBUTTON", ControlKind::Text, 0x80, BS_PUSHBUTTON | WS_TABSTOP},
            {"DEFPUSHBUTTON", ControlKind::Text, 0x80, BS_DEFPUSHBUTTON | WS_TABSTOP},
            {"CHECKBOX", ControlKind::Text, 0x80, BS_CHECKBOX | WS_TABSTOP},
            {"AUTOCHECKBOX", ControlKind::Text, 0x80, BS_AUTOCHECKBOX | WS_TABSTOP},
            {"RADIOBUTTON", ControlKind::Text, 0x80, BS_RADIOBUTTON},
            {"AUTORADIOBUTTON", ControlKind::Text, 0x80, BS_AUTORADIOBUTTON},
            {"GROUPBOX", ControlKind::Text, 0x80, BS_GROUPBOX},
            {"EDITTEXT", ControlKind::NoText, 0x81, ES_LEFT | WS_BORDER | WS_TABSTOP},
            {"LISTBOX", ControlKind::NoText, 0x83, LBS_NOTIFY | WS_BORDER | WS_VSCROLL},
            {"SCROLLBAR", ControlKind::NoText, 0x84, SBS_HORZ},
            {"COMBOBOX", ControlKind::NoText, 0x85, CBS_SIMPLE | WS_TABSTOP},
            {"ICON", ControlKind::Icon, 0x82, SS_ICON},
            {"CONTROL", ControlKind::Control, 0, 0},
        };
        if (t.kind != TokenKind::Identifier) return nullptr;
        std::string word = upper(t.text);
        for (const ControlKind& k : kKinds)
            if (word == k.keyword) return &k;
        return nullptr;
    }

    // Gives 0 for a class outside the six predefined ones; control() then writes the class by
    // name.
    static std::uint8_t classCode(std::string_view name) {
        static constexpr std::pair<std::string_view, std::uint8_t> kClasses[] = {
            {"BUTTON", 0x80},  {"EDIT", 0x81},      {"STATIC", 0x82},
            {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85}};
        std::string word = upper(name);
        for (auto [n, code] : kClasses)
            if (word == n) return code;
        return 0;
    }

    // Parses one control statement and appends its record: rectangle, id, style, class, text and a
    // closing zero byte. Operands are gathered into locals first because their order differs
    // between shapes, while the record's order is fixed.
    void control(ByteWriter& out) {
        Token keyword = m_in.next();
        const ControlKind* kind = controlKind(keyword);
        if (!kind) Fail(keyword.place, "expected a control statement, found " + describe(keyword));
        const std::uint32_t base = WS_CHILD | WS_VISIBLE | kind->style;
        std::string text, className;
        std::uint16_t textId = 0, id = 0;
        std::uint8_t code = kind->classCode;
        std::int16_t rect[4] = {0, 0, 0, 0};
        std::uint32_t controlStyle = base;
        // Takes the comma in front of each coordinate, so callers must not consume one after the
        // id.
        auto readRect = [&](int n) {
            for (int i = 0; i < n; ++i) {
                expectComma();
                rect[i] = coordinate();
            }
        };
        // A string is kept as written. A bare word goes through resourceName() and is stored in
        // upper case, and a number sets textId, leaving text empty.
        auto readText = [&] {
            if (m_in.peek().kind == TokenKind::String) {
                text = expectText("a control text");
            } else {
                ResourceId name = resourceName();
                text = name.name;
                textId = name.id;
            }
        };
        switch (kind->shape) {
        case ControlKind::Text:
            text = expectText("a control text");
            expectComma();
            id = word16("control id");
            readRect(4);
            if (acceptPunct(',')) controlStyle = style(base);
            break;
        case ControlKind::NoText:
            id = word16("control id");
            readRect(4);
            if (acceptPunct(',')) controlStyle = style(base);
            break;
        case ControlKind::Icon:
            readText();
            expectComma();
            id = word16("control id");
            // Position is required and size is optional: an icon at 10, 20 with nothing more keeps
            // width and height 0. If a width is given, a height must follow, and only then may a
            // style come.
            readRect(2);
            if (acceptPunct(',')) {
                rect[2] = coordinate();
                expectComma();
                rect[3] = coordinate();
                if (acceptPunct(',')) controlStyle = style(base);
            }
            break;
        case ControlKind::Control: {
            readText();
            expectComma();
            id = word16("control id");
            expectComma();
            Token cls = m_in.next();
            if (cls.kind != TokenKind::String && cls.kind != TokenKind::Identifier)
                Fail(cls.place, "expected a class name, found " + describe(cls));
            if (cls.text.empty() || cls.text.find('\0') != std::string::npos)
                Fail(cls.place, "a class name may not be empty");
            // A predefined class is found in any letter case and becomes a code. Another name is
            // kept exactly as spelled, in className.
            code = classCode(cls.text);
            if (!code) className = cls.text;
            expectComma();
            // No class defaults are mixed in here: the starting style is just child and visible,
            // since the table has no style for CONTROL.
            controlStyle = style(WS_CHILD | WS_VISIBLE);
            readRect(4);
            break;
        }
        }
        for (std::int16_t v : rect)
            out.u16(static_cast<std::uint16_t>(v));
        out.u16(id);
        out.u32(controlStyle);
        // A predefined class is a single byte from 0x80 to 0x85 with no terminator; a named class
        // is a zero-terminated string.
        if (code)
            out.u8(code);
        else
            out.cstring(className);
        // Zero safely means that there is no id, since resourceName() refuses 0. The 0xFF byte
        // marks a 16-bit id in place of text, as in the dialog's menu field.
        if (textId) {
            out.u8(0xFF);
            out.u16(textId);
        } else {
            out.cstring(text);
        }
        out.u8(0); // no creation data
    }

    // ============================================================ 4. STRINGTABLE
    void stringTable() {
        skipLoadOptions();
        beginBlock();
        while (!endBlock()) {
            SourcePlace place = m_in.peek().place;
            std::uint16_t id = word16("string id");
            // The comma between id and string is optional.
            acceptPunct(',');
            // Read with expectString() and not expectText(): these strings are stored by length,
            // so a zero character inside does no harm.
            std::string text = expectString("a string");
            if (text.size() > kMaxStringLength)
                Fail(place, "string " + std::to_string(id) + " is longer than 255 characters");
            // The map is shared by all STRINGTABLE statements, so an id must be unique in the
            // whole script. Ids are compared as words, which makes -1 and 65535 duplicates.
            if (!m_strings.emplace(id, std::move(text)).second)
                Fail(place, "string " + std::to_string(id) + " is defined twice");
        }
    }

    // Blocks of sixteen strings, each a length byte and its characters.
    void emitStrings() {
        // The set removes repeats and yields the blocks in ascending order, whatever order the
        // script used.
        std::set<unsigned> blocks;
        for (const auto& entry : m_strings)
            blocks.insert((entry.first >> 4) + 1u);
        for (unsigned block : blocks) {
            ByteWriter out;
            for (unsigned i = 0; i < 16; ++i) {
                auto it = m_strings.find(static_cast<std::uint16_t>((block - 1) * 16 + i));
                // An unused slot is written as length 0, because a reader finds slot n by stepping
                // over the n strings before it.
                std::string_view text = it == m_strings.end() ? std::string_view() : it->second;
                out.u8(static_cast<unsigned>(text.size()));
                out.raw(text);
            }
            // The place is empty because a block may gather strings from several statements.
            add(type(kRtString), ResourceId{static_cast<std::uint16_t>(block), {}},
                std::move(out.bytes()), {});
        }
    }

    // ============================================================ 5. ACCELERATORS
    void accelerators(const ResourceId& name, const SourcePlace& place) {
        skipLoadOptions();
        beginBlock();
        struct Entry {
            unsigned flags;
            std::uint16_t key, command;
        };
        std::vector<Entry> entries;
        while (!endBlock()) {
            const Token& first = m_in.peek();
            SourcePlace where = first.place;
            std::string text;
            bool isText = first.kind == TokenKind::String;
            std::int64_t key = 0;
            // A text key is only stored for now: its value depends on VIRTKEY, which comes later
            // in the entry. A numeric key is evaluated at once.
            if (isText)
                text = m_in.next().text;
            else
                key = expression();
            expectComma();
            std::uint16_t command = word16("command id");
            unsigned flags = 0;
            // ASCII has no flag bit of its own; it is remembered just to refuse its combination
            // with VIRTKEY.
            bool ascii = false;
            while (acceptPunct(',')) {
                Token o = m_in.next();
                std::string word = o.kind == TokenKind::Identifier ? upper(o.text) : std::string();
                if (word == "VIRTKEY")
                    flags |= FVIRTKEY;
                else if (word == "ASCII")
                    ascii = true;
                else if (word == "NOINVERT")
                    flags |= FNOINVERT;
                else if (word == "SHIFT")
                    flags |= FSHIFT;
                else if (word == "CONTROL")
                    flags |= FCONTROL;
                else if (word == "ALT")
                    flags |= FALT;
                else
                    Fail(o.place, "expected an accelerator option, found " + describe(o));
            }
            if (ascii && (flags & FVIRTKEY))
                Fail(where, "an accelerator is either ASCII or VIRTKEY");
            if (isText) key = textKey(text, flags & FVIRTKEY, where);
            // Applies to both kinds of key; a one-character text holding a zero byte is caught
            // here as well.
            if (key < 1 || key > 0xFFFF)
                Fail(where, "accelerator key " + std::to_string(key) + " is out of range");
            entries.push_back({flags, static_cast<std::uint16_t>(key), command});
        }
        // Without an entry there would be nothing to carry the FACCEL_END mark that closes the
        // table.
        if (entries.empty()) Fail(place, "ACCELERATORS has no entries");
        ByteWriter out;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Each entry is one flag byte and two words, five bytes with no padding.
            out.u8(entries[i].flags | (i + 1 == entries.size() ? FACCEL_END : 0u));
            out.u16(entries[i].key);
            out.u16(entries[i].command);
        }
        add(type(kRtAccelerator), name, std::move(out.bytes()), place);
    }

    // Turns a quoted key into its number. "^C" and "^c" both give 3, as A counts from 1. A single
    // character gives its own code, so "a" is 97, but with VIRTKEY it is folded to upper case and
    // gives 65.
    static std::int64_t textKey(const std::string& text, bool virtkey, const SourcePlace& where) {
        auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
        // The length test comes first, so a lone "^" is not a prefix and is treated as an ordinary
        // character below.
        if (text.size() == 2 && text[0] == '^') {
            if (virtkey) Fail(where, "a \"^\" key is a control character, not a VIRTKEY");
            if (!letter(text[1])) Fail(where, "\"^\" must be followed by a letter");
            return upper(text.substr(1))[0] - 'A' + 1;
        }
        if (text.size() != 1)
            Fail(where, "an accelerator key is one character or \"^\" and a letter");
        unsigned char c = static_cast<unsigned char>(text[0]);
        if (!virtkey) return c;
        if (!letter(text[0]) && !(c >= '0' && c <= '9'))
            Fail(where, "a VIRTKEY given as text must be a letter or a digit");
        return static_cast<unsigned char>(upper(text)[0]);
    }

    // ============================================================ 6. BITMAP, ICON, CURSOR
    void image(const ResourceId& name, PixmapKind kind, const SourcePlace& place) {
        skipLoadOptions();
        SourcePlace filePlace = m_in.peek().place;
        std::string fileName = expectString("a file name");
        auto file = m_in.findFile(fileName, filePlace);
        if (!file) Fail(filePlace, "cannot open file '" + fileName + "'");
        PixmapResult map = parsePixelMap(file->second, kind);
        // Rebuilds the place from the image file's name and line, so the message points into that
        // file and not at the script statement.
        if (!map.error.empty())
            Fail({std::make_shared<const std::string>(file->first), map.errorLine}, map.error);
        // A bitmap is a single resource. Icons and cursors continue below and make two: the image
        // under a generated id, and a group under the script's name that refers to it.
        if (kind == PixmapKind::Bitmap)
            return add(type(kRtBitmap), name, bitmapResource(map.map), place);

        bool cursor = kind == PixmapKind::Cursor;
        // The 16-bit counter wraps to 0 after handing out 65535, so 0 means the ids are used up.
        // Icons and cursors draw from the same counter.
        if (m_nextImageId == 0) Fail(place, "too many icons and cursors");
        std::uint16_t imageId = m_nextImageId++;
        std::vector<std::uint8_t> imageBytes =
            cursor ? cursorResource(map.map) : iconResource(map.map);
        ByteWriter group;
        // The group header is a zero word, a type word (1 for icons, 2 for cursors) and an entry
        // count, here always 1.
        group.u16(0);
        group.u16(cursor ? 2 : 1);
        group.u16(1);
        if (cursor) {
            group.u16(static_cast<unsigned>(map.map.width));
            // In the Windows cursor format this height covers the colour and mask parts together,
            // so a 32 by 32 cursor is recorded as 32 by 64.
            group.u16(static_cast<unsigned>(map.map.height * 2));
        } else {
            // Icon sizes have one byte each; by the format's convention 0 stands for 256, which is
            // what the mask makes of it.
            group.u8(static_cast<unsigned>(map.map.width & 0xFF));
            group.u8(static_cast<unsigned>(map.map.height & 0xFF));
            // The colour count, in agreement with the 4 bits per pixel below.
            group.u8(16);
            group.u8(0);
        }
        group.u16(1); // planes
        group.u16(4); // bits per pixel
        // The size must be read before imageBytes is moved into add() below, as the moved-from
        // vector no longer holds the image.
        group.u32(static_cast<std::uint32_t>(imageBytes.size()));
        group.u16(imageId);
        add(type(cursor ? kRtCursor : kRtIcon), ResourceId{imageId, {}}, std::move(imageBytes),
            place);
        add(type(cursor ? kRtGroupCursor : kRtGroupIcon), name, std::move(group.bytes()), place);
    }

    // ============================================================ 7. RCDATA and user types
    void userData(ResourceId resourceType, const ResourceId& name, const SourcePlace& place) {
        skipLoadOptions();
        // A string directly after the options is a file name, and the file's bytes become the
        // whole resource. Inside a block, a string is data instead.
        if (m_in.peek().kind == TokenKind::String) {
            SourcePlace filePlace = m_in.peek().place;
            std::string fileName = m_in.next().text;
            auto file = m_in.findFile(fileName, filePlace);
            if (!file) Fail(filePlace, "cannot open file '" + fileName + "'");
            std::vector<std::uint8_t> bytes(file->second.begin(), file->second.end());
            return add(std::move(resourceType), name, std::move(bytes), place);
        }
        ByteWriter out;
        beginBlock();
        while (!endBlock()) {
            if (m_in.peek().kind == TokenKind::String) {
                // Characters go in with neither a length nor a terminator; a script that needs a
                // final zero must write it.
                out.raw(m_in.next().text);
            } else {
                // Read before expression() consumes the token. The first token alone decides the
                // width of the value, four bytes or two.
                bool isLong = m_in.peek().isLong;
                std::int64_t v = expression();
                if (isLong)
                    out.u32(static_cast<std::uint32_t>(v));
                else
                    out.u16(static_cast<unsigned>(v & 0xFFFF));
            }
            // Commas between values are optional, and one before the end of the block is accepted.
            acceptPunct(',');
        }
        add(std::move(resourceType), name, std::move(out.bytes()), place);
    }

    Preprocessor& m_in;
    std::vector<CompiledResource> m_out;
    // Strings from the whole script by id, held until emitStrings() cuts them into blocks.
    std::map<std::uint16_t, std::string> m_strings;
    std::uint16_t m_nextImageId = 1;
};

// Shared by both entry points, which differ only in how open feeds the script to the preprocessor.
// Compile errors are turned into result.error here; other exceptions pass through to the caller.
CompileResult compile(const std::function<void(Preprocessor&)>& open,
                      const CompileOptions& options) {
    CompileResult result;
    Preprocessor pp(options.readFile ? options.readFile : FileReader(ReadHostFile),
                    options.includeDirs);
    try {
        // Must come before open(), so that the caller's definitions are in force from the first
        // line of the script.
        for (const auto& [name, value] : options.defines)
            pp.define(name, value);
        open(pp);
        result.resources = ScriptParser(pp).run();
    } catch (const CompileError& e) {
        result.error = e.text();
        // A failed compile hands back no partial list of resources.
        result.resources.clear();
    }
    // Filled in after a failure too, so the caller also learns which files a broken script had
    // drawn in.
    result.dependencies = pp.files();
    return result;
}

} // namespace

// ============================================================ 8. entry points
std::optional<std::string> ReadHostFile(const std::string& path) {
    constexpr std::size_t kMaxFile = 16 << 20;
    // Asking for one byte over the 16 MiB limit tells a file of exactly that size from a longer
    // one. A file that is too large gives the same empty result as one that cannot be read.
    std::optional<std::string> text = w16::host::readRegularFile(path, kMaxFile + 1);
    if (!text || text->size() > kMaxFile) return std::nullopt;
    return text;
}

CompileResult compileScript(const std::string& path, const CompileOptions& options) {
    return compile(
        [&](Preprocessor& pp) {
            pp.open(path, {std::make_shared<const std::string>(path), 0});
        },
        options);
}

CompileResult compileScriptText(const std::string& name, std::string text,
                                const CompileOptions& options) {
    // The text is moved out of the captured parameter, which works because compile() calls open
    // just once.
    return compile([&](Preprocessor& pp) { pp.openText(name, std::move(text)); }, options);
}

} // namespace w16::rc
