// The text of an edit control: a moveable local block holding the whole text and its
// terminating zero (what EM_GETHANDLE hands out), and the table of lines over it.
#pragma once

#include <w16/types.h>

#include <array>
#include <string>
#include <vector>

namespace w16 {

class EditText {
  public:
    EditText();
    ~EditText();
    EditText(const EditText&) = delete;
    EditText& operator=(const EditText&) = delete;

    HLOCAL handle() const { return m_block; }
    const char* data() const { return m_data ? m_data : ""; }
    int size() const { return m_size; }
    // Replaces [pos, pos + count) with n bytes; false (text unchanged) when the block
    // cannot grow.
    bool replace(int pos, int count, const char* s, int n);
    bool assign(const char* s, int n) { return replace(0, m_size, s, n); }
    // Takes over an outside block; its text ends at the first zero byte or the block end.
    // The old block is left to the caller. False for a bad handle.
    bool adopt(HLOCAL block);
    // Gives the block up without freeing it (the control hands it to its owner).
    void release();
    // Catches up with what a program did to the block it got from EM_GETHANDLE: moved
    // it, wrote into it, or freed it (a fresh empty block then takes its place). True
    // when the text is not what it was. The text is looked through for its end only when
    // someone locked the block since the last look.
    bool refresh();

  private:
    bool reserve(int bytes);
    void relock();
    void noteLooked(); // what refresh compares against
    HLOCAL m_block = 0;
    unsigned long long m_lockSerial = 0;
    std::size_t m_blockSize = 0;
    char* m_data = nullptr;
    int m_size = 0;
    int m_capacity = 0; // bytes in the block, the zero included
};

struct LineSpan {
    int start = 0; // first character
    int end = 0;   // one past the last shown character
    int next = 0;  // first character of the next line (after CR LF or a wrap)
};

// Character advances of a font, for laying text out without the device.
struct CharWidths {
    std::array<int, 256> w{};
    int tabWidth = 64;
    int advance(unsigned char c, int x) const {
        if (c == '\t') return tabWidth - (x % tabWidth);
        return w[c];
    }
};

// Lines broken at CR LF, and (wrapWidth > 0) at the last space that keeps a line within
// wrapWidth pixels. An empty text has one empty line.
std::vector<LineSpan> layoutLines(const char* text, int size, int wrapWidth, const CharWidths& cw);
// The lines again after text[pos, pos + removed) became `inserted` characters: only the
// lines from the start of the changed one's paragraph to the first line break after the
// change are laid out again, the rest are moved. breaksTouched: the removed or the
// inserted characters held a CR or a LF.
void relayoutLines(std::vector<LineSpan>& lines, const char* text, int size, int pos, int removed,
                   int inserted, int wrapWidth, const CharWidths& cw, bool breaksTouched = true);
// The line that holds character pos (a line's end position belongs to that line).
int lineOfChar(const std::vector<LineSpan>& lines, int pos);
// Pixel width of text[from, to) starting at x = 0 of the line.
int textWidth(const char* text, int from, int to, const CharWidths& cw);
// The x reached after text[from, to) when from lies at x (tabs depend on it).
int advanceFrom(const char* text, int from, int to, int x, const CharWidths& cw);
// The character position nearest to pixel x within the line.
int charFromX(const char* text, const LineSpan& line, int x, const CharWidths& cw);

} // namespace w16
