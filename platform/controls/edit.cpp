// The edit control, single-line and multi-line.
//
// Index: 1. state and layout  2. changing the text  3. painting  4. caret and scrolling
//        5. keyboard and mouse  6. the clipboard  7. messages
//
// The text lives in a moveable local block (EM_GETHANDLE), looked through again only
// after someone locked it. A change lays out again only the lines it touched (the later
// ones move) and repaints only those, unless the number of lines changed or the view
// scrolled.
#include "controls/control_common.h"
#include "controls/edit_text.h"
#include "controls/scroll_bar.h"

#include <w16/kernel.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>

namespace w16 {

namespace {

// ============================================================================ 1. State
struct Edit {
    HWND hwnd = 0;
    EditText text;
    // Must hold at least one span, even for empty text: the code below indexes it with lineOf and
    // clamps to size() - 1.
    std::vector<LineSpan> lines{LineSpan{}};
    // Byte offsets into the text. The anchor stays put while the caret moves, so either may be the
    // larger; equal values mean no selection. Anchor 8 with caret 3 selects [3, 8).
    int anchor = 0, caret = 0;
    // The length that typing, pasting and EM_REPLACESEL may fill up to. Setting the whole text and
    // undoing do not look at it.
    int limit = 0;
    bool modified = false;
    // One level of undo, holding one action as the user sees it: a run of typing, a run
    // of Backspace or of Delete presses, or one cut, paste or other replacement. A run
    // stays open until the caret moves another way.
    enum class Action { Replace, Typing, Backspace, Delete };
    // To undo, the `inserted` bytes at pos are replaced by `removed`. Pasting "horse" over "cat"
    // at 4 gives pos 4, inserted 5, removed "cat". The inserted text needs no copy, since it is
    // still in the buffer.
    struct Undo {
        bool can = false;
        int pos = 0;
        int inserted = 0;
        std::string removed;
        Action action = Action::Replace;
        bool open = false; // the next action of the same kind joins this one
    } undo;
    // Where the last caret x was measured in its line, so that moving on along the line
    // measures only the characters passed.
    struct XCache {
        // -1 means nothing is measured. The cache is mutable because xOf fills it while it holds
        // the Edit as const.
        int lineStart = -1;
        int pos = 0;
        int x = 0;
    } mutable xCache;
    Rect marked; // what this control marked for repainting since it last painted
    HFONT font = 0;
    FontMetrics fm;
    CharWidths cw;
    int firstLine = 0;
    int xScroll = 0;
    int goalX = -1; // the x that Up and Down keep to
    bool focused = false;
    bool tracking = false;
    // True while the system caret is this control's own; guards moving or destroying it.
    bool caretMade = false;
    bool inCombo = false; // the field of a combo box: list keys go to the combo box
    // The last mouse position of a drag, in client coordinates, which the drag timer plays back.
    POINT dragPoint{0, 0};

