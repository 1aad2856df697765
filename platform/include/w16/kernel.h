// The platform's kernel: clock, files and directories, profiles, memory, system information
// and program start.
//
// Index
//   1. Clock            GetTickCount, GetCurrentTime
//   2. Files            OpenFile, _lopen .. _lclose, _hread, _hwrite
//   3. Buffered streams w16_fopen .. w16_fclose (C's buffered file reading and writing)
//   4. Directories      _chdir, _getcwd, _mkdir, _rmdir, _getdrive, _chdrive, w16_remove,
//   w16_rename,
//                       file attributes, _dos_findfirst/_dos_findnext, _dos_getdiskfree,
//                       GetWindowsDirectory, GetSystemDirectory
//   5. Profiles         GetPrivateProfileString/Int, WritePrivateProfileString, the WIN.INI forms
//   6. Memory           Global*, Local*, GetFreeSpace
//   7. System           GetWinFlags, WinExec
//
// Every path is a DOS path (drive letters, backslashes or slashes, any case); see
// kernel/dos_paths.h. No call throws; failures return the documented value.
#pragma once

#include <w16/types.h>

#include <cstdarg>
#include <cstddef>

// ---- 1. Clock -----------------------------------------------------------------------------

// Milliseconds since the platform started, 32 bits, wrapping. Never fails.
DWORD GetTickCount();
// The same as GetTickCount.
DWORD GetCurrentTime();

// ---- 2. Files -----------------------------------------------------------------------------

constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_SHARE_COMPAT = 0x0000;
constexpr UINT OF_SHARE_EXCLUSIVE = 0x0010;
constexpr UINT OF_SHARE_DENY_WRITE = 0x0020;
constexpr UINT OF_SHARE_DENY_READ = 0x0030;
constexpr UINT OF_SHARE_DENY_NONE = 0x0040;
constexpr UINT OF_PARSE = 0x0100;
constexpr UINT OF_DELETE = 0x0200;
constexpr UINT OF_VERIFY = 0x0400;
constexpr UINT OF_SEARCH = 0x0400;
constexpr UINT OF_CANCEL = 0x0800;
constexpr UINT OF_CREATE = 0x1000;
constexpr UINT OF_PROMPT = 0x2000;
constexpr UINT OF_EXIST = 0x4000;
constexpr UINT OF_REOPEN = 0x8000;

constexpr int OFS_MAXPATHNAME = 128;

struct OFSTRUCT {
    BYTE cBytes;     // size of the record
    BYTE fFixedDisk; // nonzero: the file is on a fixed disk
    UINT nErrCode;   // DOS error code of a failed call
    BYTE reserved[4];
    char szPathName[OFS_MAXPATHNAME]; // full DOS path of the file
};
using LPOFSTRUCT = OFSTRUCT*;

// _lopen modes (with the OF_SHARE_* bits, which are accepted and ignored).
constexpr int READ = 0;
constexpr int WRITE = 1;
constexpr int READ_WRITE = 2;

// Opens, creates, tests or deletes a file and fills *of; HFILE_ERROR (of->nErrCode set) on failure.
// OF_EXIST and OF_DELETE return a positive value on success; OF_PARSE only fills *of and returns 0.
HFILE OpenFile(LPCSTR fileName, OFSTRUCT* of, UINT style);
// Opens an existing file with READ, WRITE or READ_WRITE; HFILE_ERROR on failure.
HFILE _lopen(LPCSTR path, int mode);
// Creates or truncates a file, open for reading and writing (attribute 1: read-only
// afterwards); HFILE_ERROR on failure.
HFILE _lcreat(LPCSTR path, int attribute);
// Reads up to count bytes; the number read (0 at the end), or (UINT)HFILE_ERROR.
UINT _lread(HFILE file, void* buffer, UINT count);
// Writes count bytes; the number written, or (UINT)HFILE_ERROR. Count 0 truncates the
// file at the current position.
UINT _lwrite(HFILE file, const void* buffer, UINT count);
// The 32-bit forms of _lread and _lwrite; HFILE_ERROR on failure.
LONG _hread(HFILE file, void* buffer, LONG count);
LONG _hwrite(HFILE file, const void* buffer, LONG count);
// Moves the file position (origin 0 start, 1 current, 2 end); the new position or HFILE_ERROR.
LONG _llseek(HFILE file, LONG offset, int origin);
// Closes the file; 0, or HFILE_ERROR for a handle that is not open.
HFILE _lclose(HFILE file);

