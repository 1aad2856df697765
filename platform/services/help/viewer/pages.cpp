/*
 * Decides what the viewer shows: Navigator tracks the current page, and pageTopic turns that page
 * into a Topic ready for layout. A real topic is copied from its help file, while Search, History
 * and missing pages are assembled as paragraphs with links. Links carry a bare context number, so
 * a page may only link within the file it was built from.
 */
#include "services/help/viewer/pages.h"

#include <algorithm>
#include <strings.h>

namespace w16::help {

namespace {

constexpr std::size_t kMaxBack = 200;
constexpr std::size_t kMaxHistory = 40;

Paragraph text(std::string s) {
    return Paragraph{{Span{std::move(s), std::nullopt}}};
}
// Byte 0x95 is the bullet in the Windows ANSI character set. It sits in a span without a link, so
// only the words react to a click.
Paragraph linkItem(std::string s, Context c) {
    return Paragraph{{Span{"\x95 ", std::nullopt}, Span{std::move(s), c}}};
}

Topic searchPage(const HelpFile& file) {
    Topic t;
    t.title = "Search";
    auto index = file.index();
    if (index.empty()) {
        t.paragraphs.push_back(
            text("This help file has no keywords. Use Contents to find a topic."));
        return t;
    }
    t.paragraphs.push_back(text("Choose a keyword to show the topic about it."));
    for (auto& [word, context] : index) {
        const Topic* target = file.find(context);
        // The topic's title is added only if it says more than the keyword, ignoring case: "print"
        // for the topic "Print" stays as it is, while "paper" becomes "paper (Print)". A keyword
        // whose topic is missing is still listed.
        std::string label = word;
        if (target && ::strcasecmp(target->title.c_str(), word.c_str()) != 0)
            label += " (" + target->title + ")";
        t.paragraphs.push_back(linkItem(label, context));
    }
    return t;
}

Topic missingPage(const Page& page, const HelpFile& file, const std::string& fileName) {
    Topic t;
    t.context = page.context;
    t.title = "Topic does not exist";
    t.paragraphs.push_back(text(fileName + " has no topic with the context number " +
                                std::to_string(page.context) + "."));
    if (auto contents = file.contentsContext())
        t.paragraphs.push_back(
            Paragraph{{Span{"Go to the ", std::nullopt}, Span{"Contents", *contents},
                       Span{" to find the help you need.", std::nullopt}}});
    else
        t.paragraphs.push_back(text("The file has no topics at all."));
    return t;
}

} // namespace

// From page A, going to topic B puts A on the way back and B at the front of the history.
// Repeating the current page does nothing, so Back never has to be pressed twice for one step.
void Navigator::go(const Page& page) {
    if (m_started && page == m_current) return;
    // Before the first move m_current is just a default page nobody has seen, so it must not land
    // on the way back.
    if (m_started) {
        m_back.push_back(m_current);
        if (m_back.size() > kMaxBack) m_back.erase(m_back.begin());
    }
    m_started = true;
    m_current = page;
    if (page.kind != Page::Kind::Topic) return;
    // Removing the earlier entry before inserting keeps each topic once, at its latest place. At
    // 41 entries the oldest is dropped.
    std::erase(m_history, page);
    m_history.insert(m_history.begin(), page);
    if (m_history.size() > kMaxHistory) m_history.pop_back();
}

// The page being left is forgotten, so there is no way forward again. The history stays as it is.
bool Navigator::back() {
    if (m_back.empty()) return false;
    m_current = m_back.back();
    m_back.pop_back();
    return true;
}

bool isMissingTopic(const Page& page, const HelpFile& file) {
    return page.kind == Page::Kind::Topic && !file.find(page.context);
}

Topic pageTopic(const Page& page, const HelpFile& file, const std::string& fileName,
                const Navigator& nav, const HelpFile& own) {
    const HelpFile& source = page.ownHelp ? own : file;
    switch (page.kind) {
    case Page::Kind::Search:
        return searchPage(source);
    case Page::Kind::History: {
        Topic t;
        t.title = "History";
        t.paragraphs.push_back(text("The topics you have seen, the most recent first:"));
        for (const Page& p : nav.history()) {
            const HelpFile& f = p.ownHelp ? own : file;
            if (p.ownHelp != page.ownHelp) continue; // links jump within one file
            const Topic* topic = f.find(p.context);
            // A visited context without a topic is listed by number, as in "Topic 57".
            t.paragraphs.push_back(
                linkItem(topic ? topic->title : "Topic " + std::to_string(p.context), p.context));
        }
        return t;
    }
    case Page::Kind::Topic:
        break;
    }
    if (const Topic* t = source.find(page.context)) return *t;
    return missingPage(page, source,
                       page.ownHelp ? std::string("The help on using help")
                                    : "The help file " + fileName);
}

} // namespace w16::help