    DWORD style() const { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
    bool multi() const { return style() & ES_MULTILINE; }
    int selStart() const { return std::min(anchor, caret); }
    int selEnd() const { return std::max(anchor, caret); }
    const char* data() const { return text.data(); }
};

// Null tells that the window is gone, not that an Edit& in use has gone bad: editProc holds the
// record until the message is done.
Edit* editOf(HWND hwnd) {
    return controlStates<Edit>().find(hwnd);
}

constexpr int kMargin = 3;

Rect formatRect(const Edit& e) {
    RECT c;
    GetClientRect(e.hwnd, &c);
    Rect r(c);
    // A small margin keeps the text off the border, as on the platform.
    r.left += kMargin;
    r.right -= kMargin;
    // A single line moves down one pixel if there is room. With a 16-pixel font, a height of 20
    // gives 1, while heights of 16 or 10 give 0.
    if (!e.multi()) r.top += std::max(0, std::min(1, r.height() - e.fm.height));
    return r;
}

// Counts whole lines: 100 pixels at 16 a line give 6, and the cut-off seventh does not count as a
// place where the caret is in view. At least 1, so that paging and scrolling have something to
// work with.
int visibleLines(const Edit& e) {
    return std::max(1, formatRect(e).height() / e.fm.height);
}

// The line spans and the cached x rest on these widths, so a call must be followed by layout(), as
// in create and WM_SETFONT.
void measureFont(Edit& e) {
    e.fm = fontMetrics(e.font);
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, controlFont(e.font));
    GetCharWidth(dc, 0, 255, e.cw.w.data());
    if (old) SelectObject(dc, old);
    ReleaseDC(0, dc);
    // A tab is eight average characters: 64 pixels for an average width of 8.
    e.cw.tabWidth = std::max(1, 8 * e.fm.aveWidth);
}

// 0 stands for no wrapping, which is why a wrapping control too narrow for any text still answers
// 1.
int wrapWidth(const Edit& e) {
    bool wrap = e.multi() && !(e.style() & ES_AUTOHSCROLL);
    return wrap ? std::max(1, formatRect(e).width()) : 0;
}

void layout(Edit& e) {
    // The text or the character widths may both have changed, so the measured x can't be kept.
    e.xCache.lineStart = -1;
    if (e.multi())
        e.lines = layoutLines(e.data(), e.text.size(), wrapWidth(e), e.cw);
    else
        e.lines = {LineSpan{0, e.text.size(), e.text.size()}};
}

// Before text from pos on changes: the measured x stays good up to pos. It is moved back
// there when no tab lies between (a tab's width depends on where it starts).
void keepXBefore(Edit& e, int pos) {
    // Must run before the text is replaced, because it reads the old characters. With the line at
    // 10, the cache at pos 15 with x 40 and 8-pixel characters, a change at 13 takes off the
    // widths of 13 and 14 and leaves pos 13, x 24.
    Edit::XCache& c = e.xCache;
    if (c.lineStart < 0 || pos >= c.pos) return;
    if (pos < c.lineStart ||
        std::memchr(e.data() + pos, '\t', static_cast<std::size_t>(c.pos - pos))) {
        c.lineStart = -1;
        return;
    }
    for (int i = pos; i < c.pos; ++i)
        c.x -= e.cw.w[static_cast<unsigned char>(e.data()[i])];
    c.pos = pos;
}

bool holdsBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// The lines after `removed` at pos became `inserted`.
void relayout(Edit& e, int pos, std::string_view removed, std::string_view inserted) {
    // Runs after the replacement: e.data() and e.text.size() are the new text, and `removed` is
    // the one remaining copy of the old bytes. A CR or LF on either side counts as a changed line
    // break.
    if (e.multi())
        relayoutLines(e.lines, e.data(), e.text.size(), pos, static_cast<int>(removed.size()),
                      static_cast<int>(inserted.size()), wrapWidth(e), e.cw,
                      holdsBreak(removed) || holdsBreak(inserted));
    else
        e.lines = {LineSpan{0, e.text.size(), e.text.size()}};
}

int lineOf(const Edit& e, int pos) {
    return lineOfChar(e.lines, pos);
}

// The x of pos from the start of its line l.
int xOf(const Edit& e, const LineSpan& l, int pos) {
    // Goes on from the cached place if pos lies further along the same line, so a character typed
    // at the end of a long line costs one width. A smaller pos or another line is measured from
    // the line's start.
    Edit::XCache& c = e.xCache;
    if (c.lineStart == l.start && pos >= c.pos)
        c.x = advanceFrom(e.data(), c.pos, pos, c.x, e.cw);
    else
        c.x = textWidth(e.data(), l.start, pos, e.cw);
    c.lineStart = l.start;
    c.pos = pos;
    return c.x;
}

// Gives client coordinates, which may lie outside the window when pos is scrolled out of view. A
// pos inside the line break is measured at the end of the line's text.
POINT posToPoint(const Edit& e, int pos) {
    Rect f = formatRect(e);
    int line = lineOf(e, pos);
    const LineSpan& l = e.lines[static_cast<std::size_t>(line)];
    int x = xOf(e, l, std::min(pos, l.end));
    int y = (line - e.firstLine) * e.fm.height;
    // Shifts an aligned single line: in a field 100 wide, text 40 wide moves by 30 when centred
    // and by 60 when right-aligned. pointToPos takes off the same shift, so the two must change
    // together.
    if (!e.multi() && (e.style() & (ES_CENTER | ES_RIGHT))) {
        int w = textWidth(e.data(), l.start, l.end, e.cw);
        x += (e.style() & ES_CENTER) ? (f.width() - w) / 2 : f.width() - w;
    }
    return {f.left + x - e.xScroll, f.top + y};
}

int pointToPos(const Edit& e, int x, int y) {
    Rect f = formatRect(e);
    // Points above the text need their own case because division rounds towards zero: -5 / 16 is
    // 0, which would hit the first visible line. The -1 picks the line above it, and the clamp
    // keeps it within the text.
    int line = e.firstLine + (y - f.top >= 0 ? (y - f.top) / e.fm.height : -1);
    line = std::clamp(line, 0, static_cast<int>(e.lines.size()) - 1);
    const LineSpan& l = e.lines[static_cast<std::size_t>(line)];
    int lx = x - f.left + e.xScroll;
    if (!e.multi() && (e.style() & (ES_CENTER | ES_RIGHT))) {
        int w = textWidth(e.data(), l.start, l.end, e.cw);
        lx -= (e.style() & ES_CENTER) ? (f.width() - w) / 2 : f.width() - w;
    }
    return charFromX(e.data(), l, lx, e.cw);
}

// Marks a part of the control (all of it for nullptr) for repainting. A run of changes
// on one line marks the same band again and again: what is still marked is not marked
// twice.
void invalidate(Edit& e, const RECT* part) {
    RECT c;
    GetClientRect(e.hwnd, &c);
    Rect want = part ? Rect(*part) : Rect(c);
    RECT pending;
    // e.marked alone does not prove that a repaint is still due, as the region may have been
    // validated since. The system's pending rectangle must also still cover it.
    if (!want.isEmpty() && e.marked.contains(want) && GetUpdateRect(e.hwnd, &pending, FALSE) &&
        Rect(pending).contains(e.marked))
        return;
    InvalidateRect(e.hwnd, part, FALSE);
    e.marked = want;
}

void invalidateLines(Edit& e, int from, int to) {
    Rect f = formatRect(e);
    RECT c;
    GetClientRect(e.hwnd, &c);
    int top = f.top + (from - e.firstLine) * e.fm.height;
    int bottom = to < 0 ? c.bottom : f.top + (to - e.firstLine + 1) * e.fm.height;
    top = std::max(top, static_cast<int>(c.top));
    bottom = std::min(bottom, static_cast<int>(c.bottom));
    if (bottom <= top) return;
    RECT r{c.left, top, c.right, bottom};
    invalidate(e, &r);
}

void invalidateRange(Edit& e, int a, int b) {
    if (a == b) return;
    invalidateLines(e, lineOf(e, std::min(a, b)), lineOf(e, std::max(a, b)));
}

// A hidden selection is not painted, so changing it needs no repaint either; setSelection relies
// on this.
bool selectionShown(const Edit& e) {
    return e.focused || (e.style() & ES_NOHIDESEL);
}

// ============================================================================ 4. Caret, scrolling
// The edit's own bars keep showing whatever the text's length: they are set directly
// rather than through SetScrollRange, which hides a bar with an empty range.
void updateScrollBars(Edit& e) {
    DWORD st = e.style();
    bool changed = false;
    auto set = [&](int bar, int hi, int pos) {
        ScrollState* s = windowScrollState(e.hwnd, bar);
        if (!s) return;
        hi = std::max(hi, 1);
        pos = std::clamp(pos, 0, hi);
        if (s->min != 0 || s->max != hi || s->pos != pos) {
            s->min = 0;
            s->max = hi;
            s->pos = pos;
            changed = true;
        }
    };
    if (st & WS_VSCROLL) set(SB_VERT, static_cast<int>(e.lines.size()) - 1, e.firstLine);
    // The horizontal bar counts average characters from 0 to 100: an xScroll of 240 with a width
    // of 8 shows as 30. onScroll multiplies the thumb by the same width to get back to pixels.
    if (st & WS_HSCROLL) set(SB_HORZ, 100, e.xScroll / std::max(1, e.fm.aveWidth));
    if (changed) paintWindowScrollBars(e.hwnd);
}

void placeCaret(Edit& e) {
    // The system has one caret for all windows, so without this check the control would move a
    // caret that belongs to another.
    if (!e.focused || !e.caretMade) return;
    POINT p = posToPoint(e, e.caret);
    SetCaretPos(p.x, p.y);
}

void scrollTo(Edit& e, int firstLine, int xScroll) {
    // The last line may be scrolled up to the top; the view need not stay filled with text.
    int maxFirst = std::max(0, static_cast<int>(e.lines.size()) - 1);
    firstLine = std::clamp(firstLine, 0, maxFirst);
    xScroll = std::max(0, xScroll);
    // No change sends no notification, and it does not place the caret either; a caller that moved
    // the caret must do that itself.
    if (firstLine == e.firstLine && xScroll == e.xScroll) return;
    bool v = firstLine != e.firstLine, h = xScroll != e.xScroll;
    e.firstLine = firstLine;
    e.xScroll = xScroll;
    invalidate(e, nullptr);
    updateScrollBars(e);
    placeCaret(e);
    // The new position, the repaint, the bars and the caret are all settled before the parent
    // hears of it, since it may send messages back or destroy the control. The handle is copied to
    // check for that between the two notifications.
    HWND hwnd = e.hwnd;
    if (v) notifyParent(hwnd, EN_VSCROLL);
    if (h && editOf(hwnd)) notifyParent(hwnd, EN_HSCROLL);
}

void scrollCaretIntoView(Edit& e) {
    int first = e.firstLine, x = e.xScroll;
    if (e.multi()) {
        int line = lineOf(e, e.caret), vis = visibleLines(e);
        if (line < first)
            first = line;
        else if (line >= first + vis)
            first = line - vis + 1;
    }
    Rect f = formatRect(e);
    const LineSpan& l = e.lines[static_cast<std::size_t>(lineOf(e, e.caret))];
    int cx = xOf(e, l, std::min(e.caret, l.end));
    bool hscroll = e.multi() ? (e.style() & ES_AUTOHSCROLL) != 0 : true;
    // Wrapped text has nothing to scroll to sideways, and an aligned single line is positioned by
    // its shift instead.
    if (hscroll && !(!e.multi() && (e.style() & (ES_CENTER | ES_RIGHT)))) {
        // Scrolls by an extra third of the width, so typing at the edge does not scroll on every
        // character. With a width of 300, x 0 and the caret at 305, x becomes 105 and the caret
        // stands 200 from the left.
        int jump = std::max(e.fm.aveWidth, f.width() / 3);
        if (cx < x)
            x = std::max(0, cx - jump);
        else if (cx >= x + f.width())
            x = cx - f.width() + jump;
    }
    HWND hwnd = e.hwnd;
    scrollTo(e, first, x);
    // scrollTo places the caret only if it scrolled, so it is placed here for the other case.
    if (Edit* still = editOf(hwnd)) placeCaret(*still);
}

// ============================================================================ 2. Changing
// The parent may destroy the control while it hears of a change: after each
// notification the state is looked up again. False when the control is gone.
bool notifyChange(HWND hwnd) {
    notifyParent(hwnd, EN_UPDATE);
    if (!editOf(hwnd)) return false;
    notifyParent(hwnd, EN_CHANGE);
    return editOf(hwnd) != nullptr;
}

// Keeps what a change took away and put in, joining it to the open action of its kind.
void recordUndo(Edit& e, Edit::Action action, int pos, int count, int inserted,
                std::string removed) {
    Edit::Undo& u = e.undo;
    if (u.can && u.open && u.action == action) {
        // Typed text joins if it starts where the last ended: "a" at 5, then "b" at 6 = 5 + 1
        // makes inserted 2. The first character may have replaced a selection, so one undo takes
        // back the typing and restores what it overwrote.
        if (action == Edit::Action::Typing && count == 0 && pos == u.pos + u.inserted) {
            u.inserted += inserted;
            return;
        }
        // Each Backspace ends where the last began, so its text goes in front: after removing byte
        // 7, removing byte 6 gives pos 6 with both bytes in order. Delete stays at one pos, so
        // there the text is added behind.
        if (action == Edit::Action::Backspace && inserted == 0 && pos + count == u.pos &&
            u.inserted == 0) {
            u.pos = pos;
            u.removed.insert(0, removed);
            return;
        }
        if (action == Edit::Action::Delete && inserted == 0 && pos == u.pos && u.inserted == 0) {
            u.removed += removed;
            return;
        }
    }
    // Overwrites the action before, as there is one level. A Replace is closed from the start, so
    // two pastes in a row stay two actions.
    e.undo = {true, pos, inserted, std::move(removed), action, action != Edit::Action::Replace};
}

// Replaces [pos, pos + count) by s; repaints what changed. False when the block is full.
// An undo's own change (record false) is not recorded as an action.
bool applyChange(Edit& e, int pos, int count, const std::string& s, Edit::Action action,
                 bool record = true) {
    // [pos, pos + count) must lie within the text. The old bytes, the cached x and the old line
    // are taken while the old text still stands. Anchor and caret are left alone and may point
    // past a shortened text, so the caller must set them after success.
    std::size_t oldLines = e.lines.size();
    std::string removed(e.data() + pos, static_cast<std::size_t>(count));
    keepXBefore(e, pos);
    if (!e.text.replace(pos, count, s.data(), static_cast<int>(s.size()))) {
        notifyParent(e.hwnd, EN_ERRSPACE);
        return false;
    }
    e.modified = true;
    int firstChanged = lineOf(e, pos);
    relayout(e, pos, removed, s);
    if (record) recordUndo(e, action, pos, count, static_cast<int>(s.size()), std::move(removed));
    // The change may move pos to another line, for instance when a word wraps, so repainting
    // starts at the smaller of the line numbers before and after.
    firstChanged = std::min(firstChanged, lineOf(e, pos));
    // With the same number of lines, those below the change stay where they are and need no
    // repaint. Wrapped text begins one line earlier, because a shortened word may now fit on the
    // line above. A changed count shifts what follows, so it repaints to the bottom.
    if (e.lines.size() == oldLines && e.multi())
        invalidateLines(e, std::max(0, firstChanged - (e.style() & ES_AUTOHSCROLL ? 0 : 1)),
                        lineOf(e, pos + static_cast<int>(s.size())));
    else
        invalidateLines(e, firstChanged, -1);
    if (!e.multi()) invalidate(e, nullptr);
    e.firstLine = std::min(e.firstLine, std::max(0, static_cast<int>(e.lines.size()) - 1));
    return true;
}

std::string filterInput(const Edit& e, const char* s, int n) {
    std::string in(s, static_cast<std::size_t>(n));
    if (!e.multi()) {
        // A single line takes the text up to the first line break.
        std::size_t cut = in.find_first_of("\r\n");
        if (cut != std::string::npos) in.resize(cut);
    }
    DWORD st = e.style();
    // The cast to unsigned char matters: toupper and tolower are undefined for negative values,
    // which bytes above 127 can be as plain char.
    if (st & ES_UPPERCASE)
        for (char& c : in)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (st & ES_LOWERCASE)
        for (char& c : in)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return in;
}

// Replaces the selection as typing, pasting and EM_REPLACESEL do: what passes the limit
// is cut off and EN_MAXTEXT sent.
void replaceSelection(Edit& e, const char* s, int n, Edit::Action action = Edit::Action::Replace) {
    std::string in = filterInput(e, s, n);
    int a = e.selStart(), b = e.selEnd();
    // The selection makes room as it goes: limit 10, size 9 and 3 selected leave 4, so a paste of
    // 6 keeps 4. Room is negative when the text was set longer than the limit, and then nothing is
    // kept.
    int room = e.limit - (e.text.size() - (b - a));
    bool cut = false;
    if (static_cast<int>(in.size()) > room) {
        std::size_t keep = static_cast<std::size_t>(std::max(0, room));
        // Never keep half of a CR LF pair.
        if (keep > 0 && keep < in.size() && in[keep - 1] == '\r' && in[keep] == '\n') --keep;
        in.resize(keep);
        cut = true;
    }
    // Nothing goes in and nothing goes out, so there is no change to report, though input refused
    // at the limit still sends EN_MAXTEXT. With a selection the code goes on and deletes it.
    if (in.empty() && a == b) {
        if (cut) notifyParent(e.hwnd, EN_MAXTEXT);
        return;
    }
    if (!applyChange(e, a, b - a, in, action)) return;
    e.anchor = e.caret = a + static_cast<int>(in.size());
    e.goalX = -1;
    HWND hwnd = e.hwnd;
    scrollCaretIntoView(e);
    // Each step depends on the control having outlived the one before: scrolling, EN_UPDATE and
    // EN_CHANGE can each end in its destruction.
    if (editOf(hwnd) && notifyChange(hwnd) && cut) notifyParent(hwnd, EN_MAXTEXT);
}

void setText(Edit& e, const char* s) {
    // A null pointer is taken as empty text. The length is cut to 65534 bytes whatever e.limit
    // says.
    int n = s ? static_cast<int>(std::strlen(s)) : 0;
    if (n > 65534) n = 65534;
    std::string in(s ? s : "", static_cast<std::size_t>(n));
    if (!e.text.assign(in.data(), n)) {
        notifyParent(e.hwnd, EN_ERRSPACE);
        return;
    }
    // The undo record and the selection are offsets into the old text, so they must go with it.
    // The layout comes before the scroll bars, whose range is the number of lines.
    e.undo = {};
    e.modified = false;
    e.anchor = e.caret = 0;
    e.firstLine = 0;
    e.xScroll = 0;
    layout(e);
    invalidate(e, nullptr);
    updateScrollBars(e);
    placeCaret(e);
    // As on the platform, a multi-line edit does not report text set by WM_SETTEXT: an
    // editor that loads a document into it must not see the document as changed.
    if (!e.multi()) notifyChange(e.hwnd);
}

void undo(Edit& e) {
    if (!e.undo.can) return;
    Edit::Undo u = std::move(e.undo);
    // The program can shorten the text through the EM_GETHANDLE block after the action was
    // recorded, so the range is clamped to what is there now.
    int pos = std::min(u.pos, e.text.size());
    int count = std::min(u.inserted, e.text.size() - pos);
    std::string back(e.data() + pos, static_cast<std::size_t>(count));
    if (!applyChange(e, pos, count, u.removed, u.action, false)) {
        e.undo = std::move(u);
        return;
    }
    // Undoing again puts the change back, as one action.
    e.undo = {true, pos, static_cast<int>(u.removed.size()), std::move(back), Edit::Action::Replace,
              false};
    e.anchor = pos;
    e.caret = pos + static_cast<int>(u.removed.size());
    HWND hwnd = e.hwnd;
    scrollCaretIntoView(e);
    if (editOf(hwnd)) notifyChange(hwnd);
}

void setSelection(Edit& e, int anchor, int caret, bool scroll) {
    int n = e.text.size();
    anchor = std::clamp(anchor, 0, n);
    caret = std::clamp(caret, 0, n);
    // Never between the CR and LF of a line break.
    auto fix = [&](int p) {
        // In "ab\r\ncd", position 3 lies between CR and LF and becomes 2, the end of the first
        // line.
        return (p > 0 && p < n && e.data()[p - 1] == '\r' && e.data()[p] == '\n') ? p - 1 : p;
    };
    anchor = fix(anchor);
    caret = fix(caret);
    if (anchor != e.anchor || caret != e.caret) e.undo.open = false; // the caret moved another way
    // Both ranges are marked before the fields change, since selStart and selEnd still give the
    // old one here. A caret moving without a selection gives two empty ranges and repaints
    // nothing.
    if (selectionShown(e)) {
        invalidateRange(e, e.selStart(), e.selEnd());
        invalidateRange(e, std::min(anchor, caret), std::max(anchor, caret));
    }
    e.anchor = anchor;
    e.caret = caret;
    if (scroll)
        scrollCaretIntoView(e);
    else
        placeCaret(e);
}

// ============================================================================ 3. Painting
// Draws text[from, to) (no tabs) at x with the advances the layout uses.
void drawRun(const Edit& e, HDC dc, int x, int y, int from, int to, const Rect& clip) {
    // Passes the layout's own widths to ExtTextOut, so that each character lands where xOf and
    // charFromX expect it. Long runs go in pieces of 256, the size of dx; a piece outside the clip
    // is not drawn but still moves x on. The opaque box paints the background along with the text.
    const char* t = e.data();
    int dx[256];
    for (int pos = from; pos < to;) {
        int n = std::min(256, to - pos), w = 0;
        for (int k = 0; k < n; ++k)
            w += dx[k] = e.cw.w[static_cast<unsigned char>(t[pos + k])];
        Rect box = Rect{x, y, x + w, y + e.fm.height}.intersected(clip);
        if (!box.isEmpty()) {
            RECT rb = box.toRECT();
            ExtTextOut(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &rb, t + pos, static_cast<UINT>(n), dx);
        }
        x += w;
        pos += n;
    }
}

void paintLine(Edit& e, HDC dc, int line, const Rect& f, COLORREF fg, COLORREF bg, HBRUSH bgBrush) {
    const LineSpan& l = e.lines[static_cast<std::size_t>(line)];
    const char* t = e.data();
    int y = f.top + (line - e.firstLine) * e.fm.height;
    Rect row{f.left, y, f.right, y + e.fm.height};
    int x0 = posToPoint(e, l.start).x;
    int a = e.selStart(), b = e.selEnd();
    bool showSel = selectionShown(e) && a != b;
    int x = x0;
    // Runs of normal and selected characters, tabs drawn as gaps of the background.
    int i = l.start;
    // Splits at tabs and at the edges of the selection. "abc\tdef" with [1, 5) selected is drawn
    // as "a", selected "bc", a selected tab, selected "d", then "ef". Only a tab leaves j at i, so
    // each pass moves on.
    while (i < l.end) {
        bool sel = showSel && i >= a && i < b;
        int j = i;
        while (j < l.end && t[j] != '\t' && (showSel && j >= a && j < b) == sel)
            ++j;
        if (j == i) { // a tab
            // The width of a tab depends on the distance from the line's start, so x0 is taken
            // off; the screen x changes with scrolling and alignment.
            int w = e.cw.advance('\t', x - x0);
            Rect gap = Rect{x, y, x + w, y + e.fm.height}.intersected(row);
            if (sel)
                fillRect(dc, gap, GetSysColor(COLOR_HIGHLIGHT));
            else if (!gap.isEmpty()) {
                RECT g = gap.toRECT();
                FillRect(dc, &g, bgBrush);
            }
            x += w;
            ++i;
            continue;
        }
        SetTextColor(dc, sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : fg);
        SetBkColor(dc, sel ? GetSysColor(COLOR_HIGHLIGHT) : bg);
        drawRun(e, dc, x, y, i, j, row);
        x += textWidth(t, i, j, e.cw);
        i = j;
    }
    // The space after and before the text must be filled here, because WM_ERASEBKGND paints
    // nothing. The space before it appears with centred and right-aligned text.
    if (x < row.right) {
        RECT rest = Rect{std::max(x, row.left), y, row.right, y + e.fm.height}.toRECT();
        FillRect(dc, &rest, bgBrush);
    }
    if (x0 > row.left) {
        RECT lead = Rect{row.left, y, std::min(x0, row.right), y + e.fm.height}.toRECT();
        FillRect(dc, &lead, bgBrush);
    }
}

void paint(Edit& e) {
    PAINTSTRUCT ps;
    // Cleared before BeginPaint empties the update region; otherwise invalidate could take an old
    // mark for one still pending.
    e.marked = Rect{};
    HDC dc = BeginPaint(e.hwnd, &ps);
    if (!dc) return;
    HGDIOBJ oldFont = SelectObject(dc, controlFont(e.font));
    HBRUSH brush = controlColors(e.hwnd, dc, CTLCOLOR_EDIT);
    // A disabled control shows grey text even if the parent set a text colour; the parent's
    // background still counts.
    COLORREF fg = IsWindowEnabled(e.hwnd) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    COLORREF bg = GetBkColor(dc);
    SetBkMode(dc, OPAQUE);
    RECT c;
    GetClientRect(e.hwnd, &c);
    Rect f = formatRect(e);
    Rect dirty(ps.rcPaint);
    // The margins around the formatting rectangle.
    Rect margins[4] = {{c.left, c.top, f.left, c.bottom},
                       {f.right, c.top, c.right, c.bottom},
                       {f.left, c.top, f.right, f.top},
                       {f.left, f.bottom, f.right, c.bottom}};
    for (const Rect& m : margins) {
        Rect r = m.intersected(dirty);
        if (r.isEmpty()) continue;
        RECT rr = r.toRECT();
        FillRect(dc, &rr, brush);
    }
    // Keeps a cut-off last line and text scrolled sideways out of the margins, which are already
    // filled.
    IntersectClipRect(dc, f.left, f.top, f.right, f.bottom);
    int first = std::max(e.firstLine, e.firstLine + (dirty.top - f.top) / e.fm.height);
    int last = e.firstLine + (dirty.bottom - f.top + e.fm.height - 1) / e.fm.height;
    last = std::min(last, static_cast<int>(e.lines.size()) - 1);
    for (int line = first; line <= last; ++line)
        paintLine(e, dc, line, f, fg, bg, brush);
    // If the text ends here, this clears the space under it. If more text follows, `below` is at
    // or past the dirty bottom, and the clip from BeginPaint keeps the fill off lines that were
    // not redrawn.
    int below = f.top + (last + 1 - e.firstLine) * e.fm.height;
    if (below < f.bottom) {
        RECT rest{f.left, std::max(below, f.top), f.right, f.bottom};
        FillRect(dc, &rest, brush);
    }
    if (oldFont) SelectObject(dc, oldFont);
    EndPaint(e.hwnd, &ps);
}

// ============================================================================ 6. Clipboard
void copy(Edit& e) {
    int a = e.selStart(), b = e.selEnd();
    // Returning before the clipboard is opened leaves its contents as they were when nothing is
    // selected.
    if (a == b) return;
    if (!OpenClipboard(e.hwnd)) return;
    EmptyClipboard();
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(b - a + 1));
    if (auto* p = mem ? static_cast<char*>(GlobalLock(mem)) : nullptr) {
        std::memcpy(p, e.data() + a, static_cast<std::size_t>(b - a));
        p[b - a] = 0;
        GlobalUnlock(mem);
        // From here the clipboard owns the block, so it must not be freed; the branch below frees
        // it only when it could not be locked.
        SetClipboardData(CF_TEXT, mem);
    } else if (mem) {
        GlobalFree(mem);
    }
    CloseClipboard();
}

void clear(Edit& e) {
    if (e.selStart() == e.selEnd()) return;
    replaceSelection(e, "", 0);
}

void paste(Edit& e) {
    if (!OpenClipboard(e.hwnd)) return;
    HANDLE mem = GetClipboardData(CF_TEXT);
    if (auto* p = mem ? static_cast<const char*>(GlobalLock(mem)) : nullptr) {
        DWORD size = GlobalSize(mem);
        // The block may be larger than its text, so the text ends at the first zero, or at the
        // block's size if there is none.
        const void* zero = std::memchr(p, 0, size);
        std::string s(p,
                      zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - p) : size);
        GlobalUnlock(mem);
        // The text is copied and the clipboard closed before the change, because replaceSelection
        // notifies the parent, which may want to open the clipboard itself.
        CloseClipboard();
        replaceSelection(e, s.data(), static_cast<int>(s.size()));
        return;
    }
    CloseClipboard();
}

