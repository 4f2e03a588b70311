#include "platform/app/memory_use.h"

#include <emscripten/heap.h>
#include <malloc.h>

namespace sluice::platform {

// The allocator's live blocks, and the WebAssembly memory the page holds (it only grows).
MemoryUse currentMemoryUse() {
    MemoryUse use;
    const struct mallinfo info = ::mallinfo();
    use.heapBytes = static_cast<std::size_t>(info.uordblks) + static_cast<std::size_t>(info.hblkhd);
    use.residentBytes = emscripten_get_heap_size();
    return use;
}

}  // namespace sluice::platform
