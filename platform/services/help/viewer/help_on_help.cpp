// The viewer's built-in help on using help, in the same text form as the help files.
#include "kernel/instance.h"
#include "services/help/viewer/pages.h"

namespace w16::help {

namespace {

// Contexts here are numbered separately from those of the opened file, so the same number can name
// a topic in each; the viewer has to know which of the two it is showing. A new topic needs an
// unused number, a link from topic 1 to be reachable from the contents, and keywords to appear in
// Search. Tests rely on topic 1 being the contents page and on its title.
constexpr const char* kOwnHelp = R"(.title How to Use Help
.contents 1
.topic 1 How to Use Help
.keywords help; using help; contents
Help shows one topic at a time. Each topic explains one part of a program; words shown in
green and underlined lead to other topics.
- {Moving between topics|2}
- {The button bar|3}
- {Searching for a topic|4}
- {Scrolling and reading a topic|5}
- {The File menu|6}

.topic 2 Moving between topics
.keywords links; jumping; green words
Click a green, underlined word or phrase to show the topic it names. The topic you left
is remembered: the {Back|3} button returns to it, and History lists every topic you have
seen in this session.

.topic 3 The button bar
.keywords buttons; Back; Contents; History; Search
The buttons under the menu bar are always at hand:
- Contents shows the list of topics of the help file.
- Search shows the file's keywords; choose one to show its topic. See {Searching for a topic|4}.
- Back returns to the topic you saw before this one. It is dimmed when there is nothing to go back to.
- History lists the topics you have seen, the most recent first.

.topic 4 Searching for a topic
.keywords Search; keywords; index
Choose Search to see the keywords of the help file in alphabetical order. Each keyword is
a link: click it to show the topic about it. The keyword is followed by the topic's title
when the two differ.

.topic 5 Scrolling and reading a topic
.keywords scroll bar; keyboard; reading
When a topic is longer than the window, use the scroll bar at the right, or the keys Up,
Down, Page Up, Page Down, Home and End. Make the window wider or narrower and the text is
wrapped again to fit.

.topic 6 The File menu
.keywords File menu; Open; Print Topic; Exit
- Open shows another help file.
- Print Topic prints the topic you see on the printer you choose.
- Exit closes Help. The program that opened Help goes on running.
)";

// Gives the built-in help a type of its own, so that it can be asked for by type without being
// confused with another HelpFile. The text is parsed when the object is constructed.
struct OwnHelp {
    HelpFile file = parseHelpText(kOwnHelp);
};

} // namespace

// Hands out a reference into the object obtained from Instance, not a copy, so callers must not
// keep it beyond the life of that object.
const HelpFile& ownHelpFile() {
    return Instance::the<OwnHelp>().file;
}

} // namespace w16::help
