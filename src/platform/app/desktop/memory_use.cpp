/*
 * Gathers the process's own memory figures: live heap bytes from the allocator, or from
 * AddressSanitizer when it is built in, and resident memory from the kernel.
 */
#include "platform/app/memory_use.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#define SLUICE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLUICE_ASAN 1
#endif
#endif

#ifdef SLUICE_ASAN
// The sanitizer's own allocator replaces malloc, so mallinfo2 would not see its blocks.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace sluice::platform {

MemoryUse currentMemoryUse() {
    MemoryUse use;
#ifdef SLUICE_ASAN
    use.heapBytes = __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = ::mallinfo2();
    // Blocks mapped on their own are counted apart from the rest.
    use.heapBytes = info.uordblks + info.hblkhd;
#endif
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    // 2500 resident pages of 4096 bytes give 10240000; an unreadable file leaves 0.
    if (statm >> pages >> resident) use.residentBytes = resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return use;
}

}  // namespace sluice::platform
