// A help file: topics with a context number, a title, keywords and paragraphs whose words
// may link to other topics by context. The text form is described in data/help/README.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace w16::help {

using Context = std::uint32_t;

// A piece of a paragraph: plain text, or link words that jump to a context.
struct Span {
    std::string text;
    std::optional<Context> link;
};

struct Paragraph {
    std::vector<Span> spans;
};

struct Topic {
    Context context = 0;
    std::string title;
    std::vector<std::string> keywords;
    std::vector<Paragraph> paragraphs;
};

struct HelpFile {
    std::string title;                 // the viewer's caption; empty for the file name
    std::optional<Context> contents;   // the contents topic; the first topic when unset
    std::vector<Topic> topics;         // in file order, each context once
    std::vector<std::string> problems; // what the reader skipped or cut, one line each

    const Topic* find(Context context) const;
    // The contents topic's context, or nullopt for a file without topics.
    std::optional<Context> contentsContext() const;
    // Every keyword with the topic it names, sorted without regard to case.
    std::vector<std::pair<std::string, Context>> index() const;
};

// Limits that keep a hostile file from costing without bound.
constexpr std::size_t kMaxFileBytes = 4u << 20;
constexpr std::size_t kMaxParagraphBytes = 32u << 10;
constexpr std::size_t kMaxTopics = 4096;
constexpr std::size_t kMaxTitleBytes = 255;

// Reads help text; never fails: what cannot be read is skipped and noted in problems.
HelpFile parseHelpText(std::string_view text);

// The help file at a host path; nullopt when it cannot be opened.
std::optional<HelpFile> loadHelpFile(const std::string& hostPath);

} // namespace w16::help
