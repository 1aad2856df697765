// Message filter hooks: a program's look at the messages of the system's own modal loops
// (dialog boxes, menus) before they are handled there.
#pragma once
#include <w16/types.h>

struct MSG;

using HHOOK = DWORD;
using HOOKPROC = LRESULT (*)(int nCode, WPARAM wParam, LPARAM lParam);

constexpr int WH_MSGFILTER = -1;

// Installs a hook in front of those installed before; 0 for a kind other than WH_MSGFILTER
// or no procedure. The hook gets (code, 0, LPARAM of the MSG*) and answers TRUE when it has
// handled the message.
HHOOK SetWindowsHookEx(int idHook, HOOKPROC lpfn, HINSTANCE hInstance, HANDLE hTask);
// Removes a hook; FALSE when it is not installed.
BOOL UnhookWindowsHookEx(HHOOK hHook);
// Passes the message on to the hook installed before hHook; 0 when there is none.
LRESULT CallNextHookEx(HHOOK hHook, int nCode, WPARAM wParam, LPARAM lParam);
// Offers a message of a modal loop to the hooks, newest first; TRUE when one handled it,
// and the loop then drops the message.
BOOL CallMsgFilter(MSG* lpMsg, int nCode);
