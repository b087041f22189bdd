#pragma once
#include <cstddef>
#include <functional>
#include <string_view>

namespace vo {

// Hands memory the process no longer uses back to the system.
namespace MemoryRelease {

// Returns the heap's free pages to the kernel (glibc keeps freed memory for reuse otherwise), with the small blocks
// the calling thread keeps cached for its next allocations: call it on the thread that did the work whose memory is
// to go back. It returns at once; the trim, then `afterwards` if given, run on a short-lived thread of their own.
void trimHeap(std::function<void()> afterwards = {});

// Asks the kernel to reclaim the resident pages of the file mappings whose path `matches` (read-only or
// executable code and data of a library that sits idle). They stay mapped: a later use reads them back in.
// Answers the bytes of the mappings it asked about.
std::size_t pageOutFileMappings(const std::function<bool(std::string_view path)>& matches);

// Whether a mapped file is the OpenGL driver's code (Mesa's drivers and the compiler they load), which stays
// mapped once a context was made but is idle while no glow is drawn.
bool isGraphicsDriverFile(std::string_view path);

} // namespace MemoryRelease
} // namespace vo
