// The automation interface's side for windows: the describe message and its fields.
//
// With W16_AUTOMATION set, the platform runs a script of commands each time the program
// waits for input. Its `dump` command writes one JSON line per window; before the line
// is closed the window is sent WM_AUTOMATIONDESCRIBE with a field writer in lParam, so a
// window can add what only it knows (a status bar its panes, a tool bar its buttons).
// The writer is valid only while the message is being handled.
#pragma once

#include <w16/types.h>

// wParam 0, lParam an LPAUTOMATIONFIELDS; the return value is ignored.
constexpr UINT WM_AUTOMATIONDESCRIBE = 0x0370;

struct AUTOMATIONFIELDS;
using LPAUTOMATIONFIELDS = AUTOMATIONFIELDS*;

// Each call adds one value. Inside the window's object and inside a record a key is
// required; inside a list the key must be NULL. The standard keys of the dump line
// ("hwnd", "class", "rect", ...) cannot be replaced. FALSE for a bad writer, a missing or
// unexpected key, a reserved key, or nesting deeper than 16.
BOOL AutomationFieldInt(LPAUTOMATIONFIELDS fields, LPCSTR key, LONG value);
// Text in the 8-bit character set; written as UTF-8. FALSE as above or for a NULL text.
BOOL AutomationFieldText(LPAUTOMATIONFIELDS fields, LPCSTR key, LPCSTR text);
BOOL AutomationFieldBool(LPAUTOMATIONFIELDS fields, LPCSTR key, BOOL value);
// [left, top, right, bottom]; FALSE as above or for a NULL rectangle.
BOOL AutomationFieldRect(LPAUTOMATIONFIELDS fields, LPCSTR key, const RECT* rect);
// Opens a list ([...]) or a record ({...}) that later fields go into until
// AutomationFieldEnd closes it. FALSE as above.
BOOL AutomationFieldBeginList(LPAUTOMATIONFIELDS fields, LPCSTR key);
BOOL AutomationFieldBeginRecord(LPAUTOMATIONFIELDS fields, LPCSTR key);
// Closes the innermost open list or record; FALSE when none is open. Whatever is left
// open when the window returns is closed for it.
BOOL AutomationFieldEnd(LPAUTOMATIONFIELDS fields);
