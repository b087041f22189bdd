#include "platform/MemoryRelease.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <sstream>
#include <string>
#include <sys/mman.h>

namespace vo::MemoryRelease {

void trimHeap() { malloc_trim(0); }

std::size_t pageOutFileMappings(const std::function<bool(std::string_view path)>& matches) {
#ifdef MADV_PAGEOUT
    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::size_t asked = 0;
    while (std::getline(maps, line)) {
        // start-end perms offset dev inode path
        std::istringstream fields(line);
        std::string range, perms, offset, dev, inode, path;
        fields >> range >> perms >> offset >> dev >> inode;
        std::getline(fields >> std::ws, path);
        // Only file pages the process never wrote: reclaiming them loses nothing.
        if (path.empty() || path.front() != '/' || perms.size() < 4 || perms[1] == 'w' || !matches(path)) continue;
        const auto dash = range.find('-');
        if (dash == std::string::npos) continue;
        const std::uintptr_t start = std::stoull(range.substr(0, dash), nullptr, 16);
        const std::uintptr_t end = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (end <= start) continue;
        if (madvise(reinterpret_cast<void*>(start), end - start, MADV_PAGEOUT) == 0) asked += end - start;
    }
    return asked;
#else
    (void)matches;
    return 0;
#endif
}

bool isGraphicsDriverFile(std::string_view path) {
    return path.find("/dri/") != std::string_view::npos || path.find("/libLLVM") != std::string_view::npos ||
           path.find("/libgallium") != std::string_view::npos || path.find("/libglapi") != std::string_view::npos;
}

} // namespace vo::MemoryRelease