// ============================================================================ 5. Keyboard, mouse
bool isWordChar(char c) {
    return c != ' ' && c != '\t' && c != '\r' && c != '\n';
}

// Skips blanks, then a word: from the end of "one two  " (9) it goes to 7 and then to 4. It stops
// at the start of a line; from there, the next step crosses the CR LF as one.
int wordLeft(const Edit& e, int p) {
    const char* t = e.data();
    if (p > 1 && t[p - 1] == '\n' && t[p - 2] == '\r') return p - 2;
    while (p > 0 && !isWordChar(t[p - 1]) && t[p - 1] != '\n')
        --p;
    while (p > 0 && isWordChar(t[p - 1]))
        --p;
    return p;
}

// Goes to the start of the next word: in "one two", from 0 over the word to 3 and over the blank
// to 4. A CR is neither word nor blank, so it stops at the end of the line first.
int wordRight(const Edit& e, int p) {
    const char* t = e.data();
    int n = e.text.size();
    if (p + 1 < n && t[p] == '\r' && t[p + 1] == '\n') return p + 2;
    while (p < n && isWordChar(t[p]))
        ++p;
    while (p < n && (t[p] == ' ' || t[p] == '\t'))
        ++p;
    return p;
}

// CR LF counts as one step here and in stepRight, which keeps the caret, Backspace and Delete from
// splitting a line break.
int stepLeft(const Edit& e, int p) {
    if (p <= 0) return 0;
    const char* t = e.data();
    if (p >= 2 && t[p - 1] == '\n' && t[p - 2] == '\r') return p - 2;
    return p - 1;
}

