// The topic view: the page's title and wrapped text with green, underlined link words, a
// vertical scroll bar, clicks on links and the reading keys.
#pragma once

#include "services/help/viewer/viewer_state.h"

namespace w16::help {

bool registerTopicViewClass(HINSTANCE instance);
HWND createTopicView(ViewerState& s, HINSTANCE instance);
// Lays the shown page out again for the view's width and repaints it.
void topicViewChanged(ViewerState& s);

// Text metrics the view and the printer share.
constexpr int kMargin = 10;
constexpr COLORREF kLinkColour = RGB(0, 128, 0);

// Lays the page out for a width with the fonts selected into hdc by the callers; fills
// s.title, s.body, s.bodyTop and s.contentHeight.
PageFonts createPageFonts(int textHeight, int titleHeight);
void deletePageFonts(PageFonts& fonts);
void layOutPage(HDC hdc, const PageFonts& fonts, const Topic& topic, int width, TopicLayout& title,
                TopicLayout& body, int& bodyTop, int& contentHeight, int& lineHeight);
// Draws the laid-out page with its content's top at y = originY.
void drawPage(HDC hdc, const PageFonts& fonts, const TopicLayout& title, const TopicLayout& body,
              int bodyTop, int originX, int originY, int lineHeight);

} // namespace w16::help
