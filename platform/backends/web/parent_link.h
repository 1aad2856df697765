// A program started by a program on the web backend (help, Program Manager) serves a page
// of its own; it tells its parent's server, which offers the new page to the person's
// browser. W16_WEB_PARENT carries "PORT:TOKEN" of the parent's server to its children.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace w16 {

struct ParentServer {
    std::uint16_t port = 0;
    std::string token;
};

// "PORT:TOKEN" as the variable holds it; nothing when malformed.
std::optional<ParentServer> parseParentServer(std::string_view value);
// The target a child asks for on its parent's server.
std::string childAnnouncement(const ParentServer& parent, std::uint16_t port,
                              std::string_view token);
// Tells the parent's server about this program's page; false when it does not answer
// (gone, or not ours). Waits at most about a second.
bool announceToParent(const ParentServer& parent, std::uint16_t port, std::string_view token);

} // namespace w16
