/*
 * Encodes a surface to PNG in memory through a custom SDL stream, then writes the finished bytes
 * to disk in one step. The buffer functions are the stream's callbacks and reach their
 * GrowingBuffer through the stream's data1 pointer, so the buffer must outlive the stream.
 */
#include "platform/render/png_writer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/core/sdl_handles.h"
#include "platform/files/file_areas.h"

namespace sluice::platform {
namespace {

// An SDL stream that appends everything written to a string; it cannot fail short of memory.
struct GrowingBuffer {
    std::string bytes;
    size_t at = 0;
};

GrowingBuffer& bufferOf(SDL_RWops* rw) { return *static_cast<GrowingBuffer*>(rw->hidden.unknown.data1); }

Sint64 bufferSize(SDL_RWops* rw) { return static_cast<Sint64>(bufferOf(rw).bytes.size()); }

// With 100 bytes held and the position at 40, an offset of -10 leads to 30 from the current
// position and 90 from the end.
Sint64 bufferSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    GrowingBuffer& b = bufferOf(rw);
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(b.at) : static_cast<Sint64>(b.bytes.size());
    if (base + offset < 0) return SDL_SetError("seek before the start of a PNG buffer");
    b.at = static_cast<size_t>(base + offset);
    return static_cast<Sint64>(b.at);
}

size_t bufferRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

// Overwrites from the current position and grows only as needed: at 8 in a 10-byte buffer, writing
// 4 bytes replaces 2 and adds 2.
size_t bufferWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    GrowingBuffer& b = bufferOf(rw);
    const size_t n = size * count;
    if (b.at + n > b.bytes.size()) b.bytes.resize(b.at + n);
    std::memcpy(b.bytes.data() + b.at, data, n);
    b.at += n;
    return count;
}

// Frees the stream object alone; the bytes belong to writePNGFile, which reads them afterwards.
int bufferClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

bool writePNGFile(SDL_Surface* surface, const std::string& path) {
    if (!surface) return false;
    GrowingBuffer buffer;
    bool encoded = false;
    {
        const RWopsPtr rw(SDL_AllocRW());
        if (!rw) return false;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &buffer;
        rw->size = bufferSize;
        rw->seek = bufferSeek;
        rw->read = bufferRead;
        rw->write = bufferWrite;
        rw->close = bufferClose;
        // With freedst at 0 the stream stays with rw, which would otherwise release it a second
        // time.
        encoded = IMG_SavePNG_RW(surface, rw.get(), /*freedst=*/0) == 0;
    }
    // A failed encode stops here, before the file at path is touched.
    return encoded && !buffer.bytes.empty() && FileAreas::writeFile(path, buffer.bytes);
}

}  // namespace sluice::platform
