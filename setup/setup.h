/* setup: installs the suite from its distribution disk, makes the Program Manager group,
 * records where it installed, and removes it all again. One program-wide SetupState; the
 * window and dialog procedures switch on the message; exported routines are in capitals.
 * They live in namespace setup so that a test can run the program inside its own process. */
#pragma once

#include <w16/controls.h>
#include <w16/ddeml.h>
#include <w16/dialogs.h>
#include <w16/gdi.h>
#include <w16/kernel.h>
#include <w16/lzexpand.h>
#include <w16/menus.h>
#include <w16/modules.h>
#include <w16/resources.h>
#include <w16/styles.h>
#include <w16/user.h>

#include "res/resource.h"

#define SRCDIR_SIZE 126
#define DESTDIR_SIZE 126
#define INIPATH_SIZE 125
#define REMOVEDIR_SIZE 239
#define MODULEPATH_SIZE 80  /* the program path, at most 79 characters */
#define DESTENTRY_LIMIT 124 /* characters the destination field takes */
/* The command buffers hold every destination the field takes: two paths of 124 characters. */
#define COMMAND_SIZE 320    /* one Program Manager command */
#define PROGPATH_SIZE 160   /* a program path inside a command */
#define FILELIST_SIZE 160   /* the record's list of installed files */
#define MESSAGE_SIZE 400    /* a failure message, with a path and a command in it */
#define SETUP_FILES 11      /* entries of aszSetupFiles */
#define REMOVEPATH_SIZE 240 /* a file to delete on uninstall */
#define UNINSTALLMSG_SIZE 168

#define CHOICE_EXIT 0
#define CHOICE_INSTALL 201
#define CHOICE_UNINSTALL 204

#define WM_STARTSETUP (WM_USER + 1)
/* WM_USER itself is DM_GETDEFID, which the dialog manager sends the copying box too */
#define WM_STARTCOPY (WM_USER + 100)

typedef struct tagSETUPSTATE {
    HINSTANCE hInst;
    HWND hwndSetup;
    HBRUSH hbrGray;
    char szSrcDir[SRCDIR_SIZE];
    char szDestDir[DESTDIR_SIZE];
    char szIniPath[INIPATH_SIZE];
    char szRemoveDir[REMOVEDIR_SIZE];
    WORD iSetupChoice;
    BOOL fFirstPaint;
    BOOL fCopyStarted;
    BOOL fCopyGoOn;
    HWND hwndBar;
    int iPercent;                /* what the bar shows, so that it repaints the same */
    HWND hwndCopy;               /* the copying box while it runs, so its keys work while we pump */
    DWORD idInstLock;            /* DDE instance that holds the name "SETUP" while setup runs */
    BOOL afOurs[SETUP_FILES];    /* in the destination from an earlier install of ours */
    BOOL afInstall[SETUP_FILES]; /* to be installed: not a file of the user's kept at its asking */
    BOOL afCopied[SETUP_FILES];  /* put in place by this run */
    int nFailed;                 /* files that could not be installed */
    BOOL fGroupFailed;           /* the program group could not be made */
} SetupState;

namespace setup {

/* The program's state record, made when the program starts. */
SetupState& St();

extern const char* const aszSetupFiles[];
extern const int nSetupFiles;

/* setup.cpp */
LRESULT SETUPWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void RunSetup();
void CenterDialog(HWND hDlg);
BOOL CTLCOLORGRAY(WPARAM wParam);
BOOL WELCOMEDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL DONEDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
void AddBackslash(char* path, int size);
void UpperCase(char* text);

/* copy.cpp */
BOOL DESTDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL COPYDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL ABORTDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
/* Why a file could not be installed. */
enum { COPY_NOSOURCE = 1, COPY_NOTWRITABLE, COPY_WRITE, COPY_DAMAGED, COPY_INTHEWAY, COPY_REPLACE };
BOOL ASKABOUTUSERFILES(HWND hwndOwner);
int CopyOneFile(int i);
const char* CopyProblemText(int problem);
/* The new file of file i while it is being copied, beside its place in dir. */
void TempPath(char* path, int size, const char* dir, int i);
void DrawProgress(HWND hwndBar, int percent);
LRESULT BARWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PumpMessages();

/* record.cpp */
BOOL SameDir(const char* a, const char* b);
BOOL RecordedHere(const char* dir, const char* name);
void WriteInstallRecord();

/* progman.cpp */
BOOL FitsGroupCommands(const char* dir);
BOOL CreateProgramGroup();
BOOL DeleteProgramGroup();
BOOL RemoveInstalledFiles();
BOOL IsRemovableDir(const char* dir, BOOL* exists);
void RemoveInstalledFile(int i);
void RemoveInstallDir();

} // namespace setup
