/* The install record in VANT.INI: where the suite went ("RemoveFrom") and which of the
 * listed files setup put there ("Files", names separated by commas). It is written before
 * the first file is copied, so an interrupted install can still be uninstalled, and again
 * when the copying is over, naming only what is really ours. A record without "Files" comes
 * from an older setup: every listed name in its directory counts as installed. */
#include "setup.h"

#include <cstdio>
#include <cstring>

namespace setup {

namespace {

const char kSection[] = "REMOVE";
const char kDirKey[] = "RemoveFrom";
const char kFilesKey[] = "Files";
const char kEveryFile[] = "*"; /* what an older record means without the key */

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

BOOL SameText(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (Upper(a[i]) != Upper(b[i])) return FALSE;
    return TRUE;
}

/* TRUE when name is an entry of the comma-separated list, ignoring case. */
BOOL ListHolds(const char* list, const char* name) {
    size_t n = std::strlen(name);
    for (const char* p = list; *p;) {
        const char* end = std::strchr(p, ',');
        size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (len == n && SameText(p, name, n)) return TRUE;
        if (!end) break;
        p = end + 1;
    }
    return FALSE;
}

} // namespace

BOOL SameDir(const char* a, const char* b) {
    size_t la = std::strlen(a), lb = std::strlen(b);
    while (la > 3 && a[la - 1] == '\\')
        --la;
    while (lb > 3 && b[lb - 1] == '\\')
        --lb;
    return la == lb && SameText(a, b, la);
}

BOOL RecordedHere(const char* dir, const char* name) {
    SetupState& s = St();
    char recorded[REMOVEDIR_SIZE];
    GetPrivateProfileString(kSection, kDirKey, "", recorded, sizeof recorded, s.szIniPath);
    if (!recorded[0] || !SameDir(recorded, dir)) return FALSE;
    char files[FILELIST_SIZE];
    GetPrivateProfileString(kSection, kFilesKey, kEveryFile, files, sizeof files, s.szIniPath);
    if (std::strcmp(files, kEveryFile) == 0) return TRUE;
    return ListHolds(files, name);
}

void WriteInstallRecord() {
    SetupState& s = St();
    char files[FILELIST_SIZE] = "";
    for (int i = 0; i < nSetupFiles; ++i) {
        if (!s.afInstall[i] && !s.afCopied[i]) continue;
        if (files[0]) std::strcat(files, ",");
        std::strcat(files, aszSetupFiles[i]); /* every name fits: FILELIST_SIZE holds them all */
    }
    WritePrivateProfileString(kSection, kDirKey, s.szDestDir, s.szIniPath);
    WritePrivateProfileString(kSection, kFilesKey, files, s.szIniPath);
}

} // namespace setup
