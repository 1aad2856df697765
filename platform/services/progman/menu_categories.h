// Where the host's menu files an item's desktop entry: by the program the item runs (a
// document by the program its extension opens), so it shows with its kind instead of
// under "Other".
#pragma once

#include "services/progman/program_group.h"

#include <string>

namespace w16::progman {

// The Categories value (registered main category first, each ended by ';'): Office for the
// rate program, Utility;TextEditor; for the editor, System; for setup and Program Manager,
// Utility;Documentation; for the help viewer, Utility; for any other program.
std::string menuCategories(const ProgramItem& item);

} // namespace w16::progman
