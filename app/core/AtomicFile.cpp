/*
 * Resolves links before handing the real target to the shared replacement, and moves a damaged
 * file aside by a rename that refuses to overwrite.
 */
#include "app/core/AtomicFile.h"

namespace vo {
namespace fs = std::filesystem;

void writeFileAtomically(const fs::path& path, const std::string& bytes, std::error_code& ec, bool createFolders) {
    ec.clear();
    if (createFolders && path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) return;
    }
    const fs::path target = followSymlinkChain(path, ec);
    if (ec) return;
    // A link may lead into a different folder from the one made above, so the target's folder is
    // made too.
    if (createFolders && target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) return;
    }
    // No mode given: an existing file keeps its bits, a new one gets 0666 minus the umask.
    replaceFileAtomically(target, bytes, {}, ec);
}

std::optional<fs::path> moveFileAside(const fs::path& path, std::error_code& ec, bool findFreeName) {
    ec.clear();
    const std::string base = path.string();
    const int tries = findFreeName ? 1000 : 1;
    for (int i = 0; i < tries; ++i) {
        const fs::path to =
            i == 0 ? fs::path(base + ".corrupt") : fs::path(base + "." + std::to_string(i) + ".corrupt");
        if (renameWithoutReplacing(path, to, ec)) return to;
        // Only a taken name is worth another try: x.json.corrupt, then x.json.1.corrupt. When
        // every name is taken, `ec` still says file_exists.
        if (ec != std::errc::file_exists) return std::nullopt;
    }
    return std::nullopt;
}

} // namespace vo
