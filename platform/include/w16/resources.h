// Resources: menus, dialogs, strings, accelerators, bitmaps, icons and cursors of a module.
//
// Each module has a table of resources by type and by id; types and ids are numbers
// (MAKEINTRESOURCE(n)) or names, names compared without regard to case. The resource
// compiler rc writes that table as a C++ source (see platform/tools/rc/README.md for the
// binary layout of every resource type); the platform finds it in the module through the
// C-linkage function `w16_resource_table`, which the generated source defines.
#pragma once

#include <w16/styles.h>
#include <w16/types.h>

// Resource types.
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

// One resource in a module's table. A number has name == nullptr; a name has id == 0.
struct W16ResourceEntry {
    WORD typeId;
    const char* typeName;
    WORD id;
    const char* name;
    const BYTE* data;
    DWORD size;
};

struct W16ResourceTable {
    DWORD count;
    const W16ResourceEntry* entries;
};

// The resource of that name and type in the module (0 means the program); 0 when not found.
HRSRC FindResource(HINSTANCE hInstance, LPCSTR lpName, LPCSTR lpType);

// Loads the resource into memory (a private, writable copy; loading it again adds a
// reference to the same block). 0 on a bad handle.
HGLOBAL LoadResource(HINSTANCE hInstance, HRSRC hResInfo);

// The first byte of a loaded resource; nullptr for a bad handle.
void* LockResource(HGLOBAL hResData);

// Ends one LockResource; FALSE when the handle is bad or not locked.
BOOL UnlockResource(HGLOBAL hResData);

// The resource's size in bytes; 0 for a bad handle.
DWORD SizeofResource(HINSTANCE hInstance, HRSRC hResInfo);

// Drops one reference to a loaded resource. FALSE (0) when done, TRUE for a bad handle.
BOOL FreeResource(HGLOBAL hResData);

// Copies string uID of the module's string table into lpBuffer, truncated to
// nBufferMax - 1 characters with a terminating zero. Returns the number of characters
// copied; 0 when there is no such string (the buffer then holds an empty string).
int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int nBufferMax);