// ---- 3. Buffered streams ------------------------------------------------------------------
// C's buffered file reading and writing over DOS paths. Text and binary modes are the same
// (no newline translation). "w" and "w+" write to a temporary file beside the target and
// replace it at w16_fclose, so a failed write never loses the old content.

struct W16FILE;

// Opens a stream with a C mode ("r", "rb", "w", "wb", "a", "ab", "r+", "w+", "a+"); NULL on
// failure.
W16FILE* w16_fopen(LPCSTR dosPath, LPCSTR mode);
// Reads up to count items of size bytes; the number of whole items read.
size_t w16_fread(void* buffer, size_t size, size_t count, W16FILE* stream);
// Writes count items of size bytes; the number of whole items written.
size_t w16_fwrite(const void* buffer, size_t size, size_t count, W16FILE* stream);
// Reads at most n - 1 characters up to and including a line feed, always terminated;
// NULL at the end of the file when nothing was read, or on error.
char* w16_fgets(char* buffer, int n, W16FILE* stream);
// The next byte as an unsigned char, or -1 at the end of the file or on error.
int w16_fgetc(W16FILE* stream);
// Writes the string; a non-negative value, or -1 on error.
int w16_fputs(LPCSTR text, W16FILE* stream);
// Writes one byte; the byte, or -1 on error.
int w16_fputc(int c, W16FILE* stream);
// Formatted output as fprintf; the number of bytes written, or a negative value on error.
int w16_fprintf(W16FILE* stream, LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
int w16_vfprintf(W16FILE* stream, LPCSTR format, va_list args);
// Nonzero once a read has met the end of the file.
int w16_feof(W16FILE* stream);
// Nonzero once a read or write has failed.
int w16_ferror(W16FILE* stream);
// Moves the position (origin 0 start, 1 current, 2 end) and clears end of file; 0 or -1.
int w16_fseek(W16FILE* stream, long offset, int origin);
// The current position, or -1.
long w16_ftell(W16FILE* stream);
// Writes out buffered bytes; 0 or -1.
int w16_fflush(W16FILE* stream);
// Closes the stream (a "w" stream replaces its target now); 0, or -1 when anything failed,
// in which case a replaced target keeps its old content.
int w16_fclose(W16FILE* stream);

// ---- 4. Directories, attributes, find-first, disk space ------------------------------------

// Changes the current directory of the drive the path names (not the current drive); 0 or -1.
int _chdir(LPCSTR path);
// The current drive and directory ("C:\DIR") into buffer; buffer, or NULL when it is too small.
char* _getcwd(char* buffer, int size);
// The current directory of drive (0 current, 1 A: ...) into buffer; buffer, or NULL.
char* _getdcwd(int drive, char* buffer, int size);
// Creates a directory; 0 or -1 (an existing name fails).
int _mkdir(LPCSTR path);
// Removes an empty directory; 0 or -1.
int _rmdir(LPCSTR path);
// The current drive, 1 = A: .. 26 = Z:.
int _getdrive();
// Makes drive (1 = A: ..) the current drive; 0, or -1 for a drive that does not exist.
int _chdrive(int drive);
// Deletes a file; 0 or -1 (a read-only file is not deleted).
int w16_remove(LPCSTR path);
int _unlink(LPCSTR path);
// Renames a file or directory; 0 or -1 (an existing target fails, as in DOS).
int w16_rename(LPCSTR oldPath, LPCSTR newPath);
// Puts a finished file in place of target in one step, the target's old content staying
// whole until then: a program that runs the old file keeps it, the next start gets the new
// one. The file is synced first, the folder after. 0, or -1 (newFile stays) when either is
// not a plain file or the rename fails.
int w16_replace(LPCSTR newFile, LPCSTR target);

// 0 when the file or directory exists and allows mode (0 exists, 2 write, 4 read, 6 both), else -1.
int _access(LPCSTR path, int mode);
// The full DOS path ("C:\DIR\FILE.TXT") of a path into buffer; buffer, or NULL when the
// path is malformed or does not fit.
char* _fullpath(char* buffer, LPCSTR path, int size);

constexpr unsigned _A_NORMAL = 0x00;
constexpr unsigned _A_RDONLY = 0x01;
constexpr unsigned _A_HIDDEN = 0x02;
constexpr unsigned _A_SYSTEM = 0x04;
constexpr unsigned _A_VOLID = 0x08;
constexpr unsigned _A_SUBDIR = 0x10;
constexpr unsigned _A_ARCH = 0x20;

// The attributes of a file or directory into *attributes; 0, or a DOS error code (2, 3).
unsigned _dos_getfileattr(LPCSTR path, unsigned* attributes);
// Sets the attributes (only _A_RDONLY has an effect on the host); 0 or a DOS error code.
unsigned _dos_setfileattr(LPCSTR path, unsigned attributes);

struct find_t {
    char reserved[21]; // the search in progress
    char attrib;
    WORD wr_time; // DOS time: hours << 11 | minutes << 5 | seconds / 2
    WORD wr_date; // DOS date: (year - 1980) << 9 | month << 5 | day
    long size;
    char name[13]; // 8.3 name, upper case
};

// The first entry matching a pattern ("C:\DIR\*.*"); ordinary files always, hidden, system
// and directory entries when asked for by attributes. 0, or a DOS error code (2, 3, 18).
// Host names that do not fit the 8.3 form are not listed.
unsigned _dos_findfirst(LPCSTR pattern, unsigned attributes, find_t* entry);
// The next entry of the search; 0, or 18 when there are no more.
unsigned _dos_findnext(find_t* entry);

struct diskfree_t {
    unsigned total_clusters;
    unsigned avail_clusters;
    unsigned sectors_per_cluster;
    unsigned bytes_per_sector;
};

// Free space of drive (0 current, 1 A: ...); 0, or nonzero for a drive that does not answer.
// Clusters are clamped so that clusters x sectors x bytes fits 32 bits.
unsigned _dos_getdiskfree(unsigned drive, diskfree_t* info);

// "C:\WINDOWS" into buffer (made on first use); its length, or the size needed when
// buffer is too small (nothing written then).
UINT GetWindowsDirectory(LPSTR buffer, UINT size);
// "C:\WINDOWS\SYSTEM", as GetWindowsDirectory.
UINT GetSystemDirectory(LPSTR buffer, UINT size);

// ---- 5. Profiles --------------------------------------------------------------------------
// A plain file name means the Windows directory. Sections and keys match without regard to
// case; blanks around '=' and surrounding quotes of a value are dropped; ';' starts a comment.

// The value of key in section of file, else the default, truncated to size - 1 characters
// and terminated; the number of characters copied. A NULL section lists the sections and a
// NULL key the keys of the section, each terminated, with one more zero at the end.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName);
// The value read by the atoi rule (0 for text that is not a number), or the default when
// the key is missing.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);
// Sets key = value, creating file and section; a NULL value deletes the key, a NULL key the
// whole section. The file is replaced atomically. FALSE on failure (the file is unchanged).
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
// The same on WIN.INI in the Windows directory.
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size);
UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

