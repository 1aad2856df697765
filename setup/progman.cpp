/* The Program Manager group through DDE, and uninstalling: the listed files, the group,
 * VANT.INI and the installation directory. */
#include "setup.h"

#include <cstdio>
#include <cstring>

namespace setup {

namespace {

const char kGroupCreate[] = "[creategroup(Quorvane, qvn)]";
const char kGroupDelete[] = "[DeleteGroup(Quorvane)]";
const char kDelete[] = "[Delete";

HDDEDATA ClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) {
    return 0;
}

/* "D\NAME" into buffer, a backslash only when D does not end in one; FALSE when it does not fit. */
BOOL ProgramPath(char* buffer, int size, const char* dir, const char* name) {
    size_t len = std::strlen(dir);
    const char* sep = (len > 0 && dir[len - 1] == '\\') ? "" : "\\";
    int n = std::snprintf(buffer, size, "%s%s%s", dir, sep, name);
    return n >= 0 && n < size;
}

/* The seven install commands for dir; FALSE when any of them does not fit its buffer. */
BOOL FormatInstallCommands(const char* dir, char commands[7][COMMAND_SIZE]) {
    char vant[PROGPATH_SIZE], readme[PROGPATH_SIZE], help[PROGPATH_SIZE];
    if (!ProgramPath(vant, sizeof vant, dir, "VANT.EXE") ||
        !ProgramPath(readme, sizeof readme, dir, "ZEPHED.EXE  README.DOC") ||
        !ProgramPath(help, sizeof help, dir, "VANT.HLP"))
        return FALSE;
    int n[7];
    n[0] = std::snprintf(commands[0], COMMAND_SIZE, "%s", kGroupCreate);
    // Each DeleteItem goes before the AddItem of the same name, so that installing again replaces
    // an item instead of doubling it.
    n[1] = std::snprintf(commands[1], COMMAND_SIZE, "[DeleteItem(Quorvane)]");
    n[2] = std::snprintf(commands[2], COMMAND_SIZE, "[AddItem(%s, %s )]", vant, "Quorvane");
    n[3] = std::snprintf(commands[3], COMMAND_SIZE, "[DeleteItem(Read Me)]");
    n[4] = std::snprintf(commands[4], COMMAND_SIZE, "[AddItem(%s, %s, %s\\VANTRM.ICO )]", readme,
                         "Read Me", dir);
    n[5] = std::snprintf(commands[5], COMMAND_SIZE, "[DeleteItem(Using QVN)]");
    n[6] = std::snprintf(commands[6], COMMAND_SIZE, "[AddItem(%s, %s, %s\\VANTHLP.ICO )]", help,
                         "Using QVN", dir);
    for (int v : n)
        if (v < 0 || v >= COMMAND_SIZE) return FALSE;
    return TRUE;
}

/* One conversation with Program Manager running the commands in order. nullptr when every
 * command was carried out, else what went wrong, in why (which names the step). */
const char* TalkToProgman(const char* const* commands, int count, char* why, int size) {
    PFNCALLBACK callback = MakeProcInstance(&ClientCallback, St().hInst);
    DWORD idInst = 0;
    if (DdeInitialize(&idInst, callback, CBF_FAIL_ALLSVRXACTIONS, 0) != DMLERR_NO_ERROR) {
        FreeProcInstance(callback);
        return "DDE could not be started.";
    }
    HCONV hConv = 0;
    for (int attempt = 0; attempt < 2 && !hConv; ++attempt) {
        HSZ hsz = DdeCreateStringHandle(idInst, "PROGMAN", CP_WINANSI);
        hConv = DdeConnect(idInst, hsz, hsz, nullptr);
        DdeFreeStringHandle(idInst, hsz);
        if (!hConv && attempt == 0) WinExec("Progman", SW_SHOWNORMAL);
    }
    const char* problem = nullptr;
    if (!hConv) {
        problem = DdeGetLastError(idInst) == DMLERR_SYS_ERROR
                      ? "the folder programs talk through cannot be used (the error output "
                        "names it)."
                      : "Program Manager does not answer.";
    }
    /* Every command is sent, as a failed one does not stop the others. A delete refused
     * finds nothing of that name (a first installation, a group never made): no failure. */
    for (int i = 0; hConv && i < count; ++i) {
        DWORD cb = static_cast<DWORD>(std::strlen(commands[i]) + 1);
        HDDEDATA hData = DdeCreateDataHandle(
            idInst, reinterpret_cast<LPBYTE>(const_cast<char*>(commands[i])), cb, 0, 0, 0, 0);
        HDDEDATA done = hData ? DdeClientTransaction(reinterpret_cast<LPBYTE>(hData), 0xFFFFFFFF,
                                                     hConv, 0, 0, XTYP_EXECUTE, 1000, nullptr)
                              : 0;
        UINT err = done ? DMLERR_NO_ERROR : DdeGetLastError(idInst);
        BOOL nothingToDelete = err == DMLERR_NOTPROCESSED &&
                               std::strncmp(commands[i], kDelete, sizeof kDelete - 1) == 0;
        if (!done && !problem && !nothingToDelete) {
            std::snprintf(why, size, "Program Manager %s the step %s.",
                          err == DMLERR_EXECACKTIMEOUT ? "did not answer in time to"
                          : err == DMLERR_NOTPROCESSED ? "refused"
                                                       : "stopped answering at",
                          commands[i]);
            problem = why;
        }
    }
    if (hConv) DdeDisconnect(hConv);
    DdeUninitialize(idInst);
    FreeProcInstance(callback);
    return problem;
}

/* Runs the commands until they are all carried out or the user gives up; FALSE then. */
BOOL GroupCommands(const char* const* commands, int count, const char* what) {
    for (;;) {
        char why[MESSAGE_SIZE];
        const char* problem = TalkToProgman(commands, count, why, sizeof why);
        if (!problem) return TRUE;
        char text[MESSAGE_SIZE + 80];
        std::snprintf(text, sizeof text, "Setup could not %s the program group Quorvane: %s", what,
                      problem);
        MessageBeep(MB_ICONSTOP);
        if (MessageBox(St().hwndSetup, text, "Velmora Installation",
                       MB_RETRYCANCEL | MB_ICONSTOP) != IDRETRY)
            return FALSE;
    }
}

} // namespace

