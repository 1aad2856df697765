/*
 * Turns paragraphs into positioned runs of text by filling lines from left to right. One
 * LineFiller serves the whole topic: addSpan cuts each span into words at spaces, the filler
 * decides where each word goes, and endParagraph closes the line and adds the gap. The pen
 * position carries over from span to span, so a link continues the line of the text before it.
 * linkAt later searches the same runs, in the same coordinates, which start at 0,0 without margin
 * or scrolling.
 */
#include "services/help/topic_layout.h"

#include <algorithm>

namespace w16::help {

namespace {

// Keeps references to the output and the measuring function, so both must outlive it.
class LineFiller {
  public:
    // A width of at least 1 keeps the arithmetic sound when the window has no room for text.
    LineFiller(TopicLayout& out, int width, int lineHeight, const Measure& measure)
        : m_out(out), m_width(std::max(width, 1)), m_lineHeight(lineHeight), m_measure(measure) {}

    // Adds one word (with the space that follows it, when any) of a span.
    void word(std::string_view w, bool spaceAfter, const std::optional<Context>& link) {
        int wordWidth = m_measure(w);
        // The following space is not counted. At width 80 with 10 per character, "bbb" ends at 70
        // and its space at 80, then "ccc" would reach 110 and wraps. The test for m_x keeps a wide
        // word at the line start from leaving an empty line above it.
        if (m_x > 0 && m_x + wordWidth > m_width) newLine();
        if (wordWidth > m_width) return brokenWord(w, spaceAfter, link);
        place(w, wordWidth, link);
        if (spaceAfter) place(" ", m_measure(" "), link);
    }

    void endParagraph(int gap) {
        // An empty paragraph has no line to close and adds only the gap.
        if (m_x > 0 || m_lineUsed) newLine();
        m_y += gap;
    }

    int y() const { return m_y; }

  private:
    void brokenWord(std::string_view w, bool spaceAfter, const std::optional<Context>& link) {
        std::size_t start = 0;
        int pieceWidth = 0;
        for (std::size_t i = 0; i < w.size(); ++i) {
            int c = m_measure(w.substr(i, 1));
            // The second condition puts at least one character in each piece, so even a line
            // narrower than a character makes progress. At width 100, 25 characters of 10 give
            // pieces of 10, 10 and 5.
            if (pieceWidth + c > m_width - m_x && i > start) {
                place(w.substr(start, i - start), pieceWidth, link);
                newLine();
                start = i;
                pieceWidth = 0;
            }
            pieceWidth += c;
        }
        place(w.substr(start), pieceWidth, link);
        if (spaceAfter) place(" ", m_measure(" "), link);
    }

    // Joins text onto the last run when it continues it on the same line.
    void place(std::string_view text, int width, const std::optional<Context>& link) {
        if (text.empty()) return;
        if (!m_out.runs.empty()) {
            Run& last = m_out.runs.back();
            // Equal links are required, so plain text never becomes part of a link's clickable
            // area.
            if (last.y == m_y && last.link == link && last.x + last.width == m_x) {
                last.text += text;
                last.width += width;
                m_x += width;
                m_lineUsed = true;
                return;
            }
        }
        m_out.runs.push_back({m_x, m_y, width, std::string(text), link});
        m_x += width;
        m_lineUsed = true;
    }

    void newLine() {
        // A space that ends a line is not drawn, so a link is not underlined past its words.
        if (!m_out.runs.empty() && m_out.runs.back().y == m_y &&
            m_out.runs.back().text.size() > 1 && m_out.runs.back().text.back() == ' ') {
            Run& last = m_out.runs.back();
            last.text.pop_back();
            last.width -= m_measure(" ");
        }
        m_x = 0;
        m_y += m_lineHeight;
        m_lineUsed = false;
    }

    TopicLayout& m_out;
    int m_width;
    int m_lineHeight;
    const Measure& m_measure;
    int m_x = 0, m_y = 0;
    bool m_lineUsed = false;
};

void addSpan(LineFiller& filler, const Span& span) {
    std::string_view text = span.text;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t space = text.find(' ', pos);
        if (space == std::string_view::npos) {
            filler.word(text.substr(pos), false, span.link);
            break;
        }
        if (space > pos)
            filler.word(text.substr(pos, space - pos), true, span.link);
        else
            filler.word("", true, std::nullopt);
        pos = space + 1;
    }
}

} // namespace

std::optional<Context> TopicLayout::linkAt(int x, int y, int lineHeight) const {
    // The right and bottom edges are excluded, so a point between two touching runs belongs to one
    // of them only. The line height must be the one used for the layout.
    for (const Run& r : runs)
        if (r.link && x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + lineHeight) {
            return r.link;
        }
    return std::nullopt;
}

TopicLayout layOutParagraphs(const std::vector<Paragraph>& paragraphs, int width, int lineHeight,
                             int paragraphGap, const Measure& measure) {
    TopicLayout out;
    LineFiller filler(out, width, lineHeight, measure);
    for (const Paragraph& p : paragraphs) {
        for (const Span& s : p.spans)
            addSpan(filler, s);
        filler.endParagraph(paragraphGap);
    }
    // Read after the last endParagraph, so the height includes the gap below the final paragraph.
    out.height = filler.y();
    return out;
}

} // namespace w16::help
