// GetWinFlags: the machine the platform reports.
#include "kernel/settings.h"
#include <w16/kernel.h>

DWORD GetWinFlags() {
    DWORD flags = WF_PMODE | WF_CPU486 | WF_ENHANCED;
    if (w16::currentSettings().coprocessor) flags |= WF_80x87;
    return flags;
}