int stepRight(const Edit& e, int p) {
    int n = e.text.size();
    if (p >= n) return n;
    const char* t = e.data();
    if (p + 1 < n && t[p] == '\r' && t[p + 1] == '\n') return p + 2;
    return p + 1;
}

// Only works out the new position; the caller moves the caret with setSelection.
int verticalMove(Edit& e, int lines) {
    int line = lineOf(e, e.caret);
    POINT p = posToPoint(e, e.caret);
    // Keeps the x independent of scrolling: 203 on screen with an xScroll of 50 is stored as 253.
    // It stays through a run of vertical moves, so passing a short line does not lose the column.
    if (e.goalX < 0) e.goalX = p.x + e.xScroll;
    int target = std::clamp(line + lines, 0, static_cast<int>(e.lines.size()) - 1);
    const LineSpan& l = e.lines[static_cast<std::size_t>(target)];
    return charFromX(e.data(), l, e.goalX - formatRect(e).left, e.cw);
}

void onKeyDown(Edit& e, WPARAM vk) {
    if (e.inCombo && (vk == VK_UP || vk == VK_DOWN || vk == VK_F4 || vk == VK_PRIOR ||
                      vk == VK_NEXT || vk == VK_RETURN || vk == VK_ESCAPE)) {
        SendMessage(GetParent(e.hwnd), WM_KEYDOWN, vk, 0);
        return;
    }
    bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    int p = e.caret;
    bool keepGoal = false;
    switch (vk) {
    case VK_LEFT:
        // Without Shift, a selection collapses to its near end instead of moving a character: with
        // [3, 8) selected, Left goes to 3 and Right to 8.
        p = ctrl ? wordLeft(e, p) : (!shift && e.anchor != e.caret ? e.selStart() : stepLeft(e, p));
        break;
    case VK_RIGHT:
        p = ctrl ? wordRight(e, p) : (!shift && e.anchor != e.caret ? e.selEnd() : stepRight(e, p));
        break;
    case VK_UP:
        if (!e.multi()) {
            p = stepLeft(e, p);
            break;
        }
        p = verticalMove(e, -1);
        keepGoal = true;
        break;
    case VK_DOWN:
        if (!e.multi()) {
            p = stepRight(e, p);
            break;
        }
        p = verticalMove(e, 1);
        keepGoal = true;
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        if (!e.multi()) return;
        // A page keeps one line of the old view: with 6 lines visible it moves by 5. The caret and
        // the view move by the same amount.
        int page = std::max(1, visibleLines(e) - 1) * (vk == VK_PRIOR ? -1 : 1);
        p = verticalMove(e, page);
        keepGoal = true;
        scrollTo(e, e.firstLine + page, e.xScroll);
        break;
    }
    case VK_HOME:
        p = ctrl ? 0 : e.lines[static_cast<std::size_t>(lineOf(e, p))].start;
        break;
    case VK_END:
        p = ctrl ? e.text.size() : e.lines[static_cast<std::size_t>(lineOf(e, p))].end;
        break;
    case VK_DELETE:
        if (e.style() & ES_READONLY) return;
        if (shift) {
            copy(e);
            clear(e);
            return;
        }
        if (e.anchor != e.caret) {
            replaceSelection(e, "", 0);
            return;
        }
        // Selects the next character, or a whole CR LF, and lets replaceSelection delete it. The
        // Delete action allows repeated presses to join into one undo. At the end of the text
        // nothing happens.
        if (int to = stepRight(e, e.caret); to != e.caret) {
            e.anchor = to;
            replaceSelection(e, "", 0, Edit::Action::Delete);
        }
        return;
    case VK_INSERT:
        if (shift && !(e.style() & ES_READONLY))
            paste(e);
        else if (ctrl)
            copy(e);
        return;
    default:
        return;
    }
    if (!keepGoal) e.goalX = -1;
    // With Shift the anchor stays and the selection grows or shrinks; without it both ends go to
    // p.
    setSelection(e, shift ? e.anchor : p, p, true);
}

