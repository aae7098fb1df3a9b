#include "FreedMemory.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // Blocks below 32 MB come from the heap, so freeing them leaves them for the next table.
    // When the free memory at the top of a heap passes 64 MB, 64 MB of it stay with the program
    // (without the pad a trim gives back all of it, and the next table faults it in again).
    // Setting these fixes what the library would otherwise raise only after it has given back
    // the first large blocks.
    constexpr int kMegabyte = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, 32 * kMegabyte);
    mallopt(M_TRIM_THRESHOLD, 64 * kMegabyte);
    mallopt(M_TOP_PAD, 64 * kMegabyte);
#endif
}
