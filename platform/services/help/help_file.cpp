/*
 * Turns help text into topics with linked paragraphs, skipping what it cannot use. Reader goes
 * line by line: a leading dot marks a directive, other text gathers in a buffer, and a blank line,
 * a list item or the end of the topic closes the paragraph. SpanBuilder then splits the closed
 * paragraph into plain and link spans. At most one topic is open at a time, and it joins the file
 * when it ends; the lookups of HelpFile work on that finished list.
 */
#include "services/help/help_file.h"

#include "host_io/regular_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <strings.h>
#include <unordered_set>

namespace w16::help {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Control bytes would draw as boxes or move the pen; they read as spaces.
char printable(char c) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control bytes
    // without the cast.
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F ? ' ' : c;
}

std::optional<Context> parseContext(std::string_view s) {
    s = trim(s);
    // Ten digits are enough for 4294967295, the largest context, and too few to overflow the
    // 64-bit sum. Leading zeros count towards the ten.
    if (s.empty() || s.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    // 4294967296 also has ten digits, so the length check alone would let it through.
    if (value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<Context>(value);
}

std::string clipped(std::string_view s, std::size_t limit) {
    std::string out;
    for (char c : s.substr(0, limit))
        out += printable(c);
    return out;
}

// Splits a paragraph's text into plain and link spans: {link words|context}.
class SpanBuilder {
  public:
    explicit SpanBuilder(std::vector<Span>& spans) : m_spans(spans) {}

    // A backslash makes the next byte plain text, so "\{" opens no link; one at the very end
    // stands for itself. The remembered brace position belongs to this text, so a builder takes a
    // single add and then finish.
    void add(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            char c = text[i];
            if (c == '\\' && i + 1 < text.size()) {
                m_plain += printable(text[i + 1]);
                i += 2;
            } else if (c == '{') {
                i = link(text, i);
            } else {
                m_plain += printable(c);
                ++i;
            }
        }
    }

    // Text after the last link is still in the buffer and would be lost without this call.
    void finish() { flushPlain(); }

  private:
    // A link from the brace at i; a brace that does not open a well-formed link is text.
    // Link words hold no brace, so each byte is looked at a bounded number of times.
    std::size_t link(std::string_view text, std::size_t i) {
        std::size_t nextOpen = text.find('{', i + 1);
        // The closing brace found last is reused while it lies ahead, and so is the answer that
        // there is none. Otherwise a long run of '{' without '}' would scan the rest of the text
        // for each one.
        if (!m_closeKnown || (m_close != std::string_view::npos && m_close < i)) {
            m_close = text.find('}', i + 1);
            m_closeKnown = true;
        }
        std::size_t close = m_close;
        // In "{open {Fees|3}" the second '{' comes before the '}', so the first is text and the
        // second gets its own try.
        if (close == std::string_view::npos ||
            (nextOpen != std::string_view::npos && nextOpen < close)) {
            m_plain += '{';
            return i + 1;
        }
        std::string_view inner = text.substr(i + 1, close - i - 1);
        // The last bar splits, so link words may hold bars: "{a|b|3}" shows "a|b" and leads to 3.
        std::size_t bar = inner.rfind('|');
        if (bar == std::string_view::npos) {
            m_plain += '{';
            return i + 1;
        }
        auto target = parseContext(inner.substr(bar + 1));
        std::string words;
        for (char c : inner.substr(0, bar))
            if (c != '\\') words += printable(c);
        // With a bar but a bad target, as in "{Fees|x}", the words stay as plain text without
        // braces or target.
        if (!target || trim(words).empty()) {
            m_plain += words;
            return close + 1;
        }
        // The text before the link must go out first to keep the spans in reading order.
        flushPlain();
        m_spans.push_back({words, target});
        return close + 1;
    }

    void flushPlain() {
        if (m_plain.empty()) return;
        if (!m_spans.empty() && !m_spans.back().link)
            m_spans.back().text += m_plain;
        else
            m_spans.push_back({m_plain, std::nullopt});
        m_plain.clear();
    }

    std::vector<Span>& m_spans;
    std::string m_plain;
    std::size_t m_close = 0; // the first '}' after the last brace looked at
    bool m_closeKnown = false;
};

class Reader {
  public:
    HelpFile run(std::string_view text) {
        if (text.size() > kMaxFileBytes) {
            note("file cut at " + std::to_string(kMaxFileBytes) + " bytes");
            text = text.substr(0, kMaxFileBytes);
        }
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(pos, end - pos);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            ++m_lineNumber;
            handleLine(line);
            pos = end + 1;
        }
        // A last topic without an end directive is kept as well.
        endTopic();
        return std::move(m_file);
    }

  private:
    void note(std::string what) {
        // At most 100 problems are kept, so a badly damaged file cannot grow the list without
        // bound.
        if (m_file.problems.size() < 100)
            m_file.problems.push_back("line " + std::to_string(m_lineNumber) + ": " + what);
    }

    void handleLine(std::string_view line) {
        // The '#' must be the first byte of the line. A remark does not end the paragraph around
        // it.
        if (!line.empty() && line.front() == '#') return;
        // Two dots must be tested before one: "..dotted" is the text ".dotted", not a directive.
        if (line.size() >= 2 && line[0] == '.' && line[1] == '.') {
            text(line.substr(1));
        } else if (!line.empty() && line.front() == '.') {
            directive(line.substr(1));
        } else if (trim(line).empty()) {
            endParagraph();
        } else {
            text(line);
        }
    }

    void directive(std::string_view line) {
        std::size_t space = line.find_first_of(" \t");
        std::string_view name = line.substr(0, space);
        std::string_view rest = space == std::string_view::npos ? "" : trim(line.substr(space));
        // The name is a view without a closing NUL, so its length is compared first and bounds the
        // comparison, which ignores case.
        auto is = [&](const char* word) {
            return name.size() == std::strlen(word) &&
                   ::strncasecmp(name.data(), word, name.size()) == 0;
        };
        if (is("topic"))
            beginTopic(rest);
        else if (is("end"))
            endTopic();
        else if (is("keywords"))
            keywords(rest);
        else if (is("title"))
            m_file.title = clipped(rest, kMaxTitleBytes);
        else if (is("contents")) {
            if (auto c = parseContext(rest))
                m_file.contents = *c;
            else
                note("contents needs a context number");
        } else
            note("unknown directive ignored");
    }

    void beginTopic(std::string_view rest) {
        // This also clears m_skipping, so a skip lasts until the next topic or end directive.
        endTopic();
        std::size_t space = rest.find_first_of(" \t");
        auto context = parseContext(rest.substr(0, space));
        if (!context) {
            note("topic without a context number skipped");
            m_skipping = true;
            return;
        }
        if (m_seen.count(*context)) {
            note("second topic with context " + std::to_string(*context) + " skipped");
            m_skipping = true;
            return;
        }
        if (m_file.topics.size() >= kMaxTopics) {
            note("too many topics; the rest skipped");
            m_skipping = true;
            return;
        }
        m_seen.insert(*context);
        m_topic = Topic{};
        m_topic->context = *context;
        if (space != std::string_view::npos)
            m_topic->title = clipped(trim(rest.substr(space)), kMaxTitleBytes);
        // ".topic 7" without a title is shown as "Topic 7".
        if (m_topic->title.empty()) m_topic->title = "Topic " + std::to_string(*context);
    }

    void keywords(std::string_view rest) {
        if (!m_topic) return note("keywords outside a topic ignored");
        // "zone; Weight ;" gives two keywords, as empty pieces are passed over. Those after the
        // 64th are dropped without a note.
        while (!rest.empty()) {
            std::size_t semi = rest.find(';');
            std::string_view word = trim(rest.substr(0, semi));
            if (!word.empty() && m_topic->keywords.size() < 64)
                m_topic->keywords.push_back(clipped(word, kMaxTitleBytes));
            if (semi == std::string_view::npos) break;
            rest.remove_prefix(semi + 1);
        }
    }

    void text(std::string_view line) {
        if (!m_topic) {
            if (!m_skipping && !m_warnedStray) note("text outside a topic ignored");
            m_warnedStray = true;
            return;
        }
        // A line that starts with "- " is an item of a list: a paragraph of its own.
        bool item = line.size() >= 2 && line[0] == '-' && line[1] == ' ';
        if (item) {
            endParagraph();
            m_paragraph = "\x95 ";
            line.remove_prefix(2);
        }
        line = trim(line);
        // Lines of one paragraph are joined by a single space; the list marker already ends in
        // one.
        if (!m_paragraph.empty() && m_paragraph != "\x95 ") m_paragraph += ' ';
        // The min keeps the unsigned subtraction from wrapping when the buffer is already past the
        // limit.
        std::size_t room = kMaxParagraphBytes - std::min(kMaxParagraphBytes, m_paragraph.size());
        if (line.size() > room) {
            // One note is enough for a paragraph; endParagraph clears the flag.
            if (!m_cut) note("paragraph cut at " + std::to_string(kMaxParagraphBytes) + " bytes");
            m_cut = true;
            line = line.substr(0, room);
        }
        m_paragraph.append(line);
    }

    void endParagraph() {
        m_cut = false;
        // An item with nothing after its marker is dropped too; trim leaves the marker, so it
        // needs its own test.
        if (!m_topic || trim(m_paragraph).empty() || m_paragraph == "\x95 ") {
            m_paragraph.clear();
            return;
        }
        Paragraph p;
        SpanBuilder builder(p.spans);
        builder.add(m_paragraph);
        builder.finish();
        m_topic->paragraphs.push_back(std::move(p));
        m_paragraph.clear();
    }

    void endTopic() {
        // The last paragraph must be closed while its topic is still open, or it would be thrown
        // away.
        endParagraph();
        m_skipping = false;
        if (m_topic) m_file.topics.push_back(std::move(*m_topic));
        // Moving out of an optional leaves it engaged, so without the reset later text would still
        // find a topic open.
        m_topic.reset();
    }

    HelpFile m_file;
    std::optional<Topic> m_topic;
    std::string m_paragraph;
    std::unordered_set<Context> m_seen;
    std::size_t m_lineNumber = 0;
    bool m_skipping = false;
    bool m_warnedStray = false;
    bool m_cut = false;
};

} // namespace

