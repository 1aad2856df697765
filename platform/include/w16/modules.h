// Program entry and modules: instance handles for the program and its shared libraries.
//
// A program of the suite defines `int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR, int)` and
// links the static library w16main, whose main() makes the platform instance, registers the
// program's module (named after the executable's file name, upper-case) and calls WinMain
// with the command line after the program name.
//
// Export tables. A shared library that exports functions by ordinal defines, with C linkage
// and default visibility, a function named `w16_export_table` returning its table:
//
//     extern "C" const W16ExportTable* w16_export_table() {
//         static const W16Export entries[] = {{7, "CREATETOOLBAR", (FARPROC)&CREATETOOLBAR}, ...};
//         static const W16ExportTable table = {sizeof entries / sizeof entries[0], entries};
//         return &table;
//     }
//
// GetProcAddress looks names up in that table without regard to case; a name that is not
// in it is looked up among the library's own dynamic symbols.
//
// Library start and end: when the table has an export named LIBMAIN, the first load calls
// it as `int LIBMAIN(HINSTANCE, WORD dataSegment, WORD heapSize, LPSTR cmdLine)` with the
// library's instance, 0, 0 and ""; a result of 0 refuses the load. When it has WEP, the
// last FreeLibrary calls `int WEP(int exitFlag)` with 0 before the library is unloaded.
#pragma once

#include <w16/types.h>

// Calling-convention and pointer-size words of the 16-bit platform mean nothing here.
#ifndef PASCAL
#define PASCAL
#endif
#ifndef WINAPI
#define WINAPI
#endif
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef FAR
#define FAR
#endif
#ifndef NEAR
#define NEAR
#endif
#ifndef EXPORT
#define EXPORT
#endif
#ifndef _export
#define _export
#endif

using FARPROC = void (*)(); // the same alias as in w16/user.h

struct W16Export {
    WORD ordinal;     // 1..65535; 0 is never an ordinal
    const char* name; // may be nullptr for an export by ordinal only
    FARPROC proc;
};

struct W16ExportTable {
    DWORD count;
    const W16Export* entries;
};

// The program's entry point, defined by each program.
int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

// What main() of w16main does: makes the platform instance for the whole run, registers the
// program's module and calls winMain with the command line main()'s arguments give (joined
// with single spaces, an argument holding a blank or nothing in double quotes). Returns
// WinMain's result, or 1 when the module could not be registered.
int w16_run_main(int(PASCAL* winMain)(HINSTANCE, HINSTANCE, LPSTR, int), int argc, char** argv);

// Handle of a loaded module by name ("ZEPHTB", "zephtb.dll" or a path); nullptr gives the
// program's module. 0 when no such module is loaded.
HMODULE GetModuleHandle(LPCSTR lpModuleName);

// Copies the module's file name in DOS form, truncated to nSize - 1 characters with a zero;
// hModule 0 means the program. Returns the number of characters copied, 0 on failure.
int GetModuleFileName(HINSTANCE hModule, LPSTR lpFilename, int nSize);

// The module's reference count (loads minus frees); 0 for an unknown handle.
int GetModuleUsage(HINSTANCE hInstance);

// Loads a shared library by DOS path or by name (found beside the program, ".DLL" added when
// the name has no extension) or adds a reference to it when already loaded.
// Returns its instance handle, or an error number below 32: 2 file not found, 3 path not
// found, 5 the name is the program's, 11 not a loadable library, 8 out of memory, 20 its
// LIBMAIN refused.
HINSTANCE LoadLibrary(LPCSTR lpLibFileName);

// Drops one reference; the library is unloaded at zero. Unknown handles and the program's
// own module are ignored.
void FreeLibrary(HINSTANCE hLibModule);

// Address of an export by name or by ordinal (MAKEINTRESOURCE(n)); nullptr when the module
// is unknown or has no such export.
FARPROC GetProcAddress(HINSTANCE hModule, LPCSTR lpProcName);
