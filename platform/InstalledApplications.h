#pragma once
#include "platform/Environment.h"

#include <string>

namespace vo {

// Whether a desktop application is installed for this user: a desktop entry named after it (exactly, or as the
// last part of a reverse-domain name such as "com.example.<name>") in the XDG application folders, Flatpak's
// exported entries included, or an executable of that name on $PATH. `name` is compared case-insensitively. A
// folder that cannot be read is a negative answer.
bool isApplicationInstalled(const std::string& name, const Environment& environment);

} // namespace vo
