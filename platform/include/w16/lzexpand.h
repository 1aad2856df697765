// The LZ expansion library: reading files stored in the SZDD compressed form.
//
// LZOpenFile and LZInit hand out an LZ handle (400 and up) for a compressed file and pass the
// plain file handle through for any other file, so every call below takes either. A plain
// file reads and copies unchanged. LZClose closes the file behind an LZ handle too.
// Every path is a DOS path; files go through the kernel's OpenFile/_l* calls.
#pragma once

#include <w16/kernel.h>
#include <w16/types.h>

constexpr int LZERROR_BADINHANDLE = -1;
constexpr int LZERROR_BADOUTHANDLE = -2;
constexpr int LZERROR_READ = -3;
constexpr int LZERROR_WRITE = -4;
constexpr int LZERROR_GLOBALLOC = -5;
constexpr int LZERROR_GLOBLOCK = -6;
constexpr int LZERROR_BADVALUE = -7;
constexpr int LZERROR_UNKNOWNALG = -8;

// Prepares the shared buffer CopyLZFile uses; 1, or LZERROR_GLOBALLOC when it cannot be had.
INT LZStart();
// Frees what LZStart prepared. Harmless without LZStart.
void LZDone();

// OF_READ: opens the file, or, when it does not exist, its compressed name (last character of
// the extension replaced by '_', "._" added when there is none), then as LZInit. Other styles
// (OF_CREATE ...) go to OpenFile unchanged. A handle, or LZERROR_BADINHANDLE when nothing
// opens, or LZInit's error (the file is then closed).
HFILE LZOpenFile(LPCSTR fileName, OFSTRUCT* reOpen, UINT style);
// Takes an open file: an LZ handle when it is compressed (the handle then owns the file), the
// same handle, rewound, when it is not; LZERROR_BADINHANDLE, LZERROR_READ (truncated header),
// LZERROR_UNKNOWNALG or LZERROR_GLOBALLOC (all 16 LZ handles in use) on failure.
HFILE LZInit(HFILE source);
// Reads up to count expanded bytes; the number read (0 at the end), LZERROR_BADINHANDLE,
// LZERROR_BADVALUE (count < 0) or LZERROR_READ (data ends before the declared length).
INT LZRead(HFILE file, LPSTR buffer, INT count);
// Moves in the expanded data (origin 0 start, 1 current, 2 end); the new position,
// LZERROR_BADINHANDLE, LZERROR_BADVALUE (outside 0..length or a bad origin) or LZERROR_READ.
LONG LZSeek(HFILE file, LONG offset, INT origin);
// Writes the rest of the source, expanded, to the plain file dest; the bytes written, or
// LZERROR_BADINHANDLE, LZERROR_BADOUTHANDLE, LZERROR_READ, LZERROR_WRITE, LZERROR_GLOBALLOC.
LONG LZCopy(HFILE source, HFILE dest);
// As LZCopy, through the buffer LZStart prepared when there is one.
LONG CopyLZFile(HFILE source, HFILE dest);
// Closes an LZ handle and its file, or a plain file. Unknown handles are ignored.
void LZClose(HFILE file);
// The original name of a compressed file: the source name with its trailing '_' replaced by
// the stored character (or dropped when none is stored); a plain file's name unchanged.
// TRUE, LZERROR_BADINHANDLE when the file cannot be read, LZERROR_BADVALUE for a null or
// over-long (128 bytes or more) name. buffer receives at most strlen(source) + 1 bytes.
INT GetExpandedName(LPCSTR source, LPSTR buffer);