void onChar(Edit& e, WPARAM ch) {
    bool ro = e.style() & ES_READONLY;
    switch (ch) {
    case 3:
        copy(e);
        return; // Ctrl+C
    case 22:
        if (!ro) paste(e);
        return; // Ctrl+V
    case 24:
        if (!ro) {
            copy(e);
            clear(e);
        }
        return; // Ctrl+X
    case 26:
        if (!ro) undo(e);
        return; // Ctrl+Z
    }
    // Copying is handled above, so it still works in a read-only control; the keys below all
    // change the text.
    if (ro) return;
    if (ch == '\b') {
        if (e.anchor != e.caret) {
            replaceSelection(e, "", 0);
            return;
        }
        int from = stepLeft(e, e.caret);
        if (from == e.caret) return;
        e.anchor = from;
        replaceSelection(e, "", 0, Edit::Action::Backspace);
        return;
    }
    if (ch == '\r' || ch == '\n') {
        // Enter puts in CR LF whichever of the two codes arrives, and joins the run of typing for
        // undo.
        if (e.multi()) replaceSelection(e, "\r\n", 2, Edit::Action::Typing);
        return;
    }
    if (ch == '\t') {
        if (e.multi()) replaceSelection(e, "\t", 1, Edit::Action::Typing);
        return;
    }
    if (ch < 32) return;
    char c = static_cast<char>(ch);
    replaceSelection(e, &c, 1, Edit::Action::Typing);
}

