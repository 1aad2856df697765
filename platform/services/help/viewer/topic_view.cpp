/*
 * Lays out, draws and scrolls the shown topic and turns clicks on links into navigation. A new
 * topic or a new window size leads to relayout, which stores the wrapped runs and their measures
 * in ViewerState; painting and hit testing then read only those. Scroll bar and keys end in
 * scrollTo, the one place that moves the content between layouts. layOutPage and drawPage take the
 * device context and fonts as arguments so that printing can use them, and both need the same
 * fonts to agree.
 */
#include "services/help/viewer/topic_view.h"

#include "services/help/viewer/help_viewer.h"

#include <w16/controls.h>
#include <w16/gdi.h>
#include <w16/styles.h>
#include <w16/vkeys.h>

#include <algorithm>

namespace w16::help {

namespace {

// Measures in whatever font is selected into hdc. Empty text, or a failed measurement, counts as
// width 0.
int textWidth(HDC hdc, std::string_view text) {
    SIZE size{};
    if (text.empty() || !GetTextExtentPoint(hdc, text.data(), static_cast<int>(text.size()), &size))
        return 0;
    return size.cx;
}

// The spacing between lines includes the font's external leading. It is at least 1, so code that
// advances by lines never advances by nothing.
int fontHeight(HDC hdc) {
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    return std::max<int>(1, tm.tmHeight + tm.tmExternalLeading);
}

int viewHeight(HWND view) {
    RECT rc;
    GetClientRect(view, &rc);
    return rc.bottom;
}

// Content of 900 pixels in a view of 400 can scroll by 500. Content that fits gives 0.
int maxScroll(const ViewerState& s) {
    return std::max(0, s.contentHeight - viewHeight(s.view));
}

// Callers may pass positions beyond either end, as they are clamped here. An unchanged position
// returns early and so causes no repaint at the ends.
void scrollTo(ViewerState& s, int pos) {
    pos = std::clamp(pos, 0, maxScroll(s));
    if (pos == s.scroll) return;
    s.scroll = pos;
    SetScrollPos(s.view, SB_VERT, pos, TRUE);
    InvalidateRect(s.view, nullptr, TRUE);
}

// A different width wraps the text differently and changes its height, so the old scroll position
// can only be clamped after the layout is done.
void relayout(ViewerState& s) {
    RECT rc;
    GetClientRect(s.view, &rc);
    HDC hdc = GetDC(s.view);
    layOutPage(hdc, s.fonts, s.shown, rc.right - 2 * kMargin, s.title, s.body, s.bodyTop,
               s.contentHeight, s.lineHeight);
    ReleaseDC(s.view, hdc);
    s.scroll = std::clamp(s.scroll, 0, maxScroll(s));
    // Windows hides a scroll bar whose minimum and maximum are equal, which would widen the text
    // area just laid out. The range is kept at 1 or more and the bar is disabled instead.
    SetScrollRange(s.view, SB_VERT, 0, std::max(1, maxScroll(s)), FALSE);
    SetScrollPos(s.view, SB_VERT, s.scroll, TRUE);
    EnableScrollBar(s.view, SB_VERT, maxScroll(s) > 0 ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}

void paint(ViewerState& s) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(s.view, &ps);
    // The negative origin moves the content up: with scroll at 120, something at content y 150 is
    // drawn at view y 30.
    drawPage(hdc, s.fonts, s.title, s.body, s.bodyTop, kMargin, -s.scroll, s.lineHeight);
    EndPaint(s.view, &ps);
}

void onScroll(ViewerState& s, WORD code, int thumb) {
    // A page is the view's height less one line, so the last line read stays visible: 400 pixels
    // with 16 pixel lines move by 384. A very low view still moves by a full line.
    int page = std::max(s.lineHeight, viewHeight(s.view) - s.lineHeight);
    switch (code) {
    case SB_LINEUP:
        scrollTo(s, s.scroll - s.lineHeight);
        break;
    case SB_LINEDOWN:
        scrollTo(s, s.scroll + s.lineHeight);
        break;
    case SB_PAGEUP:
        scrollTo(s, s.scroll - page);
        break;
    case SB_PAGEDOWN:
        scrollTo(s, s.scroll + page);
        break;
    case SB_TOP:
        scrollTo(s, 0);
        break;
    case SB_BOTTOM:
        scrollTo(s, maxScroll(s));
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        scrollTo(s, thumb);
        break;
    default:
        break;
    }
}

// Keys are translated into scroll bar codes so that both share the same steps and limits. False
// leaves the key to the default window procedure.
bool onKey(ViewerState& s, WPARAM vk) {
    switch (vk) {
    case VK_UP:
        onScroll(s, SB_LINEUP, 0);
        return true;
    case VK_DOWN:
        onScroll(s, SB_LINEDOWN, 0);
        return true;
    case VK_PRIOR:
        onScroll(s, SB_PAGEUP, 0);
        return true;
    case VK_NEXT:
        onScroll(s, SB_PAGEDOWN, 0);
        return true;
    case VK_HOME:
        onScroll(s, SB_TOP, 0);
        return true;
    case VK_END:
        onScroll(s, SB_BOTTOM, 0);
        return true;
    case VK_BACK:
        // Going back is left to the frame's command handler, which also updates the caption and
        // the Back button.
        SendMessage(s.frame, WM_COMMAND, IDB_BACK, 0);
        return true;
    default:
        return false;
    }
}

// Undoes the offsets used in drawing to get a position within the body. With scroll at 60 and the
// body at 50, a click at y = 100 is looked up at 110.
std::optional<Context> linkUnder(const ViewerState& s, int x, int y) {
    return s.body.linkAt(x - kMargin, y + s.scroll - s.bodyTop, s.lineHeight);
}

LRESULT CALLBACK viewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ViewerState& s = viewer();
    switch (msg) {
    case WM_PAINT:
        paint(s);
        return 0;
    case WM_SIZE:
        // While CreateWindow runs, s.view is not yet assigned, and laying out would work on the
        // wrong window. The first layout comes from the frame's own sizing afterwards.
        if (s.view == hwnd) relayout(s);
        return 0;
    case WM_VSCROLL:
        onScroll(s, static_cast<WORD>(wParam), static_cast<short>(LOWORD(lParam)));
        return 0;
    case WM_KEYDOWN:
        if (onKey(s, wParam)) return 0;
        break;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        // The casts to short keep the sign, since mouse coordinates are signed 16-bit values.
        if (auto link = linkUnder(s, static_cast<short>(LOWORD(lParam)),
                                  static_cast<short>(HIWORD(lParam)))) {
            // A link stores only a context number, so whether it belongs to the built-in help is
            // taken from the page it was clicked on.
            goToPage(s, Page{Page::Kind::Topic, s.nav.current().ownHelp, *link});
        }
        return 0;
    case WM_DESTROY:
        deletePageFonts(s.fonts);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

// The link font differs from the text font only in its underline. That lets the layout measure all
// body text in the text font and still place the links correctly. The caller owns the fonts and
// frees them with deletePageFonts.
PageFonts createPageFonts(int textHeight, int titleHeight) {
    PageFonts f;
    f.text = CreateFont(textHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                        VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    f.link = CreateFont(textHeight, 0, 0, 0, FW_NORMAL, 0, 1, 0, ANSI_CHARSET, 0, 0, 0,
                        VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    f.title = CreateFont(titleHeight, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                         VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    return f;
}

// Handles are zeroed after deletion, so calling this again on the same fonts does nothing.
void deletePageFonts(PageFonts& fonts) {
    for (HFONT* f : {&fonts.title, &fonts.text, &fonts.link})
        if (*f) DeleteObject(*f), *f = 0;
}

// Title and body are each measured with their own font selected, so the order of selecting and
// laying out matters. The caller's font is put back at the end.
void layOutPage(HDC hdc, const PageFonts& fonts, const Topic& topic, int width, TopicLayout& title,
                TopicLayout& body, int& bodyTop, int& contentHeight, int& lineHeight) {
    auto measure = [hdc](std::string_view t) { return textWidth(hdc, t); };
    HGDIOBJ old = SelectObject(hdc, fonts.title);
    int titleLine = fontHeight(hdc);
    title = layOutParagraphs({Paragraph{{Span{topic.title, std::nullopt}}}}, width, titleLine, 0,
                             measure);
    SelectObject(hdc, fonts.text);
    lineHeight = fontHeight(hdc);
    body = layOutParagraphs(topic.paragraphs, width, lineHeight, lineHeight / 2, measure);
    SelectObject(hdc, old);
    // With a title 20 high and lines of 16, the body starts at 5 + 20 + 16 = 41. A body of 200
    // then makes the content 251 high, bottom margin included.
    bodyTop = kMargin / 2 + title.height + lineHeight;
    contentHeight = bodyTop + body.height + kMargin;
}

void drawPage(HDC hdc, const PageFonts& fonts, const TopicLayout& title, const TopicLayout& body,
              int bodyTop, int originX, int originY, int lineHeight) {
    SetBkMode(hdc, TRANSPARENT);
    HGDIOBJ old = SelectObject(hdc, fonts.title);
    SetTextColor(hdc, RGB(0, 0, 0));
    for (const Run& r : title.runs)
        TextOut(hdc, originX + r.x, originY + kMargin / 2 + r.y, r.text.c_str(),
                static_cast<int>(r.text.size()));
    // A rule under the title, as the help window's title area has.
    int ruleY = originY + kMargin / 2 + title.height + lineHeight / 2;
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
    MoveTo(hdc, originX, ruleY);
    LineTo(hdc, originX + 2000, ruleY);
    SelectObject(hdc, oldPen);
    for (const Run& r : body.runs) {
        SelectObject(hdc, r.link ? fonts.link : fonts.text);
        SetTextColor(hdc, r.link ? kLinkColour : RGB(0, 0, 0));
        TextOut(hdc, originX + r.x, originY + bodyTop + r.y, r.text.c_str(),
                static_cast<int>(r.text.size()));
    }
    // Restoring the earlier font matters because a font must not be deleted while it is selected
    // into a device context.
    SelectObject(hdc, old);
}

bool registerTopicViewClass(HINSTANCE instance) {
    WNDCLASS existing;
    if (GetClassInfo(instance, kTopicViewClass, &existing)) return true;
    WNDCLASS wc{};
    wc.lpfnWndProc = viewProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kTopicViewClass;
    return RegisterClass(&wc) != 0;
}

HWND createTopicView(ViewerState& s, HINSTANCE instance) {
    // The heights match the printer's 10 and 13 point sizes at 96 dpi: 96 * 10 / 72 gives 13 and
    // 96 * 13 / 72 gives 17. The 10 by 10 window below is only a start until the frame sizes it.
    s.fonts = createPageFonts(-13, -17);
    HWND view =
        CreateWindow(kTopicViewClass, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER, 0, 0, 10,
                     10, s.frame, static_cast<HMENU>(IDC_TOPICVIEW), instance, nullptr);
    return view;
}

// Called after s.shown has been replaced. Without a view there is nothing to measure against, so
// it returns without laying out.
void topicViewChanged(ViewerState& s) {
    if (!s.view) return;
    relayout(s);
    InvalidateRect(s.view, nullptr, TRUE);
}

} // namespace w16::help
