// madvise over the 2 MiB-aligned inside of a buffer; small buffers and failures are ignored.
#include "platform/hugepages.h"

#include <cstdint>
#include <sys/mman.h>

void adviseHugePages(const void *start, qsizetype bytes)
{
    constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
    if (bytes < qsizetype(2 * kHuge))
        return;
    const auto begin = (reinterpret_cast<std::uintptr_t>(start) + kHuge - 1) & ~(kHuge - 1);
    const auto end
        = (reinterpret_cast<std::uintptr_t>(start) + std::uintptr_t(bytes)) & ~(kHuge - 1);
    if (end > begin)
        (void)::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
}
