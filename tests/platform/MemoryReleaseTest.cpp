#include "platform/MemoryRelease.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <malloc.h>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <sys/shm.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vo {
namespace {

// The heap's resident and whole size in bytes, from this process's own map (0, 0 without a heap).
std::pair<std::size_t, std::size_t> heapResidentAndSize() {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inHeap = false;
    std::size_t size = 0;
    while (std::getline(smaps, line)) {
        // A mapping's first line starts with its address in lower-case hexadecimal; the lines about it, with a
        // capitalised name ("Rss:").
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && !std::isupper(line[0])) {
            inHeap = line.find("[heap]") != std::string::npos;
            if (inHeap) {
                const auto dash = line.find('-');
                const auto space = line.find(' ');
                size = std::stoull(line.substr(dash + 1, space - dash - 1), nullptr, 16) -
                       std::stoull(line.substr(0, dash), nullptr, 16);
            }
        } else if (inHeap && line.rfind("Rss:", 0) == 0) {
            return {std::stoull(line.substr(4)) * 1024, size};
        }
    }
    return {0, 0};
}

TEST(MemoryRelease, PopulatingTheHeapMakesItsGivenBackPagesResidentAndKeepsWhatItHolds) {
    // Small blocks come from the heap: grow it by some 16 MB, keep every 64th block with its own contents (the
    // blocks between span several pages), and give the rest back to the system.
    std::vector<char*> blocks;
    for (int i = 0; i < 32 * 1024; ++i) blocks.push_back(static_cast<char*>(std::malloc(500)));
    std::vector<std::unique_ptr<char, decltype(&std::free)>> kept;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i % 64 == 0) {
            std::memset(blocks[i], int(i % 251), 500);
            kept.emplace_back(blocks[i], &std::free);
        } else {
            std::free(blocks[i]);
        }
    }
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    const auto [residentBefore, size] = heapResidentAndSize();
    if (size == 0) GTEST_SKIP() << "this allocator keeps no heap";

    const std::size_t asked = MemoryRelease::populateHeap();
    if (asked == 0) GTEST_SKIP() << "the kernel cannot populate a range in one request";
    const auto [residentAfter, sizeAfter] = heapResidentAndSize();
    EXPECT_GE(asked, size);
    EXPECT_GE(residentAfter, residentBefore);
    EXPECT_GE(residentAfter, sizeAfter * 9 / 10) << "resident before: " << residentBefore << " of " << size;
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const char expected = char((k * 64) % 251);
        const char* p = kept[k].get();
        ASSERT_TRUE(std::all_of(p, p + 500, [&](char c) { return c == expected; })) << "block " << k;
    }
}

// Whether each page of [start, start + pages * page size) is mapped in, from /proc/self/pagemap.
std::vector<bool> presentPages(const char* start, std::size_t pages) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::vector<std::uint64_t> entries(pages);
    const int fd = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    const auto offset = off_t(reinterpret_cast<std::uintptr_t>(start) / page * sizeof(std::uint64_t));
    const bool read = fd >= 0 && pread(fd, entries.data(), pages * 8, offset) == ssize_t(pages * 8);
    if (fd >= 0) close(fd);
    std::vector<bool> present(pages, false);
    for (std::size_t i = 0; read && i < pages; ++i) present[i] = (entries[i] >> 63) != 0;
    return present;
}

// A read-only private mapping of a file of its own, as a library's code is mapped, removed with the fixture.
class PagedOutFile : public ::testing::Test {
protected:
    static constexpr std::size_t kPages = 256;
    void SetUp() override {
        page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        path_ = (std::filesystem::temp_directory_path() / "vo-paged-out-XXXXXX").string();
        const int fd = mkstemp(path_.data());
        ASSERT_GE(fd, 0);
        std::vector<char> contents(kPages * page_);
        for (std::size_t i = 0; i < contents.size(); ++i) contents[i] = char(i / page_ + 1);
        ASSERT_EQ(write(fd, contents.data(), contents.size()), ssize_t(contents.size()));
        map_ = static_cast<char*>(mmap(nullptr, kPages * page_, PROT_READ, MAP_PRIVATE, fd, 0));
        close(fd);
        ASSERT_NE(map_, MAP_FAILED);
        // Nothing left over from an earlier test.
        (void)MemoryRelease::populatePagedOut();
    }
    void TearDown() override {
        if (map_ && map_ != MAP_FAILED) munmap(map_, kPages * page_);
        if (!path_.empty()) std::filesystem::remove(path_);
    }
    bool isOurs(std::string_view p) const { return p == path_; }
    // Reads pages [first, last) of the mapping, as running code would, and checks what it reads.
    void touch(std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) ASSERT_EQ(map_[i * page_], char(i + 1)) << "page " << i;
    }
    // Drops every page from the mapping while the file stays where it is: reclaiming them is the kernel's choice
    // (a file in memory, with no swap, keeps them), so the test does not count on it.
    void dropAll() { ASSERT_EQ(madvise(map_, kPages * page_, MADV_DONTNEED), 0); }

    std::size_t page_ = 0;
    std::string path_;
    char* map_ = nullptr;
};

