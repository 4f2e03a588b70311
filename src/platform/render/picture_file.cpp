#include "platform/render/picture_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace sluice::platform {
namespace {

constexpr std::array<unsigned char, 8> PNG_SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Segments walked before a JPEG's frame header; real files have a handful.
constexpr int MAX_JPEG_SEGMENTS = 1000;

// Reads n bytes at an offset of a picture's bytes; false when they are not all there.
class Source {
public:
    virtual ~Source() = default;
    virtual bool read(std::uint64_t offset, unsigned char* out, std::size_t n) = 0;
};

class BytesSource : public Source {
public:
    explicit BytesSource(std::string_view bytes) : bytes_(bytes) {}
    bool read(std::uint64_t offset, unsigned char* out, std::size_t n) override {
        if (offset > bytes_.size() || bytes_.size() - offset < n) return false;
        std::memcpy(out, bytes_.data() + offset, n);
        return true;
    }

private:
    std::string_view bytes_;
};

// Reads through an SDL stream, so that the header checked and the pixels decoded come from
// one open file.
class StreamSource : public Source {
public:
    explicit StreamSource(SDL_RWops* stream) : stream_(stream) {}
    bool read(std::uint64_t offset, unsigned char* out, std::size_t n) override {
        if (offset > static_cast<std::uint64_t>(INT64_MAX)) return false;
        if (SDL_RWseek(stream_, static_cast<Sint64>(offset), RW_SEEK_SET) < 0) return false;
        return SDL_RWread(stream_, out, 1, n) == n;
    }

private:
    SDL_RWops* stream_;
};

std::uint32_t bigEndian(const unsigned char* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | p[i];
    return value;
}

std::optional<PictureSize> sized(std::uint32_t width, std::uint32_t height) {
    constexpr std::uint32_t largest = 0x7FFFFFFF;
    if (width == 0 || height == 0 || width > largest || height > largest) return std::nullopt;
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

// The first chunk of a PNG is its header: 13 bytes of "IHDR" starting with width and height.
std::optional<PictureSize> pngSize(Source& source) {
    std::array<unsigned char, 24> head{};
    if (!source.read(0, head.data(), head.size())) return std::nullopt;
    if (std::memcmp(head.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    return sized(bigEndian(head.data() + 16, 4), bigEndian(head.data() + 20, 4));
}

// A start-of-frame marker: baseline, progressive or lossless, any coding; not DHT (C4), JPG
// (C8) or DAC (CC), which share the range.
bool isFrameMarker(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the segments after the start-of-image marker to the first frame header.
std::optional<PictureSize> jpegSize(Source& source) {
    std::uint64_t at = 2;
    for (int segment = 0; segment < MAX_JPEG_SEGMENTS; ++segment) {
        unsigned char marker[2];
        if (!source.read(at, marker, 2) || marker[0] != 0xFF) return std::nullopt;
        if (marker[1] == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        at += 2;
        // Markers without a length.
        if (marker[1] == 0x01 || (marker[1] >= 0xD0 && marker[1] <= 0xD8)) continue;
        if (marker[1] == 0xD9 || marker[1] == 0xDA) return std::nullopt;  // end, or scan data first
        unsigned char length[2];
        if (!source.read(at, length, 2)) return std::nullopt;
        const std::uint32_t segmentLength = bigEndian(length, 2);
        if (segmentLength < 2) return std::nullopt;
        if (isFrameMarker(marker[1])) {
            unsigned char frame[5];  // precision, height, width
            if (segmentLength < 7 || !source.read(at + 2, frame, 5)) return std::nullopt;
            return sized(bigEndian(frame + 3, 2), bigEndian(frame + 1, 2));
        }
        at += segmentLength;
    }
    return std::nullopt;
}

enum class Format { None, Png, Jpeg };

Format formatOf(Source& source) {
    std::array<unsigned char, 8> start{};
    if (!source.read(0, start.data(), 2)) return Format::None;
    if (start[0] == 0xFF && start[1] == 0xD8) return Format::Jpeg;
    if (source.read(0, start.data(), start.size()) && start == PNG_SIGNATURE) return Format::Png;
    return Format::None;
}

std::optional<PictureSize> sizeFrom(Source& source, Format format) {
    switch (format) {
        case Format::Png: return pngSize(source);
        case Format::Jpeg: return jpegSize(source);
        case Format::None: break;
    }
    return std::nullopt;
}

void ensureImageLoader() {
    // Loads may start on the download thread as well as the event thread.
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

}  // namespace

std::optional<PictureSize> pictureSizeOf(std::string_view bytes) {
    BytesSource source(bytes);
    return sizeFrom(source, formatOf(source));
}

std::optional<PictureSize> readPictureSize(const std::filesystem::path& file) {
    const RWopsPtr in(SDL_RWFromFile(file.c_str(), "rb"));
    if (!in) return std::nullopt;
    StreamSource source(in.get());
    return sizeFrom(source, formatOf(source));
}

SurfacePtr decodePictureFile(const std::filesystem::path& file, int maxSide) {
    const RWopsPtr in(SDL_RWFromFile(file.c_str(), "rb"));
    if (!in) return nullptr;
    StreamSource source(in.get());
    const Format format = formatOf(source);
    const auto declared = sizeFrom(source, format);
    if (!declared || !declared->within(maxSide) || SDL_RWseek(in.get(), 0, RW_SEEK_SET) != 0) return nullptr;
    ensureImageLoader();
    // Decoded as the format the header was read as, never guessed again from the contents.
    SurfacePtr surface(format == Format::Png ? IMG_LoadPNG_RW(in.get()) : IMG_LoadJPG_RW(in.get()));
    // A file whose pixels disagree with its header is not trusted either.
    if (surface && (surface->w > maxSide || surface->h > maxSide)) return nullptr;
    return surface;
}

bool pictureDecodes(const std::filesystem::path& file, int maxSide) {
    return decodePictureFile(file, maxSide) != nullptr;
}

}  // namespace sluice::platform
