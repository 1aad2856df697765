// Messages the controls and the dialog manager exchange among themselves.
#pragma once

#include "user/dialog.h" // kButtonClick, which the dialog manager sends

#include <w16/user.h>

namespace w16 {

// The combo box's list tells its combo box what happened (wParam: LBN_ code).
constexpr UINT kComboListNotify = WM_USER + 0x0700;
// The code a dropped list sends when the mouse is released over it: take the selection.
constexpr WORD kListCommit = 0x0100;

LRESULT staticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT buttonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT editProc(HWND, UINT, WPARAM, LPARAM);
LRESULT listBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT comboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT comboListProc(HWND, UINT, WPARAM, LPARAM);

// Registers the standard control classes as global system classes (once per instance).
void registerControlClasses();

} // namespace w16
