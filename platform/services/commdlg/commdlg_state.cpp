// Per-instance state of the common dialogs, and CommDlgExtendedError.
#include "services/commdlg/commdlg_state.h"

#include "kernel/instance.h"

namespace w16 {

CommDlgState& commDlg() {
    return Instance::the<CommDlgState>();
}

} // namespace w16

DWORD CommDlgExtendedError() {
    return w16::commDlg().lastError;
}
