// The text form of a group file:
//
//   [Group]
//   Name=Quorvane
//   ShowCmd=1
//   [Item]
//   Name=Read Me
//   Command=C:\QVN\ZEPHED.EXE  README.DOC
//   IconPath=C:\QVN\VANTRM.ICO
//   IconIndex=0
//   Position=-1,-1
//   WorkingDir=C:\QVN
//   HotKey=0
//   Minimize=0
//
// The reader takes what makes sense and skips the rest: unknown lines and keys, overlong
// values (cut), numbers that are not numbers (defaults), items without a command.
#pragma once

#include "services/progman/program_group.h"

#include <optional>
#include <string>
#include <string_view>

namespace w16::progman {

constexpr std::size_t kMaxGroupFileBytes = 1 << 20;

// The group in text; nullopt when there is no [Group] with a name at all.
std::optional<ProgramGroup> parseGroupFile(std::string_view text);
std::string formatGroupFile(const ProgramGroup& group);

} // namespace w16::progman
