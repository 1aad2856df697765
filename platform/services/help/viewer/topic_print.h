// File > Print Topic: the shown page on the printer the user picks.
#pragma once

#include "services/help/viewer/viewer_state.h"

namespace w16::help {

// Runs the Print dialog and prints the page, over as many sheets as it needs. FALSE on
// Cancel or a printing error (then a message box says so).
bool printTopic(ViewerState& s);

} // namespace w16::help