// The pointer leads into topics and holds only while that vector is unchanged and the file lives.
const Topic* HelpFile::find(Context context) const {
    for (const Topic& t : topics)
        if (t.context == context) return &t;
    return nullptr;
}

std::optional<Context> HelpFile::contentsContext() const {
    // A contents number that names no topic is treated like one that was never given.
    if (contents && find(*contents)) return contents;
    if (topics.empty()) return std::nullopt;
    return topics.front().context;
}

std::vector<std::pair<std::string, Context>> HelpFile::index() const {
    std::vector<std::pair<std::string, Context>> out;
    for (const Topic& t : topics)
        for (const std::string& k : t.keywords)
            out.emplace_back(k, t.context);
    // The stable sort leaves equal keywords in file order.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return ::strcasecmp(a.first.c_str(), b.first.c_str()) < 0;
    });
    return out;
}

HelpFile parseHelpText(std::string_view text) {
    return Reader().run(text);
}

std::optional<HelpFile> loadHelpFile(const std::string& hostPath) {
    // The extra byte lets parseHelpText see that a file is over the limit and note the cut.
    std::optional<std::string> bytes = host::readRegularFile(hostPath, kMaxFileBytes + 1);
    if (!bytes) return std::nullopt;
    return parseHelpText(*bytes);
}

} // namespace w16::help
