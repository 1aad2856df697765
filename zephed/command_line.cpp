/* ZEPHED's command line: a document path and the optional switch "27" for macro mode. */
#include "zephed.h"

#include <cstring>
#include <strings.h>

namespace zephed {

/* The switch is the text after the last blank outside double quotes; unless that blank
   is the first character the line is cut there. The rest is the path, without the
   quotes a name with blanks comes in. */
char* ReadCommandLine(char* cmdLine, BOOL* pfMacroMode) {
    char* blank = nullptr;
    bool quoted = false;
    for (char* p = cmdLine; *p; ++p) {
        if (*p == '"')
            quoted = !quoted;
        else if (*p == ' ' && !quoted)
            blank = p;
    }
    if (blank) {
        if (::strcasecmp(blank + 1, "27") == 0) *pfMacroMode = TRUE;
        if (blank != cmdLine) *blank = '\0';
    }
    std::size_t n = std::strlen(cmdLine);
    if (n >= 2 && cmdLine[0] == '"' && cmdLine[n - 1] == '"') {
        cmdLine[n - 1] = '\0';
        return cmdLine + 1;
    }
    return cmdLine;
}

} // namespace zephed
