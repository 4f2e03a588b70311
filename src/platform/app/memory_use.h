#pragma once
// How much memory this process holds now, read from inside it: the live heap (what the program
// has allocated and not freed, as the allocator counts it, also under AddressSanitizer) and the
// resident set. Long runs record it to show that memory does not grow.

#include <cstddef>
#include <string>

namespace sluice::platform {

struct MemoryUse {
    std::size_t heapBytes = 0;      // live allocations
    std::size_t residentBytes = 0;  // pages in RAM (under ASan this includes its own shadow)
};

MemoryUse currentMemoryUse();
// "heap=<bytes> rss=<bytes>".
std::string describe(const MemoryUse& use);

}  // namespace sluice::platform
