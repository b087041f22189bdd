#include "platform/MemoryRelease.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <vector>

namespace vo::MemoryRelease {

namespace {

#ifdef __GLIBC__
// glibc keeps up to seven freed blocks of each small size (16-byte steps up to 1032 bytes) in a cache of the thread
// that freed them, and malloc_trim leaves that cache alone: every cached block keeps its page resident. After a
// burst of work such as the GL driver compiling its shaders, those blocks lie all over a heap that grew to tens of
// megabytes, and pin about a megabyte of otherwise free pages. Allocating them takes them out of the calling
// thread's cache (blocks the cache did not hold come fresh from the heap); freeing them on a thread that then ends
// puts them back into the heap proper, since an ending thread hands its cache back, where the trim releases them.
std::vector<void*> takeCachedBlocks() {
    constexpr std::size_t kSmallest = 24, kLargest = 1032, kStep = 16, kPerSize = 7;
    std::vector<void*> blocks;
    blocks.reserve(((kLargest - kSmallest) / kStep + 1) * kPerSize);
    for (std::size_t size = kSmallest; size <= kLargest; size += kStep)
        for (std::size_t i = 0; i < kPerSize; ++i)
            if (void* block = std::malloc(size)) blocks.push_back(block);
    return blocks;
}

void freeAll(const std::vector<void*>& blocks) {
    for (void* block : blocks) std::free(block);
}

void returnAndTrim(const std::vector<void*>& blocks, const std::function<void()>& afterwards) {
    try {
        std::thread([&blocks] { freeAll(blocks); }).join();
    } catch (const std::system_error&) {
        freeAll(blocks); // no thread to spare: they go back to this thread's cache
    }
    malloc_trim(0);
    if (afterwards) afterwards();
}
#endif

// One line of /proc/self/maps: its address range and its path (empty for an anonymous mapping).
struct Mapping {
    std::uintptr_t start = 0, end = 0;
    std::string perms, path;
};

std::optional<Mapping> parseMapping(const std::string& line) {
    // start-end perms offset dev inode path
    std::istringstream fields(line);
    std::string range, offset, dev, inode;
    Mapping m;
    fields >> range >> m.perms >> offset >> dev >> inode;
    std::getline(fields >> std::ws, m.path);
    const auto dash = range.find('-');
    if (dash == std::string::npos) return std::nullopt;
    try {
        m.start = std::stoull(range.substr(0, dash), nullptr, 16);
        m.end = std::stoull(range.substr(dash + 1), nullptr, 16);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (m.end <= m.start) return std::nullopt;
    return m;
}

} // namespace

void trimHeap(std::function<void()> afterwards) {
#ifdef __GLIBC__
    auto blocks = std::make_shared<std::vector<void*>>(takeCachedBlocks());
    // Trimming a heap that grew to tens of megabytes takes milliseconds: not on the caller's (GUI) thread.
    try {
        std::thread([blocks, afterwards] { returnAndTrim(*blocks, afterwards); }).detach();
    } catch (const std::system_error&) {
        returnAndTrim(*blocks, afterwards);
    }
#else
    if (afterwards) afterwards();
#endif
}

std::size_t populateHeap() {
    // Linux 5.14 and later; older headers lack the name.
    constexpr int kPopulateWrite = 23;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const auto m = parseMapping(line);
        if (!m || m->path != "[heap]") continue;
        // Pages already resident are left as they are; the others read as zeros, as they would at their first touch.
        if (madvise(reinterpret_cast<void*>(m->start), m->end - m->start, kPopulateWrite) != 0) return 0;
        return m->end - m->start;
    }
    return 0;
}

void populateHeapSoon() {
    try {
        std::thread([] { (void)populateHeap(); }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the pages come in one by one as they are touched, as they always did.
    }
}

std::size_t pageOutFileMappings(const std::function<bool(std::string_view path)>& matches) {
#ifdef MADV_PAGEOUT
    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::size_t asked = 0;
    while (std::getline(maps, line)) {
        const auto m = parseMapping(line);
        // Only file pages the process never wrote: reclaiming them loses nothing.
        if (!m || m->path.empty() || m->path.front() != '/' || m->perms.size() < 4 || m->perms[1] == 'w' ||
            !matches(m->path))
            continue;
        if (madvise(reinterpret_cast<void*>(m->start), m->end - m->start, MADV_PAGEOUT) == 0)
            asked += m->end - m->start;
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