/* The recorded directory is one setup may empty: a full path to a directory (or to nothing
 * any more: *exists tells) that is neither a drive root nor the Windows directory. */
BOOL IsRemovableDir(const char* dir, BOOL* exists) {
    char full[REMOVEDIR_SIZE + 16], windows[REMOVEDIR_SIZE + 16];
    if (!((dir[0] >= 'A' && dir[0] <= 'Z') || (dir[0] >= 'a' && dir[0] <= 'z')) || dir[1] != ':' ||
        dir[2] != '\\')
        return FALSE;
    if (!_fullpath(full, dir, sizeof full)) return FALSE;
    size_t len = std::strlen(full);
    while (len > 3 && full[len - 1] == '\\')
        full[--len] = '\0';
    if (len <= 3) return FALSE; /* "C:\" */
    unsigned attributes = 0;
    *exists = _dos_getfileattr(full, &attributes) == 0;
    if (*exists && !(attributes & _A_SUBDIR)) return FALSE;
    UINT n = GetWindowsDirectory(windows, sizeof windows);
    if (n > 0 && n < sizeof windows) {
        UpperCase(full);
        UpperCase(windows);
        size_t w = std::strlen(windows);
        while (w > 3 && windows[w - 1] == '\\')
            windows[--w] = '\0';
        if (std::strcmp(full, windows) == 0) return FALSE;
    }
    return TRUE;
}

BOOL FitsGroupCommands(const char* dir) {
    char commands[7][COMMAND_SIZE];
    if (!FormatInstallCommands(dir, commands)) return FALSE;
    /* the record must come back whole, and every removal path must fit */
    return std::strlen(dir) + 1 + 12 < REMOVEPATH_SIZE && std::strlen(dir) < REMOVEDIR_SIZE - 1;
}

BOOL CreateProgramGroup() {
    char commands[7][COMMAND_SIZE];
    if (!FormatInstallCommands(St().szDestDir, commands))
        return FALSE; /* refused at the dialog already */
    const char* list[7];
    for (int i = 0; i < 7; ++i)
        list[i] = commands[i];
    return GroupCommands(list, 7, "create");
}

