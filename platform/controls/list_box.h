// The list box's items and their searches, apart from the window so they can be tested
// and shared with the combo box.
#pragma once

#include <w16/types.h>

#include <string>
#include <vector>

namespace w16 {

struct ListItem {
    std::string text;
    DWORD data = 0;
};

// Where a sorted list puts a new string: after every item that compares equal or less,
// ignoring case, so equal strings stay side by side in the order they came.
int sortedInsertPos(const std::vector<ListItem>& items, const char* text);
// The first item after `after` (-1: from the top) whose text starts with prefix (exact:
// equals it), ignoring case; the search wraps. -1 when none.
int findItem(const std::vector<ListItem>& items, int after, const char* text, bool exact);

} // namespace w16
