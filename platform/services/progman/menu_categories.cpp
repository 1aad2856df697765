#include "services/progman/menu_categories.h"

#include "kernel/command_line.h"
#include "kernel/drives.h"
#include "services/progman/item_start.h"

#include <array>
#include <string_view>

namespace w16::progman {

namespace {

struct KnownProgram {
    std::string_view name; // the program file's base name, upper case
    std::string_view categories;
};

// The programs of the suite and of the platform; the host's menu has no place of its own
// for the others.
constexpr std::array kKnownPrograms = {
    KnownProgram{"VANT", "Office;"},
    KnownProgram{"ZEPHED", "Utility;TextEditor;"},
    KnownProgram{"SETUP", "System;"},
    KnownProgram{"PROGMAN", "System;"},
    KnownProgram{"WINHELP", "Utility;Documentation;"},
};
constexpr std::string_view kOtherPrograms = "Utility;";

// "C:\QVN\VANT.EXE" -> "VANT".
std::string programName(const std::string& path) {
    std::size_t start = path.find_last_of("\\/:");
    std::string base = path.substr(start == std::string::npos ? 0 : start + 1);
    base = base.substr(0, base.find('.'));
    return upperDos(base);
}

} // namespace

std::string menuCategories(const ProgramItem& item) {
    auto words = splitCommandLine(resolveDocument(item.command));
    if (!words.empty()) {
        std::string name = programName(words[0]);
        for (const KnownProgram& known : kKnownPrograms)
            if (name == known.name) return std::string(known.categories);
    }
    return std::string(kOtherPrograms);
}

} // namespace w16::progman