BOOL DeleteProgramGroup() {
    const char* list[1] = {kGroupDelete};
    return GroupCommands(list, 1, "remove");
}

BOOL RemoveInstalledFiles() {
    SetupState& s = St();
    char value[512];
    int n = GetPrivateProfileString("REMOVE", "RemoveFrom", "", value, sizeof value, s.szIniPath);
    if (n <= 0) return FALSE;
    if (n >= REMOVEDIR_SIZE - 1 || static_cast<size_t>(n) + 1 + 12 >= REMOVEPATH_SIZE) {
        MessageBox(s.hwndSetup, "The recorded installation directory is too long to uninstall.",
                   "Uninstall Error", MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    BOOL exists = FALSE;
    if (!IsRemovableDir(value, &exists)) return FALSE;
    std::memcpy(s.szRemoveDir, value, static_cast<size_t>(n) + 1); /* fits: checked above */
    /* A directory deleted by hand leaves only the group and the record to remove. */
    for (int i = 0; exists && i < nSetupFiles; ++i)
        RemoveInstalledFile(i);
    /* A group that could not be removed (told already) keeps the record, so that running
     * Uninstall again once Program Manager answers finishes the job. */
    s.fGroupFailed = !DeleteProgramGroup();
    if (!s.fGroupFailed) w16_remove(s.szIniPath);
    return TRUE;
}

void RemoveInstalledFile(int i) {
    SetupState& s = St();
    if (i < 0 || i >= nSetupFiles) return;
    char path[REMOVEPATH_SIZE];
    std::snprintf(path, sizeof path, "%s", s.szRemoveDir);
    AddBackslash(path, sizeof path);
    size_t len = std::strlen(path);
    if (len + std::strlen(aszSetupFiles[i]) + 1 > sizeof path) return;
    char tmp[REMOVEPATH_SIZE];
    TempPath(tmp, sizeof tmp, s.szRemoveDir, i); /* left by an interrupted copy */
    w16_remove(tmp);
    if (!RecordedHere(s.szRemoveDir, aszSetupFiles[i])) return; /* the user's own */
    std::strcat(path, aszSetupFiles[i]);
    w16_remove(path);
    if (std::strstr(aszSetupFiles[i], ".EXE")) {
        len = std::strlen(path);
        std::memcpy(path + len - 3, "GID", 3);
        unsigned attributes = 0;
        if (_dos_getfileattr(path, &attributes) == 0) {
            _dos_setfileattr(path, attributes & ~_A_RDONLY);
            w16_remove(path);
        }
    }
}

void RemoveInstallDir() {
    SetupState& s = St();
    unsigned attributes = 0;
    if (_dos_getfileattr(s.szRemoveDir, &attributes) != 0) return; /* gone already */
    int drive = _getdrive();
    char letter = s.szRemoveDir[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter >= 'A' && letter <= 'Z') {
        _chdrive(letter - 'A' + 1);
        char root[4] = {letter, ':', '\\', '\0'};
        _chdir(root);
    }
    if (_rmdir(s.szRemoveDir) != 0) {
        char pattern[REMOVEPATH_SIZE];
        std::snprintf(pattern, sizeof pattern, "%s", s.szRemoveDir);
        AddBackslash(pattern, sizeof pattern);
        std::strncat(pattern, "*.*", sizeof pattern - std::strlen(pattern) - 1);
        char text[UNINSTALLMSG_SIZE + REMOVEDIR_SIZE];
        find_t entry;
        if (_dos_findfirst(pattern, _A_NORMAL, &entry) == 0)
            std::snprintf(text, sizeof text,
                          "Can not remove subdirectory %s because it contains files, including %s.",
                          s.szRemoveDir, entry.name);
        else
            std::snprintf(text, sizeof text, "Can not remove subdirectory %s!", s.szRemoveDir);
        MessageBeep(MB_ICONSTOP);
        MessageBox(s.hwndSetup, text, "Uninstall Error", MB_OK | MB_ICONSTOP);
    }
    _chdrive(drive);
}

} // namespace setup
