// The user's documents folder on the host, where printed PDF files go by default, so
// that they never land in a program's own folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace w16 {

// XDG_DOCUMENTS_DIR from the environment, else from user-dirs.dirs ($XDG_CONFIG_HOME,
// else ~/.config), else the home folder: the first that is an existing folder. Empty when
// not even the home folder exists.
std::string hostDocumentsFolder();

// The XDG_DOCUMENTS_DIR line of a user-dirs.dirs file ("$HOME/Documents" or an absolute
// path, quoted), with $HOME replaced; nullopt when the text names no such folder.
std::optional<std::string> documentsDirFromUserDirs(std::string_view text, const std::string& home);

} // namespace w16