// Grows both ways from p: in "one two", 5 selects [4, 7). At 3, the blank right after a word, it
// selects the word before, [0, 3). Between two blanks the selection is empty.
void selectWordAt(Edit& e, int p) {
    const char* t = e.data();
    int n = e.text.size();
    int a = p, b = p;
    while (a > 0 && isWordChar(t[a - 1]))
        --a;
    while (b < n && isWordChar(t[b]))
        ++b;
    setSelection(e, a, b, true);
}

// Keeps the pointer's character in view while dragging outside the text.
// A timer keeps the text scrolling while the button is held outside.
constexpr UINT kDragTimer = 0xFE02;

// Scrolls first, so that pointToPos sees the new first line, then extends the selection from the
// anchor. Each call scrolls at most one line vertically; while the pointer rests outside, the 50
// ms timer calls again with the remembered point.
void dragTo(Edit& e, int x, int y) {
    Rect f = formatRect(e);
    e.dragPoint = {x, y};
    bool outside = !f.contains(x, y);
    if (e.multi()) {
        if (y < f.top)
            scrollTo(e, e.firstLine - 1, e.xScroll);
        else if (y >= f.bottom)
            scrollTo(e, e.firstLine + 1, e.xScroll);
    }
    int p = pointToPos(e, x, y);
    setSelection(e, e.anchor, p, true);
    if (outside)
        SetTimer(e.hwnd, kDragTimer, 50, nullptr);
    else
        KillTimer(e.hwnd, kDragTimer);
}

