#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace vo {

// Hands memory the process no longer uses back to the system.
namespace MemoryRelease {

// Returns the heap's free pages to the kernel (glibc keeps freed memory for reuse otherwise), with the small blocks
// the calling thread keeps cached for its next allocations: call it on the thread that did the work whose memory is
// to go back. It returns at once; the trim, then `afterwards` if given, run on a short-lived thread of their own.
void trimHeap(std::function<void()> afterwards = {});

// Makes the heap's pages that went back to the system (`trimHeap`) resident again, zeroed as a first touch would
// leave them, in one request to the kernel instead of a fault at each page: on a virtual machine each fault is a
// trap into the hypervisor, and the OpenGL driver's set-up after a quiet spell touched thousands of them on the GUI
// thread. Answers the bytes of the heap it asked about (0 where the kernel cannot do it).
std::size_t populateHeap();
// The same on a short-lived thread of its own: it returns at once, and the work about to allocate on the heap finds
// more and more of its pages ready.
void populateHeapSoon();

// Asks the kernel to reclaim the resident pages of the file mappings whose path `matches` (read-only or
// executable code and data of a library that sits idle). They stay mapped: a later use reads them back in.
// Which of their pages were resident is remembered for `populatePagedOut`. Answers the bytes of the mappings it
// asked about.
std::size_t pageOutFileMappings(const std::function<bool(std::string_view path)>& matches);

// Makes the pages the last `pageOutFileMappings` reclaimed resident again, and no others, in requests of a few
// hundred kilobytes (each holds the process's memory map; a thread that maps memory meanwhile waits only for one):
// the code that ran before will run again, and reading it back at one fault a page cost the GUI thread tens of
// milliseconds. A page whose address no longer lies in a read-only mapping of the same file is left alone. The
// record is then forgotten. Answers the bytes made resident (0 where the kernel cannot do it).
std::size_t populatePagedOut();
// The same on a short-lived thread of its own: it returns at once.
void populatePagedOutSoon();

// The shared memory segments (System V) the process has attached, as address ranges [first, second): a software
// OpenGL driver keeps a window's pixels in one, shared with the X server.
std::vector<std::pair<std::uintptr_t, std::uintptr_t>> sharedSegments();
// Makes the pages of `ranges` resident and writable, on a short-lived thread of its own, in one request each
// instead of a fault at each page; what they hold does not change (a page never touched reads as zeros, as it would
// at its first touch). For memory about to be written all over.
void populateWritableSoon(std::vector<std::pair<std::uintptr_t, std::uintptr_t>> ranges);

// Whether a mapped file is the OpenGL driver's code (Mesa's drivers and the compiler they load), which stays
// mapped once a context was made but is idle while no glow is drawn.
bool isGraphicsDriverFile(std::string_view path);

} // namespace MemoryRelease
} // namespace vo
