// What Program Manager keeps, for the tests of programs that talk to it (setup): run with
// the environment of the Program Manager in question.
//   progman_probe group NAME    the group's items, one "name<TAB>command<TAB>icon" line each;
//                               exit 1 when there is no such group
//   progman_probe socket DRIVEC the folder of DDE sockets of a drive C, under the runtime folder
#include "services/dde/transport.h"
#include "services/progman/group_store.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "group") == 0) {
        w16::progman::GroupStore store;
        store.load();
        const w16::progman::ProgramGroup* g = store.find(argv[2]);
        if (!g) return 1;
        for (const auto& item : g->items)
            std::printf("%s\t%s\t%s\n", item.name.c_str(), item.command.c_str(),
                        item.iconPath.c_str());
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "socket") == 0) {
        std::printf("%s\n", w16::dde::driveNamespace(argv[2]).c_str());
        return 0;
    }
    std::fprintf(stderr, "usage: progman_probe group NAME | socket DRIVEC\n");
    return 2;
}
