/*
 * Returns free heap memory to the system through glibc's malloc_trim.
 */
#include "platform/FreeMemory.h"

#include <malloc.h>

namespace vo {

void releaseFreeMemory() { malloc_trim(0); }

} // namespace vo
