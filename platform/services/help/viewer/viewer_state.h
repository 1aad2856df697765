// The state of the one viewer of a program run.
#pragma once

#include "services/help/topic_layout.h"
#include "services/help/viewer/pages.h"

#include <w16/types.h>

#include <string>

namespace w16::help {

struct PageFonts {
    HFONT title = 0, text = 0, link = 0;
};

struct ViewerState {
    HINSTANCE instance = 0;
    HWND frame = 0;
    HWND view = 0;
    std::string dosPath;  // the file as it was given
    std::string fileName; // its name without the directory, upper case
    HelpFile file;
    Navigator nav;
    Topic shown;       // the page on screen, as a topic
    TopicLayout title; // laid out in the title font
    TopicLayout body;  // laid out in the text font, below the title
    int bodyTop = 0;   // where the body starts in the view's content
    int contentHeight = 0;
    int scroll = 0; // pixels of content above the view's top
    int lineHeight = 16;
    PageFonts fonts; // the view's, made with it and deleted with it
};

ViewerState& viewer();
// Shows a page, remembering the one it replaces for Back.
void goToPage(ViewerState& s, const Page& page);

} // namespace w16::help
