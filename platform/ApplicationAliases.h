#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vo {

// How Linux names a running application: each may be empty.
struct LinuxApplicationTraits {
    std::string desktopID;   // desktop-entry id, with or without ".desktop"
    std::string wmClass;     // WM_CLASS class part
    std::string wmInstance;  // WM_CLASS instance part
    std::string processName; // executable's base name, else the kernel's command name
};

// The one table that translates Linux application identities into the application identifiers our rules use
// (presentation and meeting applications, terminals, agent hosts). Keys are lower case.
const std::vector<std::pair<std::string, std::string>>& applicationAliasTable();

// The identifier a Linux name stands for, looked up lower-cased with a trailing ".desktop" removed.
std::optional<std::string> aliasedApplicationIdentifier(std::string_view linuxName);

// An application's identity: the first of desktop id, WM_CLASS class, WM_CLASS instance and process name that the
// table knows gives its identifier; otherwise the application keeps its own name, lower-cased (desktop id, else
// WM_CLASS class, else instance, else process name). Empty when every trait is empty.
std::string applicationIdentity(const LinuxApplicationTraits& traits);

} // namespace vo
