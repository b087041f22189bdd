#pragma once

namespace vo {

// Hands the heap's free pages back to the system. A closed window frees a large scene at once; the allocator would
// otherwise keep those pages for the process, so an idle application stays as large as when the window was open.
void releaseFreeMemory();

} // namespace vo
