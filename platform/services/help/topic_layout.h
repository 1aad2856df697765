// Lays a topic's paragraphs out in lines of a given width: the runs of text to draw and
// where the link words are, for painting and for hit-testing clicks.
#pragma once

#include "services/help/help_file.h"

#include <functional>
#include <string_view>

namespace w16::help {

struct Run {
    int x = 0, y = 0, width = 0;
    std::string text;
    std::optional<Context> link;
};

struct TopicLayout {
    std::vector<Run> runs;
    int height = 0;
    // The link under a point of the laid-out text, if any.
    std::optional<Context> linkAt(int x, int y, int lineHeight) const;
};

// Width in pixels of a piece of text.
using Measure = std::function<int(std::string_view)>;

// Words wrap at spaces; a word wider than the line is broken between characters.
TopicLayout layOutParagraphs(const std::vector<Paragraph>& paragraphs, int width, int lineHeight,
                             int paragraphGap, const Measure& measure);

} // namespace w16::help
