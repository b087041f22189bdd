#include "platform/MemoryRelease.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <unistd.h>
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

// Address ranges, page aligned: [first, second).
using Ranges = std::vector<std::pair<std::uintptr_t, std::uintptr_t>>;

// Pages of a file mapping that were resident when it was paged out.
struct PagedOut {
    std::string path;
    Ranges ranges;
};

std::mutex& pagedOutMutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<PagedOut>& pagedOut() {
    static std::vector<PagedOut> record;
    return record;
}

// The runs of resident pages in [start, end), from /proc/self/pagemap (bit 63 of each page's entry: present).
Ranges residentRuns(int pagemap, std::uintptr_t start, std::uintptr_t end) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    Ranges runs;
    const std::size_t count = (end - start) / page;
    std::vector<std::uint64_t> entries(count);
    const auto bytes = static_cast<ssize_t>(count * sizeof(std::uint64_t));
    if (count == 0 ||
        pread(pagemap, entries.data(), std::size_t(bytes), off_t(start / page * sizeof(std::uint64_t))) != bytes)
        return runs;
    for (std::size_t i = 0; i < count;) {
        if (!(entries[i] >> 63)) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < count && (entries[j] >> 63)) ++j;
        runs.emplace_back(start + i * page, start + j * page);
        i = j;
    }
    return runs;
}

bool readOnlyFile(const Mapping& m) {
    return !m.path.empty() && m.path.front() == '/' && m.perms.size() >= 4 && m.perms[1] != 'w';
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
    const int pagemap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    std::vector<PagedOut> record;
    std::string line;
    std::size_t asked = 0;
    while (std::getline(maps, line)) {
        const auto m = parseMapping(line);
        // Only file pages the process never wrote: reclaiming them loses nothing.
        if (!m || !readOnlyFile(*m) || !matches(m->path)) continue;
        Ranges runs = pagemap >= 0 ? residentRuns(pagemap, m->start, m->end) : Ranges{};
        if (madvise(reinterpret_cast<void*>(m->start), m->end - m->start, MADV_PAGEOUT) != 0) continue;
        asked += m->end - m->start;
        if (!runs.empty()) record.push_back({m->path, std::move(runs)});
    }
    if (pagemap >= 0) close(pagemap);
    std::lock_guard lock(pagedOutMutex());
    pagedOut() = std::move(record);
    return asked;
#else
    (void)matches;
    return 0;
#endif
}

std::size_t populatePagedOut() {
    // Linux 5.14 and later; older headers lack the name.
    constexpr int kPopulateRead = 22;
    constexpr std::uintptr_t kChunk = 256 * 1024;
    std::vector<PagedOut> record;
    {
        std::lock_guard lock(pagedOutMutex());
        record.swap(pagedOut());
    }
    if (record.empty()) return 0;
    // The mappings as they are now: a recorded range is populated only where the same file is still mapped read-only.
    std::vector<Mapping> now;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (auto m = parseMapping(line); m && readOnlyFile(*m)) now.push_back(std::move(*m));
    std::size_t populated = 0;
    for (const PagedOut& file : record) {
        for (const auto& [start, end] : file.ranges) {
            for (const Mapping& m : now) {
                if (m.path != file.path || m.end <= start || m.start >= end) continue;
                for (std::uintptr_t a = std::max(start, m.start), stop = std::min(end, m.end); a < stop; a += kChunk) {
                    const std::uintptr_t length = std::min(kChunk, stop - a);
                    if (madvise(reinterpret_cast<void*>(a), length, kPopulateRead) != 0) return populated;
                    populated += length;
                }
            }
        }
    }
    return populated;
}

void populatePagedOutSoon() {
    try {
        std::thread([] { (void)populatePagedOut(); }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the pages come back one fault at a time, where they are used.
    }
}

Ranges sharedSegments() {
    Ranges segments;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const auto m = parseMapping(line);
        // The kernel names an attached segment after its key, "/SYSV" and eight hexadecimal digits.
        if (m && m->perms.size() >= 4 && m->perms[3] == 's' && m->path.rfind("/SYSV", 0) == 0)
            segments.emplace_back(m->start, m->end);
    }
    return segments;
}

void populateWritableSoon(Ranges ranges) {
    // Linux 5.14 and later; older headers lack the name.
    constexpr int kPopulateWrite = 23;
    if (ranges.empty()) return;
    auto populate = [ranges = std::move(ranges)] {
        for (const auto& [start, end] : ranges)
            if (madvise(reinterpret_cast<void*>(start), end - start, kPopulateWrite) != 0) return;
    };
    try {
        std::thread(std::move(populate)).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the pages come in one fault at a time, where they are written.
    }
}

bool isGraphicsDriverFile(std::string_view path) {
    return path.find("/dri/") != std::string_view::npos || path.find("/libLLVM") != std::string_view::npos ||
           path.find("/libgallium") != std::string_view::npos || path.find("/libglapi") != std::string_view::npos;
}

} // namespace vo::MemoryRelease
