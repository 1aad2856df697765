// Control benchmarks, each against an anchor measured in the same run:
//  - typing one character in the middle of a 32,000-character, 800-line multi-line edit
//    until its repaint is done, and Select All + Delete, against one memmove of the text;
//  - a dialog of 20 controls made and shown (WM_INITDIALOG done, first paint finished),
//    against making and painting one plain pop-up window of the same size.
#include <w16testing/harness.h>

#include <w16/controls.h>
#include <w16/dialogs.h>
#include <w16/gdi.h>
#include <w16/user.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed time in microseconds, with fractions: 1.5 ms gives 1500.0.
double since(Clock::time_point a) {
    return std::chrono::duration<double, std::micro>(Clock::now() - a).count();
}

// Takes a copy, so sorting leaves the caller's samples in order. The sample counts used here are
// odd, so the result is a measured value: with 501 samples it is index 250, with 250 on either
// side. The list must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Leaves everything to the default handling, which makes this window the cheapest one to compare
// with.
LRESULT plainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}

void registerPlain() {
    WNDCLASS wc{};
    wc.lpfnWndProc = plainProc;
    // A system colour plus one stands for a brush of that colour in a window class, so there is no
    // brush to create or free.
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "BenchPlain";
    RegisterClass(&wc);
}

std::string document() {
    std::string text;
    for (int i = 0; i < 800; ++i) {
        std::string line = "Line " + std::to_string(i) + " of the document, padded";
        // Pads each line with dots to 38 characters; with the line break that makes 40, and 800
        // lines make the 32,000. The caret position in BM_EditTypeInTheMiddle relies on this fixed
        // width.
        line.resize(38, '.');
        text += line + "\r\n";
    }
    return text; // 32,000 characters
}

// Shifts n bytes up by one, as inserting a character at the front of a flat buffer would; the
// extra byte in the buffer makes room for that. The result is the median of 2001 runs in
// microseconds.
double memmoveAnchor(std::size_t n) {
    std::vector<char> buf(n + 1, 'a');
    std::vector<double> t;
    for (int i = 0; i < 2001; ++i) {
        auto a = Clock::now();
        std::memmove(buf.data() + 1, buf.data(), n);
        // Makes the buffer count as used, so the compiler cannot remove the move being timed.
        benchmark::DoNotOptimize(buf.data());
        t.push_back(since(a));
    }
    return median(t);
}

HWND editor(HWND parent, const std::string& text) {
    HWND e = CreateWindow("EDIT", "",
                          WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL |
                              ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
                          0, 0, 780, 560, parent, static_cast<HMENU>(1), 0, nullptr);
    // Leaves room for the 32,000 characters and those typed later, and is set before the text goes
    // in.
    SendMessage(e, EM_LIMITTEXT, 60000, 0);
    SetWindowText(e, text.c_str());
    SetFocus(e);
    return e;
}

// Each round types one character and then deletes it, so every sample starts from the same text
// and caret position. The two halves are timed separately.
void BM_EditTypeInTheMiddle(benchmark::State& state) {
    w16testing::Harness h;
    registerPlain();
    HWND frame = CreateWindow("BenchPlain", "Editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                              600, 0, 0, 0, nullptr);
    std::string text = document();
    HWND e = editor(frame, text);
    h.runUntilIdle();
    int middle = 400 * 40 + 20;
    // In the 16-bit form of this message both ends of the selection travel in lParam; equal ends
    // only place the caret.
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(middle, middle));
    // Finishes the scrolling and painting caused by the setup, so the first sample does not
    // include it.
    h.runUntilIdle();
    std::vector<double> type, back;
    for (auto _ : state) {
        for (int i = 0; i < 501; ++i) {
            auto a = Clock::now();
            SendMessage(e, WM_CHAR, 'x', 0);
            // Paints at once instead of waiting for the message loop, which puts the repaint
            // inside the timed part.
            UpdateWindow(e);
            type.push_back(since(a));
            a = Clock::now();
            SendMessage(e, WM_CHAR, '\b', 0);
            UpdateWindow(e);
            back.push_back(since(a));
        }
    }
    double anchor = memmoveAnchor(text.size());
    state.counters["type_to_repaint_us"] = median(type);
    state.counters["backspace_us"] = median(back);
    state.counters["memmove_us"] = anchor;
    state.counters["ratio"] = median(type) / anchor;
}

void BM_EditSelectAllDelete(benchmark::State& state) {
    w16testing::Harness h;
    registerPlain();
    HWND frame = CreateWindow("BenchPlain", "Editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                              600, 0, 0, 0, nullptr);
    std::string text = document();
    HWND e = editor(frame, text);
    h.runUntilIdle();
    std::vector<double> t;
    for (auto _ : state) {
        for (int i = 0; i < 51; ++i) {
            // Each round needs the full text back; refilling and repainting it happen before the
            // clock starts.
            SetWindowText(e, text.c_str());
            h.runUntilIdle();
            auto a = Clock::now();
            // 32767 is the largest signed 16-bit position and lies beyond the 32,000 characters,
            // so the whole text is selected.
            SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 32767));
            SendMessage(e, WM_KEYDOWN, VK_DELETE, 0);
            UpdateWindow(e);
            t.push_back(since(a));
        }
    }
    double anchor = memmoveAnchor(text.size());
    state.counters["select_all_delete_us"] = median(t);
    state.counters["memmove_us"] = anchor;
    state.counters["ratio"] = median(t) / anchor;
}

