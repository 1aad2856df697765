// w16-launch: runs a DOS command line the way Program Manager starts an item, for the
// host's desktop entries.
//
//   w16-launch [--drive-c DIR] [--dir DOSDIR] [--] COMMAND LINE...
//
// The words after the options are joined with blanks into one DOS command line, which is
// split again by the platform's rules (never by a shell). The host gives DOSDIR and the
// command line in UTF-8; the platform takes them in its ANSI set. A document opens with the
// program its extension is associated with. Exit status 0 when the program started, 1
// when it could not be (the reason on standard error), 2 for a bad invocation.
#include "kernel/cp1252.h"
#include "kernel/instance.h"
#include "services/progman/item_start.h"
#include <w16/user.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::string driveC, dir, command;
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if ((arg == "--drive-c" || arg == "--dir") && i + 1 < argc) {
            (arg == "--dir" ? dir : driveC) = argv[++i];
            continue;
        }
        if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "w16-launch: unknown option %s\n", arg.c_str());
            return 2;
        }
        break;
    }
    for (; i < argc; ++i) {
        if (!command.empty()) command += ' ';
        command += argv[i];
    }
    if (command.empty()) {
        std::fprintf(stderr, "usage: w16-launch [--drive-c DIR] [--dir DOSDIR] [--] COMMAND...\n");
        return 2;
    }
    if (!driveC.empty()) ::setenv("W16_DRIVE_C", driveC.c_str(), 1);
    command = w16::cp1252FromUtf8(command, w16::Cp1252Mode::Replacing).text;
    dir = w16::cp1252FromUtf8(dir, w16::Cp1252Mode::Replacing).text;
    w16::Instance instance;
    UINT result = w16::progman::startCommand(command, dir, SW_SHOWNORMAL);
    if (result > 31) return 0;
    std::fprintf(stderr, "w16-launch: %s\n",
                 w16::progman::startFailureText(command, result).c_str());
    return 1;
}
