// What the viewer shows: a topic of the open file, or one of its own pages (Search, History,
// "topic does not exist"), each made into a topic so that one view draws them all.
#pragma once

#include "services/help/help_file.h"

#include <string>
#include <vector>

namespace w16::help {

struct Page {
    enum class Kind { Topic, Search, History } kind = Kind::Topic;
    bool ownHelp = false; // the viewer's built-in help rather than the open file
    Context context = 0;  // for Topic
    bool operator==(const Page&) const = default;
};

// Navigation: the page shown, the way Back goes, and the topics seen in this session.
class Navigator {
  public:
    const Page& current() const { return m_current; }
    bool canGoBack() const { return !m_back.empty(); }
    void go(const Page& page);
    bool back();
    // Topics seen, most recent first, each once.
    const std::vector<Page>& history() const { return m_history; }

  private:
    Page m_current;
    std::vector<Page> m_back;
    std::vector<Page> m_history;
    bool m_started = false;
};

// The built-in help on using help.
const HelpFile& ownHelpFile();

// The topic the page shows. For a context the file lacks, a "topic does not exist" page
// with a link to the contents; fileName names the file on it.
Topic pageTopic(const Page& page, const HelpFile& file, const std::string& fileName,
                const Navigator& nav, const HelpFile& own);

// True when the page is a missing topic's page.
bool isMissingTopic(const Page& page, const HelpFile& file);

} // namespace w16::help
