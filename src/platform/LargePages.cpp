/*
 * Rounds the buffer inward to whole 2 MB pages and advises the kernel to back that span with huge
 * pages.
 */
#include "LargePages.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/mman.h>

#include <cstdint>
#endif

void PreferLargePages(void *buffer, std::size_t size)
{
#ifdef Q_OS_LINUX
    constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(buffer);
    // Example: start 1 MB and size 5 MB give first 2 MB and end 6 MB, so 4 MB are advised.
    const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (start + size) & ~(kLargePage - 1);
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(buffer);
    Q_UNUSED(size);
#endif
}
