// sluice-atlas --size WxH --padding P --png OUT.png --descriptor OUT.jsn --header OUT.h NAME=IN.png...
//
// Packs the pictures into one sheet: each loses its fully transparent border, the frames are
// numbered 1.. in the byte order of their names, and the sheet, its descriptor and a header
// with the same frame table are written from this one run, so the three always agree.
// Fails with exit code 1 and writes nothing when a picture is missing, fully transparent or
// does not fit.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "atlas_image.h"
#include "atlas_output.h"
#include "shelf_packer.h"

namespace {

using namespace sluice::atlas;

// Zero sizes and empty strings stand for "not given"; parse() checks for them once all arguments
// are read.
struct Options {
    int width = 0;
    int height = 0;
    int padding = 2;
    std::string png, descriptor, header;
    std::map<std::string, std::string> frames;  // name -> picture; a std::map keeps byte order
};

// Exit code 2 marks a bad command line, apart from the 1 that fail() returns for a run that could
// not be completed.
int usage() {
    std::fputs("usage: sluice-atlas --size WxH [--padding P] --png OUT.png --descriptor OUT.jsn --header OUT.h "
               "NAME=IN.png...\n",
               stderr);
    return 2;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "sluice-atlas: %s\n", message.c_str());
    return 1;
}

// Takes decimal digits only, so signs and blanks are refused. The limit of six characters keeps
// the value at 999999 or less, and the multiplication cannot overflow an int.
std::optional<int> parseCount(std::string_view text) {
    if (text.empty() || text.size() > 6) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Frame names go into C++ and JSON text unescaped, so they are kept to a plain alphabet.
bool plainName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Reads the arguments in one pass and stops at the first bad one with the reason in error. An
// option that is last and lacks its value matches no branch and ends as an unexpected argument. A
// repeated option overwrites the earlier value, while a repeated frame name is an error.
std::optional<Options> parse(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--size" && hasValue) {
            const std::string_view size = argv[++i];
            const auto x = size.find('x');
            // Without an x both halves are empty and the size is refused. "512x" fails on its
            // empty height, and "64x64x2" fails because its second half, "64x2", is not all
            // digits.
            const auto w = x == std::string_view::npos ? std::nullopt : parseCount(size.substr(0, x));
            const auto h = x == std::string_view::npos ? std::nullopt : parseCount(size.substr(x + 1));
            if (!w || !h || *w == 0 || *h == 0) {
                error = "bad --size " + std::string(size);
                return std::nullopt;
            }
            o.width = *w;
            o.height = *h;
        } else if (arg == "--padding" && hasValue) {
            const auto p = parseCount(argv[++i]);
            if (!p) {
                error = "bad --padding";
                return std::nullopt;
            }
            o.padding = *p;
        } else if (arg == "--png" && hasValue) {
            o.png = argv[++i];
        } else if (arg == "--descriptor" && hasValue) {
            o.descriptor = argv[++i];
        } else if (arg == "--header" && hasValue) {
            o.header = argv[++i];
        } else if (const auto eq = arg.find('='); eq != std::string_view::npos && !arg.starts_with("--")) {
            // The split is at the first equals sign, so the picture's path may contain more of
            // them.
            const std::string name(arg.substr(0, eq));
            if (!plainName(name)) {
                error = "bad frame name '" + name + "'";
                return std::nullopt;
            }
            // emplace leaves an existing entry alone and returns false in second, which is how a
            // duplicate name is noticed.
            if (!o.frames.emplace(name, std::string(arg.substr(eq + 1))).second) {
                error = "frame '" + name + "' given twice";
                return std::nullopt;
            }
        } else {
            error = "unexpected argument " + std::string(arg);
            return std::nullopt;
        }
    }
    // Height needs no test of its own: --size sets both numbers together and refuses a zero in
    // either.
    if (o.width == 0 || o.png.empty() || o.descriptor.empty() || o.header.empty() || o.frames.empty()) {
        error = "--size, --png, --descriptor, --header and at least one frame are needed";
        return std::nullopt;
    }
    return o;
}

// Writes beside the target and renames, so a failed run never leaves half a file behind.
bool writeText(const std::string& path, const std::string& text, std::string& error) {
    // The temporary file is in the target's own folder, so the rename stays within one file system
    // and replaces the target in one step.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing brings out write errors still held back by buffering, and it also fails when
        // the file could not be opened. The inner scope then closes the file before it is renamed.
        if (!out.flush()) {
            error = "cannot write " + temp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) error = "cannot write " + path + ": " + ec.message();
    return !ec;
}

// A bare file name has no parent and passes at once; a folder that already exists is no error
// either.
bool ensureParent(const std::string& path) {
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "sluice-atlas: %s\n", error.c_str());
        return usage();
    }

    std::vector<RgbaImage> pictures;
    PackedSheet sheet{options->width, options->height, {}};
    std::vector<PackSize> sizes;
    // The map's order becomes the frame numbering. sheet.frames, sizes and pictures each gain one
    // entry per round, so the same index means the same frame in all three and in the packer's
    // result.
    for (const auto& [name, path] : options->frames) {
        auto picture = RgbaImage::load(path, error);
        if (!picture) return fail("cannot read " + path + " (" + name + "): " + error);
        const auto bounds = picture->opaqueBounds();
        if (!bounds) return fail(path + " (" + name + ") is fully transparent");
        PackedFrame frame;
        frame.name = name;
        frame.source = *bounds;
        frame.fullWidth = picture->width();
        frame.fullHeight = picture->height();
        // Comparing sizes is enough: bounds as large as the picture can only start at (0, 0).
        frame.trimmed = bounds->width != picture->width() || bounds->height != picture->height();
        sizes.push_back({bounds->width, bounds->height});
        sheet.frames.push_back(frame);
        pictures.push_back(std::move(*picture));
    }

    const auto placed = packShelves(sizes, sheet.width, sheet.height, options->padding);
    if (!placed) {
        return fail(std::to_string(sizes.size()) + " frames do not fit on a " + std::to_string(sheet.width) + "x" +
                    std::to_string(sheet.height) + " sheet with padding " + std::to_string(options->padding));
    }

    RgbaImage image(sheet.width, sheet.height);
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        PackedFrame& frame = sheet.frames[i];
        frame.rect = (*placed)[i];
        // Each frame spreads by half the padding, so neighbours cannot paint over each other. With
        // padding 2 each spreads 1 pixel and they just meet; with padding 3 each still spreads 1
        // and a transparent pixel remains between.
        image.blit(pictures[i], frame.source, frame.rect.x, frame.rect.y, options->padding / 2);
    }

    // All output folders are made before the first file is written, so a folder that cannot be
    // made stops the run with the old outputs untouched.
    if (!ensureParent(options->png) || !ensureParent(options->descriptor) || !ensureParent(options->header)) {
        return fail("cannot make the output folders");
    }
    const std::string pngTemp = options->png + ".part";
    if (!image.savePng(pngTemp, error)) return fail("cannot write " + pngTemp + ": " + error);
    std::error_code ec;
    std::filesystem::rename(pngTemp, options->png, ec);
    if (ec) return fail("cannot write " + options->png + ": " + ec.message());
    if (!writeText(options->descriptor, descriptorJson(sheet), error)) return fail(error);
    if (!writeText(options->header, frameTableHeader(sheet), error)) return fail(error);
    return 0;
}