// ============================================================================ 7. Messages
LRESULT onScroll(Edit& e, UINT msg, WORD code, int thumb) {
    if (msg == WM_VSCROLL) {
        int page = std::max(1, visibleLines(e) - 1), to = e.firstLine;
        int maxLine = static_cast<int>(e.lines.size()) - 1;
        switch (code) {
        case SB_LINEUP:
            to -= 1;
            break;
        case SB_LINEDOWN:
            to += 1;
            break;
        case SB_PAGEUP:
            to -= page;
            break;
        case SB_PAGEDOWN:
            to += page;
            break;
        case SB_TOP:
            to = 0;
            break;
        case SB_BOTTOM:
            to = maxLine;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            to = thumb;
            break;
        default:
            return 0;
        }
        int before = e.firstLine;
        scrollTo(e, to, e.xScroll);
        return e.firstLine - before; // the record outlives the message, even if destroyed
    }
    int step = e.fm.aveWidth, page = std::max(step, formatRect(e).width() / 2), to = e.xScroll;
    switch (code) {
    case SB_LINELEFT:
        to -= step;
        break;
    case SB_LINERIGHT:
        to += step;
        break;
    case SB_PAGELEFT:
        to -= page;
        break;
    case SB_PAGERIGHT:
        to += page;
        break;
    case SB_LEFT:
        to = 0;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        to = thumb * step;
        break;
    default:
        return 0;
    }
    scrollTo(e, e.firstLine, to);
    return 0;
}

LRESULT getLine(Edit& e, WPARAM line, LPARAM lParam) {
    auto* buf = reinterpret_cast<char*>(lParam);
    if (!buf) return 0;
    WORD max;
    // The first word of the buffer holds its size and must be read before the text overwrites it.
    // memcpy is used because the buffer need not be aligned for a WORD.
    std::memcpy(&max, buf, sizeof max);
    int index = e.multi() ? static_cast<std::int16_t>(line) : 0;
    if (index < 0 || index >= static_cast<int>(e.lines.size())) return 0;
    const LineSpan& l = e.lines[static_cast<std::size_t>(index)];
    int n = std::min<int>(l.end - l.start, max);
    std::memcpy(buf, e.data() + l.start, static_cast<std::size_t>(n));
    if (n < max) buf[n] = 0; // a courtesy zero when there is room; the count is the answer
    return n;
}

LRESULT lineLength(Edit& e, WPARAM wParam) {
    auto at = static_cast<std::int16_t>(wParam);
    // A negative position asks for the unselected characters on the lines the selection touches.
    // With lines [0, 10) and [12, 20) and [4, 15) selected, that is 4 before and 5 after, so 9.
    if (at < 0) {
        const LineSpan& l1 = e.lines[static_cast<std::size_t>(lineOf(e, e.selStart()))];
        const LineSpan& l2 = e.lines[static_cast<std::size_t>(lineOf(e, e.selEnd()))];
        return (e.selStart() - l1.start) + std::max(0, l2.end - e.selEnd());
    }
    int pos = std::min<int>(at, e.text.size());
    const LineSpan& l = e.lines[static_cast<std::size_t>(lineOf(e, pos))];
    return l.end - l.start;
}

LRESULT create(HWND hwnd, LPARAM lParam) {
    Edit& e = controlStates<Edit>().make(hwnd);
    // Must come first: style() reads from this window, and multi(), measureFont and layout build
    // on it in turn.
    e.hwnd = hwnd;
    e.limit = e.multi() ? 30000 : 32767;
    measureFont(e);
    char parentClass[16] = {};
    GetClassName(GetParent(hwnd), parentClass, sizeof parentClass);
    e.inCombo = strcasecmp(parentClass, "combobox") == 0;
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    // lpszName may be a resource number instead of a pointer, and must not be read as a string
    // then.
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
        std::string s = cs->lpszName;
        e.text.assign(s.data(), static_cast<int>(std::min<std::size_t>(s.size(), 65534)));
    }
    layout(e);
    updateScrollBars(e);
    return 0;
}

