/*
 * Prints the shown topic by laying it out afresh at the printer's resolution and drawing it sheet
 * by sheet. printTopic obtains the printer's device context from the dialog and hands it to
 * printPages, which uses fonts and layouts of its own. The view's fonts, layout and scroll
 * position are therefore left alone.
 */
#include "services/help/viewer/topic_print.h"

#include "services/help/viewer/topic_view.h"

#include <w16/commdlg.h>
#include <w16/gdi.h>
#include <w16/menus.h>
#include <w16/print.h>

#include <algorithm>

namespace w16::help {

namespace {

// The runs of a layout that fall on one sheet, moved up to its top.
TopicLayout slice(const TopicLayout& l, int top, int bottom, int lineHeight) {
    TopicLayout out;
    for (const Run& r : l.runs)
        if (r.y >= top && r.y + lineHeight <= bottom) {
            Run moved = r;
            moved.y -= top;
            out.runs.push_back(moved);
        }
    return out;
}

bool printPages(HDC hdc, ViewerState& s) {
    int pageWidth = GetDeviceCaps(hdc, HORZRES);
    int pageHeight = GetDeviceCaps(hdc, VERTRES);
    int dpi = std::max(1, GetDeviceCaps(hdc, LOGPIXELSY));
    // Sizes follow from the dots per inch: at 300 dpi the margin is 225 dots, three quarters of an
    // inch. The 10 point text and 13 point title become heights of 41 and 54 dots, negative to ask
    // for character height and not cell height.
    int margin = dpi * 3 / 4;
    PageFonts fonts = createPageFonts(-(dpi * 10 / 72), -(dpi * 13 / 72));
    TopicLayout title, body;
    int bodyTop = 0, contentHeight = 0, lineHeight = 1;
    layOutPage(hdc, fonts, s.shown, pageWidth - 2 * margin, title, body, bodyTop, contentHeight,
               lineHeight);
    DOCINFO info{};
    info.cbSize = sizeof info;
    // DOCINFO only points to the name, so the string must stay alive across StartDoc.
    std::string name = "Help - " + s.shown.title;
    info.lpszDocName = name.c_str();
    bool ok = StartDoc(hdc, &info) > 0;
    int usable = std::max(lineHeight, pageHeight - 2 * margin);
    // The first sheet carries the title; the body follows it and runs on over later sheets.
    int firstBody = std::max(lineHeight, usable - bodyTop);
    // The test for sheet 0 lets a topic without body text still print its title. Any failed
    // printer call clears ok and ends the loop.
    for (int top = 0, sheet = 0; ok && (sheet == 0 || top < body.height); ++sheet) {
        int room = sheet == 0 ? firstBody : usable;
        ok = StartPage(hdc) > 0;
        TopicLayout part = slice(body, top, top + room, lineHeight);
        if (ok) {
            if (sheet == 0)
                drawPage(hdc, fonts, title, part, bodyTop, margin, margin, lineHeight);
            else
                drawPage(hdc, fonts, TopicLayout{}, part, 0, margin, margin, lineHeight);
            ok = EndPage(hdc) > 0;
        }
        top += room;
        if (sheet > 1000) break; // a sheet cannot hold a single line: give up rather than loop
    }
    // A failed job is aborted, not ended, and the comma expression keeps the result false. The
    // fonts are deleted on both paths.
    ok = ok ? EndDoc(hdc) > 0 : (AbortDoc(hdc), false);
    deletePageFonts(fonts);
    return ok;
}

} // namespace

bool printTopic(ViewerState& s) {
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = s.frame;
    // PD_RETURNDC makes the dialog create the device context, which then has to be deleted here
    // whether or not printing succeeds.
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
    pd.nCopies = 1;
    if (!PrintDlg(&pd) || !pd.hDC) return false;
    bool ok = printPages(pd.hDC, s);
    DeleteDC(pd.hDC);
    if (!ok)
        MessageBox(s.frame, "The topic could not be printed.", "Help", MB_OK | MB_ICONEXCLAMATION);
    return ok;
}

} // namespace w16::help
