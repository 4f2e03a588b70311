/*
 * Formats the two figures as one line of plain byte counts.
 */
#include "platform/app/memory_use.h"

namespace sluice::platform {

std::string describe(const MemoryUse& use) {
    return "heap=" + std::to_string(use.heapBytes) + " rss=" + std::to_string(use.residentBytes);
}

}  // namespace sluice::platform
