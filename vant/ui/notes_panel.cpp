// The notes and factoid panel: painted by the main window into the area the bars leave.
#include "main_frame.h"
#include "rate_program.h"

#include "data/factoids.h"
#include "data/notes.h"
#include "res/resource.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// OnPaint picks one by the factoid number modulo 5: number 7 takes entry 2, the blue.
constexpr COLORREF kFactoidColours[5] = {RGB(100, 100, 0), RGB(100, 0, 0), RGB(0, 0, 250),
                                         RGB(100, 0, 100), RGB(0, 100, 100)};
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The headings are padded so that their background makes a coloured bar.
std::string NotesHeading() {
    std::string text = "  Special Notes";
    text.resize(78, ' ');
    return text;
}

std::string FactoidHeading() {
    std::string text = "Postal Factoid";
    text.resize(70, '-');
    return text;
}

void Draw(HDC hdc, int x, int y, std::string_view text) {
    ::TextOut(hdc, x, y, text.data(), static_cast<int>(text.size()));
}

} // namespace

void CMainFrame::RefreshNotes() {
    CRateProgram& prog = RateProgram();
    prog.m_pNoteSet = &CurrentNoteSet(prog.m_data, m_whrTyp, m_clsTyp, prog.m_itemKind);
    if (prog.m_factoidFg == 1) {
        // Each refresh moves on to the next factoid, while a repaint alone stays on the current
        // one.
        ++prog.m_factoid;
        char number[8];
        // Shown as a signed 16-bit number, so 65535 appears as -1. The longest text, -32768, fits
        // the buffer with its terminator.
        std::snprintf(number, sizeof number, "%d", int(short(prog.m_factoid)));
        if (m_bStatusBarCreated) m_wndStatusBar.SetPaneText(1, number, FALSE);
    }
    Invalidate(TRUE);
}

void CMainFrame::GetPanelOrigin(int& x, int& y) {
    CRect client, status, statusWindow;
    GetClientRect(&client);
    m_wndStatusBar.GetClientRect(&status);
    m_wndStatusBar.GetWindowRect(&statusWindow);
    // The status bar's width is taken as the panel's: with a client area 600 wide and a status bar
    // of 480, the panel starts at 120.
    x = client.right - status.right;
    y = statusWindow.Height() + 6;
}

void CMainFrame::OnPaint() {
    // Constructed before the early returns, because it validates the area; otherwise Windows would
    // keep sending WM_PAINT.
    CPaintDC dc(this);
    CRateProgram& prog = RateProgram();
    TEXTMETRIC tm{};
    ::GetTextMetrics(dc, &tm);
    // The line spacing is a tenth more than the font height, rounded down: 16 gives 17.
    const int h = static_cast<int>(tm.tmHeight * 1.1);
    const int w = tm.tmMaxCharWidth;
    int x = 0, y = 0;
    GetPanelOrigin(x, y);
    if (!prog.m_pNoteSet || !m_bStatusBarCreated) return;
    x += w;
    if (prog.m_bZoneBarShown) {
        CRect status;
        m_wndStatusBar.GetClientRect(&status);
        y += status.Height();
    }
    ::SetBkMode(dc, OPAQUE);
    y += h;
    dc.SetTextColor(kWhite);
    dc.SetBkColor(RGB(255, 0, 0));
    Draw(dc, x, y, NotesHeading());
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkColor(kWhite);
    const CNoteSet& notes = *prog.m_pNoteSet;
    // The first empty line ends the notes, so a set cannot contain a blank line in its middle.
    for (int i = 0; i < CNoteSet::kMaxLines && !notes.m_lines[i].empty(); ++i) {
        y += h;
        Draw(dc, x, y, notes.m_lines[i]);
    }
    if (prog.m_factoidFg != 1) return;
    y += 2 * h;
    if (HICON icon = AfxGetApp()->LoadIcon(IDR_MAINFRAME)) ::DrawIcon(dc, x, y, icon);
    dc.SetTextColor(RGB(0, 100, 0));
    y += h;
    dc.SetBkColor(RGB(255, 255, 128));
    Draw(dc, x + 33, y, FactoidHeading());
    dc.SetBkColor(kWhite);
    short index = static_cast<short>(prog.m_factoid);
    const CFactoid* factoid = CurrentFactoid(prog.m_data, index);
    // The index is stored back after the call, so the colour below goes with the stored number.
    // Being unsigned, it gives a remainder from 0 to 4.
    prog.m_factoid = static_cast<WORD>(index);
    if (!factoid) return;
    dc.SetTextColor(kFactoidColours[prog.m_factoid % 5]);
    for (const CFactoidLine& line : factoid->m_line) {
        if (line.empty()) break;
        y += h;
        Draw(dc, x, y, line.view());
    }
}

void CMainFrame::OnSize(UINT nType, int cx, int cy) {
    CFrameWnd::OnSize(nType, cx, cy);
    // The weight bar may have changed its place or size, and the palette is positioned from it.
    PlacePalette();
    // The panel's layout depends on the window's size.
    Invalidate(TRUE);
}