// ---- 6. Memory ----------------------------------------------------------------------------

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_NOT_BANKED = 0x1000;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GMEM_NOTIFY = 0x4000;
constexpr UINT GMEM_LOWER = GMEM_NOT_BANKED;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
// GlobalFlags / LocalFlags results.
constexpr UINT GMEM_DISCARDED = 0x4000;
constexpr UINT GMEM_LOCKCOUNT = 0x00FF;
constexpr UINT GMEM_INVALID_HANDLE = 0x8000;

constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_MOVEABLE = 0x0002;
constexpr UINT LMEM_NOCOMPACT = 0x0010;
constexpr UINT LMEM_NODISCARD = 0x0020;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LMEM_MODIFY = 0x0080;
constexpr UINT LMEM_DISCARDABLE = 0x0F00;
constexpr UINT LHND = LMEM_MOVEABLE | LMEM_ZEROINIT;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;
constexpr UINT NONZEROLHND = LMEM_MOVEABLE;
constexpr UINT NONZEROLPTR = LMEM_FIXED;
constexpr UINT LMEM_DISCARDED = 0x4000;
constexpr UINT LMEM_LOCKCOUNT = 0x00FF;

// A new block of bytes (at most 16 MB - 64 KB); 0 on failure.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// The block's address (moveable blocks count a lock); NULL for a bad or discarded handle.
void* GlobalLock(HGLOBAL mem);
// Counts a lock off; nonzero while the block stays locked, FALSE when unlocked or bad.
BOOL GlobalUnlock(HGLOBAL mem);
// Resizes (or with GMEM_MODIFY changes the flags of) a block; the handle, or 0 on failure
// (the old block is unchanged). A locked block moves only when flags has GMEM_MOVEABLE.
HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags);
// Frees the block; 0, or the handle itself when it is not a live block.
HGLOBAL GlobalFree(HGLOBAL mem);
// The size of the block in bytes; 0 for a bad or discarded handle.
DWORD GlobalSize(HGLOBAL mem);
// The handle of the block at an address GlobalLock gave; 0 when there is none.
HGLOBAL GlobalHandle(const void* address);
// GMEM_DISCARDABLE, GMEM_DISCARDED and the lock count; GMEM_INVALID_HANDLE for a bad handle.
UINT GlobalFlags(HGLOBAL mem);
// Discards an unlocked discardable block (the handle stays valid); the handle, or 0.
HGLOBAL GlobalDiscard(HGLOBAL mem);
// The largest block GlobalAlloc could give now.
DWORD GlobalCompact(DWORD minFree);

