#include "FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // Blocks below 32 MB come from the heap, so freeing them leaves them for the next table;
    // up to 64 MB free at the top of a heap stay with the program. Setting both fixes what the
    // library would otherwise raise only after it has given back the first large blocks.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}