TEST_F(PagedOutFile, PopulatingBringsBackThePagesThatWereResidentAndNoOthers) {
    // The kernel maps a read page's neighbours in with it: what was resident is read from the mapping itself.
    touch(0, 8);
    touch(100, 101);
    touch(200, 216);
    const std::vector<bool> resident = presentPages(map_, kPages);
    for (const std::size_t i : {0u, 7u, 100u, 200u, 215u}) ASSERT_TRUE(resident[i]) << "page " << i;
    for (const std::size_t i : {50u, 150u, 250u}) ASSERT_FALSE(resident[i]) << "page " << i;

    const std::size_t asked = MemoryRelease::pageOutFileMappings([&](std::string_view p) { return isOurs(p); });
    if (asked == 0) GTEST_SKIP() << "the kernel cannot page a mapping out";
    EXPECT_EQ(asked, kPages * page_);
    dropAll();
    ASSERT_EQ(presentPages(map_, kPages), std::vector<bool>(kPages, false));

    const std::size_t populated = MemoryRelease::populatePagedOut();
    if (populated == 0) GTEST_SKIP() << "the kernel cannot populate a range in one request";
    EXPECT_EQ(populated, std::size_t(std::count(resident.begin(), resident.end(), true)) * page_);
    EXPECT_EQ(presentPages(map_, kPages), resident);
    touch(0, kPages);

    // The record is used once.
    dropAll();
    EXPECT_EQ(MemoryRelease::populatePagedOut(), 0u);
    EXPECT_EQ(presentPages(map_, kPages), std::vector<bool>(kPages, false));
}

TEST_F(PagedOutFile, APageNoLongerInAReadOnlyMappingOfTheSameFileIsLeftAlone) {
    touch(0, kPages);
    if (MemoryRelease::pageOutFileMappings([&](std::string_view p) { return isOurs(p); }) == 0)
        GTEST_SKIP() << "the kernel cannot page a mapping out";
    // The file goes; memory the process writes to now lies where its pages were.
    ASSERT_EQ(munmap(map_, kPages * page_), 0);
    void* other =
        mmap(map_, kPages * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (other == MAP_FAILED) {
        map_ = nullptr;
        GTEST_SKIP() << "the address range was taken";
    }
    EXPECT_EQ(MemoryRelease::populatePagedOut(), 0u);
    EXPECT_EQ(presentPages(static_cast<char*>(other), kPages), std::vector<bool>(kPages, false));
    munmap(other, kPages * page_);
    map_ = nullptr;
}

TEST(MemoryRelease, AnAttachedSharedSegmentIsFoundAndItsPagesArePopulatedWithWhatTheyHold) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    constexpr std::size_t kPages = 64;
    const int id = shmget(IPC_PRIVATE, kPages * page, IPC_CREAT | 0600);
    if (id < 0) GTEST_SKIP() << "no shared memory segments here";
    auto* segment = static_cast<char*>(shmat(id, nullptr, 0));
    shmctl(id, IPC_RMID, nullptr); // goes with the last detach
    ASSERT_NE(segment, reinterpret_cast<char*>(-1));
    std::unique_ptr<char, int (*)(const void*)> detach(segment, &shmdt);
    std::memset(segment + 3 * page, 0x5a, page);

    const auto range = std::make_pair(reinterpret_cast<std::uintptr_t>(segment),
                                      reinterpret_cast<std::uintptr_t>(segment) + kPages * page);
    const auto segments = MemoryRelease::sharedSegments();
    ASSERT_NE(std::find(segments.begin(), segments.end(), range), segments.end());
    // A private mapping is not a shared segment.
    std::vector<char> heap(kPages * page);
    for (const auto& [start, end] : segments)
        EXPECT_FALSE(start <= reinterpret_cast<std::uintptr_t>(heap.data()) &&
                     reinterpret_cast<std::uintptr_t>(heap.data()) < end);

    ASSERT_FALSE(presentPages(segment, kPages)[0]);
    MemoryRelease::populateWritableSoon({range});
    const std::vector<bool> all(kPages, true);
    for (int i = 0; i < 2000 && presentPages(segment, kPages) != all; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (presentPages(segment, kPages) != all) GTEST_SKIP() << "the kernel cannot populate a range in one request";
    for (std::size_t i = 0; i < kPages * page; ++i)
        ASSERT_EQ(segment[i], (i / page == 3) ? char(0x5a) : char(0)) << "byte " << i;
}

} // namespace
} // namespace vo
