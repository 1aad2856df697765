// Dialog templates built in memory in the compiled resource layout, and a fixture that
// runs a modeless dialog's messages through IsDialogMessage.
#pragma once

#include <w16testing/harness.h>

#include <w16/controls.h>
#include <w16/dialogs.h>
#include <w16/gdi.h>
#include <w16/kernel.h>
#include <w16/user.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace dlgtest {

// Control class bytes of the template layout.
constexpr BYTE kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kScrollBar = 0x84,
               kComboBox = 0x85;

// The constructor writes the header, and each item() call appends one record and raises the count
// in that header, so the bytes form a complete template after any call. Fields are packed with no
// padding between them.
class TemplateBuilder {
  public:
    TemplateBuilder(DWORD style, int x, int y, int cx, int cy, const char* caption, int points = 0,
                    const char* face = nullptr) {
        // The flag has to be set before the style is written, because it tells the reader that a
        // point size and face name follow the caption. Without a face, points is ignored.
        if (face) style |= DS_SETFONT;
        u32(style);
        // An index is kept, not a pointer, because later push_backs may move the buffer. It is 4
        // here, just after the four style bytes.
        m_countAt = m_bytes.size();
        u8(0);
        u16(x), u16(y), u16(cx), u16(cy);
        u8(0);   // no menu
        str(""); // the dialog class
        str(caption);
        if (face) {
            u16(static_cast<WORD>(points));
            str(face);
        }
    }
    TemplateBuilder& item(BYTE cls, const char* text, WORD id, DWORD style, int x, int y, int cx,
                          int cy) {
        u16(x), u16(y), u16(cx), u16(cy), u16(id);
        u32(style | WS_CHILD | WS_VISIBLE);
        // A predefined class is this single byte in place of a zero-terminated class name.
        u8(cls);
        str(text);
        // Zero bytes of creation data follow the item.
        u8(0);
        // The count is one byte, so a 256th item would wrap it to 0.
        ++m_bytes[m_countAt];
        return *this;
    }
    const std::vector<BYTE>& bytes() const { return m_bytes; }
    // Returns a movable block holding its own copy of the template, unlocked again; the caller has
    // to free it.
    HGLOBAL block() const {
        HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(m_bytes.size()));
        std::memcpy(GlobalLock(g), m_bytes.data(), m_bytes.size());
        GlobalUnlock(g);
        return g;
    }
    HWND create(HWND owner, DLGPROC proc, LPARAM param = 0) const {
        return CreateDialogIndirectSized(0, m_bytes.data(), static_cast<DWORD>(m_bytes.size()),
                                         owner, proc, param);
    }

  private:
    void u8(BYTE v) { m_bytes.push_back(v); }
    // Low byte first: 320 is 0x0140 and is stored as 40 01. A negative coordinate keeps its low 16
    // bits, so -1 becomes FF FF.
    void u16(int v) {
        u8(static_cast<BYTE>(v & 0xFF));
        u8(static_cast<BYTE>((v >> 8) & 0xFF));
    }
    void u32(DWORD v) {
        u16(static_cast<int>(v & 0xFFFF));
        u16(static_cast<int>(v >> 16));
    }
    void str(const char* s) {
        for (; *s; ++s)
            u8(static_cast<BYTE>(*s));
        u8(0);
    }
    std::vector<BYTE> m_bytes;
    std::size_t m_countAt = 0;
};

struct DialogLog {
    std::vector<std::pair<WORD, WORD>> commands; // id, code
    int initCount = 0;
    WPARAM initFocus = 0;
    LPARAM initParam = 0;
    BOOL initAnswer = TRUE;
    HBRUSH grey = 0;
    unsigned greyKinds = ~0u; // bit per CTLCOLOR_ kind that gets the grey brush
    int enterIdle = 0;
    bool endOnOk = true;
    std::function<void()> onIdle; // run when the owner hears WM_ENTERIDLE
};

// A static inside an inline function is one object for the whole program, so the dialog procedure,
// the owner procedure and the tests share it.
inline DialogLog& dlog() {
    static DialogLog log;
    return log;
}

inline BOOL testDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    DialogLog& log = dlog();
    switch (msg) {
    case WM_INITDIALOG:
        ++log.initCount;
        log.initFocus = wParam;
        log.initParam = lParam;
        return log.initAnswer;
    case WM_COMMAND:
        // The 16-bit message packing: wParam is the control id and the high word of lParam is the
        // notification code.
        log.commands.push_back({wParam, HIWORD(lParam)});
        if (log.endOnOk && (wParam == IDOK || wParam == IDCANCEL))
            EndDialog(dlg, wParam == IDOK ? 42 : 7);
        return TRUE;
    case WM_CTLCOLOR:
        // The kind in the high word picks the bit: CTLCOLOR_STATIC is 6, so it tests 0x40. A
        // cleared bit leaves that kind with its default colours.
        if (log.grey && (log.greyKinds & (1u << HIWORD(lParam)))) {
            SetBkColor(static_cast<HDC>(wParam), RGB(192, 192, 192));
            return static_cast<BOOL>(log.grey);
        }
        return FALSE;
    }
    return FALSE;
}

class DialogTest : public ::testing::Test {
  protected:
    DialogTest() {
        dlog() = DialogLog{};
        WNDCLASS wc{};
        wc.lpfnWndProc = ownerProc;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
        wc.lpszClassName = "DlgOwner";
        RegisterClass(&wc);
        owner = CreateWindow("DlgOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                             0, 0, 0, nullptr);
        // Handles the messages from creating the owner, so a test starts with an idle queue.
        h.runUntilIdle();
    }
    ~DialogTest() override {
        // The fixture deletes the brush a test put in the log, so tests must not delete it
        // themselves. The handle has to be read before the log is reset, and h is still alive in
        // this body.
        if (dlog().grey) DeleteObject(dlog().grey);
        dlog() = DialogLog{};
    }
    static LRESULT ownerProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
        if (msg == WM_ENTERIDLE) {
            ++dlog().enterIdle;
            if (dlog().onIdle) dlog().onIdle();
        }
        return DefWindowProc(hwnd, msg, w, l);
    }
    // Runs what is queued through the dialog's keyboard interface.
    void pump(HWND dlg) {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) break;
            // The dialog gets first refusal. A message it handles must not be dispatched again, or
            // a key would act twice.
            if (!IsDialogMessage(dlg, &m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        }
        h.runUntilIdle();
    }
    void key(HWND dlg, WORD vk, unsigned mods = 0) {
        h.queueKey(vk, mods);
        pump(dlg);
    }
    static int idOf(HWND c) { return GetDlgCtrlID(c); }
    static RECT placeIn(HWND dlg, HWND c) {
        RECT r;
        GetWindowRect(c, &r);
        // Window rectangles are in screen coordinates; both corners are mapped into the dialog's
        // client area, where template positions are measured.
        POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
        MapWindowPoints(0, dlg, p, 2);
        return {p[0].x, p[0].y, p[1].x, p[1].y};
    }

    w16testing::Harness h;
    HWND owner = 0;
};

} // namespace dlgtest
