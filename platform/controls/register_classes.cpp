// The standard control classes, registered as global system classes of the instance.
#include "controls/control_messages.h"
#include "controls/scroll_bar.h"
#include "user/window_class.h"

namespace w16 {

// CS_DBLCLKS in the table matters: without it a second quick press arrives as a plain
// WM_LBUTTONDOWN, and the list box would not report LBN_DBLCLK.
void registerControlClasses() {
    struct Entry {
        const char* name;
        WNDPROC proc;
        UINT style;
        LPCSTR cursor;
    };
    const Entry entries[] = {
        {"STATIC", staticProc, 0, IDC_ARROW},
        {"BUTTON", buttonProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW},
        {"EDIT", editProc, CS_DBLCLKS, IDC_IBEAM},
        {"LISTBOX", listBoxProc, CS_DBLCLKS, IDC_ARROW},
        {"COMBOBOX", comboBoxProc, CS_DBLCLKS, IDC_ARROW},
        {"ComboLBox", comboListProc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW},
        {"SCROLLBAR", scrollBarProc, CS_DBLCLKS, IDC_ARROW},
    };
    for (const Entry& e : entries) {
        // A name already registered is left as it is, so a second call adds nothing.
        if (classRegistry().find(e.name, 0)) continue;
        WNDCLASS wc{};
        // CS_GLOBALCLASS is added to every entry here, so the table lists only what differs
        // between the classes.
        wc.style = e.style | CS_GLOBALCLASS;
        wc.lpfnWndProc = e.proc;
        wc.hCursor = LoadCursor(0, e.cursor);
        wc.lpszClassName = e.name;
        classRegistry().add(wc, true);
    }
}

} // namespace w16