LRESULT editMessage(Edit& e, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = e.hwnd;
    switch (msg) {
    case WM_PAINT:
        paint(e);
        return 0;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT fills every pixel
    case WM_NCLBUTTONDBLCLK: {
        // A quick second press on a bar is another press.
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (trackWindowScrollBar(hwnd, wParam, pt)) return 0;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // In a dialog, Tab moves on (Ctrl+Tab types one) and Enter presses the default
        // button unless ES_WANTRETURN; outside dialogs both are typed.
        if (e.multi() && (e.style() & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
        if (e.inCombo && SendMessage(GetParent(hwnd), CB_GETDROPPEDSTATE, 0, 0))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETTEXT:
        setText(e, reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<char*>(lParam);
        if (!buf || wParam == 0) return 0;
        // wParam counts the closing zero: a buffer of 5 gets up to 4 characters.
        int n = std::min<int>(e.text.size(), wParam - 1);
        std::memcpy(buf, e.data(), static_cast<std::size_t>(n));
        buf[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH:
        return e.text.size();
    case WM_SETFONT:
        e.font = static_cast<HFONT>(wParam);
        measureFont(e);
        layout(e);
        // Wider or narrower characters wrap differently and may leave fewer lines than firstLine.
        e.firstLine = std::min(e.firstLine, static_cast<int>(e.lines.size()) - 1);
        if (e.focused && e.caretMade) {
            // The caret takes its height from CreateCaret, so a new font needs a new caret. It is
            // created hidden, hence the ShowCaret after it.
            DestroyCaret();
            CreateCaret(hwnd, 0, 1, e.fm.height);
            placeCaret(e);
            ShowCaret(hwnd);
        }
        updateScrollBars(e);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return e.font;
    case WM_SIZE:
        layout(e);
        invalidate(e, nullptr);
        updateScrollBars(e);
        placeCaret(e);
        return 0;
    case WM_SETFOCUS:
        e.focused = true;
        // caretMade must be set before placeCaret, which does nothing without it. The selection is
        // then marked because gaining the focus makes it visible.
        e.caretMade = CreateCaret(hwnd, 0, 1, e.fm.height) != FALSE;
        placeCaret(e);
        ShowCaret(hwnd);
        if (!(e.style() & ES_NOHIDESEL)) invalidateRange(e, e.selStart(), e.selEnd());
        notifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        e.focused = false;
        if (e.caretMade) DestroyCaret();
        e.caretMade = false;
        if (!(e.style() & ES_NOHIDESEL)) invalidateRange(e, e.selStart(), e.selEnd());
        notifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        invalidate(e, nullptr);
        return 0;
    case WM_KEYDOWN:
        onKeyDown(e, wParam);
        return 0;
    case WM_SYSKEYDOWN:
        if (e.inCombo && (wParam == VK_UP || wParam == VK_DOWN))
            return SendMessage(GetParent(hwnd), WM_SYSKEYDOWN, wParam, lParam);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CHAR:
        onChar(e, wParam);
        return 0;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != hwnd) SetFocus(hwnd);
        int p = pointToPos(e, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        e.goalX = -1;
        setSelection(e, (wParam & MK_SHIFT) ? e.anchor : p, p, true);
        e.tracking = true;
        // Capture brings mouse moves from outside the window too, which dragTo needs for
        // scrolling.
        SetCapture(hwnd);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        selectWordAt(e, pointToPos(e, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_MOUSEMOVE:
        if (e.tracking) dragTo(e, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        if (e.tracking) {
            e.tracking = false;
            KillTimer(hwnd, kDragTimer);
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        return 0;
    case WM_TIMER:
        if (wParam != kDragTimer) break;
        // If the capture was lost without a button release, the timer stops itself here instead of
        // scrolling on.
        if (e.tracking && GetCapture() == hwnd)
            dragTo(e, e.dragPoint.x, e.dragPoint.y);
        else
            KillTimer(hwnd, kDragTimer);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        onScroll(e, msg, wParam, static_cast<std::int16_t>(LOWORD(lParam)));
        return 0;
    case WM_CUT:
        copy(e);
        if (!(e.style() & ES_READONLY)) clear(e);
        return 0;
    case WM_COPY:
        copy(e);
        return 0;
    case WM_PASTE:
        if (!(e.style() & ES_READONLY)) paste(e);
        return 0;
    case WM_CLEAR:
        if (!(e.style() & ES_READONLY)) clear(e);
        return 0;
    case WM_UNDO:
    case EM_UNDO: {
        // Read before undoing, since a successful undo sets a new record that can itself be
        // undone.
        bool could = e.undo.can;
        undo(e);
        return could;
    }
    case EM_CANUNDO:
        return e.undo.can;
    case EM_EMPTYUNDOBUFFER:
        e.undo = {};
        return 0;
    case EM_GETSEL:
        return MAKELRESULT(static_cast<WORD>(e.selStart()), static_cast<WORD>(e.selEnd()));
    case EM_SETSEL: {
        int a = static_cast<std::int16_t>(LOWORD(lParam)),
            b = static_cast<std::int16_t>(HIWORD(lParam));
        if (a == -1) a = b = e.caret; // no selection: the caret stays
        // An end of -1 means the end of the text, so (0, -1) selects everything. The first value
        // becomes the anchor and the second the caret.
        if (b == -1 || b > e.text.size()) b = e.text.size();
        if (a < 0) a = 0;
        e.goalX = -1;
        setSelection(e, a, b, wParam == 0);
        return 0;
    }
    case EM_REPLACESEL: {
        const char* s = reinterpret_cast<const char*>(lParam);
        replaceSelection(e, s ? s : "", s ? static_cast<int>(std::strlen(s)) : 0);
        return 0;
    }
    case EM_LIMITTEXT:
        e.limit = wParam ? static_cast<int>(wParam) : 65534;
        return 0;
    case EM_GETHANDLE:
        return e.text.handle();
    case EM_SETHANDLE: {
        auto block = static_cast<HLOCAL>(wParam);
        // Checked before the old block is let go, so a bad handle leaves the present text in
        // place.
        if (!block || !LocalSize(block)) return 0;
        // The old block now belongs to whoever asked for it with EM_GETHANDLE.
        e.text.release();
        if (!e.text.adopt(block)) {
            e.text.assign("", 0);
            return 0;
        }
        e.undo = {};
        e.modified = false;
        e.anchor = e.caret = 0;
        e.firstLine = 0;
        e.xScroll = 0;
        layout(e);
        invalidate(e, nullptr);
        updateScrollBars(e);
        placeCaret(e);
        return 0;
    }
    case EM_GETLINE:
        return getLine(e, wParam, lParam);
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(e.lines.size());
    case EM_LINEINDEX: {
        int line = static_cast<std::int16_t>(wParam);
        // A negative number asks for the line with the caret; a number past the last line gives
        // -1.
        if (line < 0) line = lineOf(e, e.caret);
        if (line >= static_cast<int>(e.lines.size())) return -1;
        return e.lines[static_cast<std::size_t>(line)].start;
    }
    case EM_LINELENGTH:
        return lineLength(e, wParam);
    case EM_LINEFROMCHAR: {
        int at = static_cast<std::int16_t>(wParam);
        return lineOf(e, at < 0 ? e.caret : std::min(at, e.text.size()));
    }
    case EM_GETMODIFY:
        return e.modified;
    case EM_SETMODIFY:
        e.modified = wParam != 0;
        return 0;
    case EM_SETREADONLY: {
        DWORD st = e.style();
        SetWindowLong(hwnd, GWL_STYLE, wParam ? (st | ES_READONLY) : (st & ~ES_READONLY));
        return TRUE;
    }
    case EM_GETFIRSTVISIBLELINE:
        return e.multi() ? e.firstLine : e.xScroll / std::max(1, e.fm.aveWidth);
    case EM_SCROLL: {
        if (!e.multi()) return 0;
        LRESULT moved = onScroll(e, WM_VSCROLL, wParam, 0);
        return MAKELRESULT(static_cast<WORD>(moved), TRUE);
    }
    case EM_LINESCROLL:
        if (!e.multi()) return FALSE;
        scrollTo(e, e.firstLine + static_cast<std::int16_t>(LOWORD(lParam)),
                 e.xScroll + static_cast<std::int16_t>(HIWORD(lParam)) * e.fm.aveWidth);
        return TRUE;
    case EM_GETRECT: {
        if (auto* r = reinterpret_cast<RECT*>(lParam)) *r = formatRect(e).toRECT();
        return 0;
    }
    case EM_GETTHUMB:
        return e.firstLine;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

LRESULT editProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CREATE) return create(hwnd, lParam);
    if (msg == WM_NCDESTROY) {
        controlStates<Edit>().drop(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // The shared pointer keeps the record alive until this message is done, even if a notification
    // destroys the window and WM_NCDESTROY drops it from the map. The functions above count on
    // that when they use e after notifying the parent.
    std::shared_ptr<Edit> e = controlStates<Edit>().hold(hwnd);
    if (!e) return DefWindowProc(hwnd, msg, wParam, lParam);
    if (e->text.refresh()) {
        // The program changed the text behind the control's back.
        layout(*e);
        // The old offsets may lie past the new end, and setSelection clamps them. The layout has
        // to come first, because setSelection looks positions up in the lines.
        setSelection(*e, e->anchor, e->caret, false);
        e->firstLine = std::min(e->firstLine, static_cast<int>(e->lines.size()) - 1);
        invalidate(*e, nullptr);
    }
    return editMessage(*e, msg, wParam, lParam);
}

} // namespace w16