// The Local forms: the same over the program's local heap, sizes up to 64 KB.
HLOCAL LocalAlloc(UINT flags, UINT bytes);
void* LocalLock(HLOCAL mem);
BOOL LocalUnlock(HLOCAL mem);
HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags);
HLOCAL LocalFree(HLOCAL mem);
UINT LocalSize(HLOCAL mem);
HLOCAL LocalHandle(const void* address);
UINT LocalFlags(HLOCAL mem);
HLOCAL LocalDiscard(HLOCAL mem);
UINT LocalCompact(UINT minFree);

// Free global memory in bytes, clamped to 32 bits; the flags are accepted and ignored.
DWORD GetFreeSpace(UINT flags);

// ---- 7. System ----------------------------------------------------------------------------

constexpr DWORD WF_PMODE = 0x0001;
constexpr DWORD WF_CPU286 = 0x0002;
constexpr DWORD WF_CPU386 = 0x0004;
constexpr DWORD WF_CPU486 = 0x0008;
constexpr DWORD WF_STANDARD = 0x0010;
constexpr DWORD WF_WIN286 = 0x0010;
constexpr DWORD WF_ENHANCED = 0x0020;
constexpr DWORD WF_WIN386 = 0x0020;
constexpr DWORD WF_CPU086 = 0x0040;
constexpr DWORD WF_CPU186 = 0x0080;
constexpr DWORD WF_LARGEFRAME = 0x0100;
constexpr DWORD WF_SMALLFRAME = 0x0200;
constexpr DWORD WF_80x87 = 0x0400;

// The machine's configuration: protected, enhanced mode on a 486 with a math coprocessor.
DWORD GetWinFlags();

// Starts a program from a DOS command line (program, then arguments split at blanks,
// double quotes group); the program is found by its path, or by name (".EXE" optional) in
// the current directory, the program's own directory, the Windows directory and the
// platform's program folder. A value above 31 on success, else 0 (out of memory),
// 2 (file not found), 3 (path not found), 11 (not a program).
UINT WinExec(LPCSTR commandLine, UINT cmdShow);

// ---- 8. The host: paths, the program's own record -------------------------------------------

// The DOS form of a host path (relative to the process's working directory when not
// absolute): "C:\..." inside drive C's directory, "Z:\..." elsewhere, upper case or, with
// asOnHost, as the host spells each component (long names, blanks, own case). Written with
// its terminating zero into buffer; the length, or 0 when it does not fit in size bytes.
size_t w16_dos_path(LPCSTR hostPath, BOOL asOnHost, LPSTR buffer, size_t size);
// The host path a DOS path names (each component found without regard to case, a missing
// last one kept as given) into buffer; the length, or 0 when the path is malformed, its drive
// does not exist or it does not fit in size bytes.
size_t w16_host_path(LPCSTR dosPath, LPSTR buffer, size_t size);

// A program's (or a library's) own record, one per platform instance: made with create the
// first time key is asked for, destroyed with destroy when the instance ends, records and the
// platform's own state newest first. key is any address unique to the record (a static
// object's); NULL when an argument is NULL or create returns NULL.
void* w16_instance_record(const void* key, void* (*create)(), void (*destroy)(void*));

// The record of type T (default-constructed on first use) in the current instance.
template <class T> T& w16_instance_record() {
    static const char key = 0;
    return *static_cast<T*>(w16_instance_record(
        &key, []() -> void* { return new T(); }, [](void* p) { delete static_cast<T*>(p); }));
}