// A template of 20 controls of every kind, in the compiled layout.
std::vector<BYTE> twentyControls() {
    std::vector<BYTE> b;
    // These helpers append values in little-endian order whatever the host's own order: u16(300)
    // adds 0x2C and then 0x01. Strings end with a zero byte.
    auto u8 = [&](int v) { b.push_back(static_cast<BYTE>(v)); };
    auto u16 = [&](int v) { u8(v & 0xFF), u8((v >> 8) & 0xFF); };
    auto u32 = [&](DWORD v) { u16(static_cast<int>(v & 0xFFFF)), u16(static_cast<int>(v >> 16)); };
    auto str = [&](const char* s) {
        while (*s)
            u8(*s++);
        u8(0);
    };
    u32(WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE);
    // The number of controls, which has to match the loop that writes them below.
    u8(20);
    u16(10), u16(10), u16(300), u16(200);
    // A zero byte for no menu, then an empty class name for the standard dialog class, then the
    // caption.
    u8(0);
    str("");
    str("Twenty controls");
    // Point size and typeface are part of the template only because DS_SETFONT is set in the
    // style.
    u16(8);
    str("MS Sans Serif");
    struct Item {
        BYTE cls;
        DWORD style;
        const char* text;
    };
    const Item kinds[] = {{0x82, SS_LEFT, "&Label:"},
                          {0x81, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, "text"},
                          {0x80, BS_AUTOCHECKBOX | WS_TABSTOP, "&Check"},
                          {0x80, BS_AUTORADIOBUTTON | WS_TABSTOP, "&Radio"},
                          {0x83, WS_BORDER | WS_VSCROLL | LBS_NOTIFY | WS_TABSTOP, ""},
                          {0x85, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, ""},
                          {0x84, SBS_HORZ, ""},
                          {0x80, BS_GROUPBOX, "Group"},
                          {0x80, BS_PUSHBUTTON | WS_TABSTOP, "&Push"},
                          {0x80, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK"}};
    // Goes through the ten kinds twice, in two columns. For i = 13 it takes kinds[3], the radio
    // button, at x = 8 + 150 = 158 and y = 6 + 6 * 19 = 120, with ID 113.
    for (int i = 0; i < 20; ++i) {
        const Item& k = kinds[i % 10];
        u16(8 + (i % 2) * 150), u16(6 + (i / 2) * 19), u16(140),
            u16(k.cls == 0x83 || k.cls == 0x85 ? 40 : 14);
        u16(100 + i);
        u32(k.style | WS_CHILD | WS_VISIBLE);
        u8(k.cls);
        str(k.text);
        // Each control ends with a count of extra creation bytes, none here.
        u8(0);
    }
    return b;
}

// Returning TRUE for WM_INITDIALOG lets the dialog manager set the initial focus; other messages
// get its default handling.
BOOL benchDialogProc(HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG;
}

// Dialog and plain window are made alternately in each round, so a change in the machine's load
// affects both sets of samples alike.
void BM_DialogOfTwentyControls(benchmark::State& state) {
    w16testing::Harness h;
    registerPlain();
    HWND owner = CreateWindow("BenchPlain", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                              600, 0, 0, 0, nullptr);
    h.runUntilIdle();
    std::vector<BYTE> tmpl = twentyControls();
    std::vector<double> dialog, plain;
    for (auto _ : state) {
        for (int i = 0; i < 101; ++i) {
            auto a = Clock::now();
            HWND d = CreateDialogIndirectSized(0, tmpl.data(), static_cast<DWORD>(tmpl.size()),
                                               owner, benchDialogProc, 0);
            // Runs the queued messages, including the first paint, before the time is taken.
            h.runUntilIdle();
            dialog.push_back(since(a));
            // Read before the dialog is destroyed, because the plain window copies its position
            // and size.
            RECT r;
            GetWindowRect(d, &r);
            DestroyWindow(d);
            // Clears up after the destroyed window outside the timed parts, so that work is not
            // charged to the next sample.
            h.runUntilIdle();
            a = Clock::now();
            HWND p = CreateWindow("BenchPlain", "Plain", WS_POPUP | WS_CAPTION | WS_VISIBLE, r.left,
                                  r.top, r.right - r.left, r.bottom - r.top, owner, 0, 0, nullptr);
            h.runUntilIdle();
            plain.push_back(since(a));
            DestroyWindow(p);
            h.runUntilIdle();
        }
    }
    state.counters["dialog_shown_us"] = median(dialog);
    state.counters["plain_popup_us"] = median(plain);
    state.counters["ratio"] = median(dialog) / median(plain);
}

} // namespace

// One iteration is enough, as each benchmark collects its own samples inside the loop. The
// counters hold the results; the time the library reports covers all rounds together, including
// their untimed steps.
BENCHMARK(BM_EditTypeInTheMiddle)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditSelectAllDelete)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogOfTwentyControls)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
