#include "platform/MemoryRelease.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <malloc.h>
#include <memory>
#include <string>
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

} // namespace
} // namespace vo
