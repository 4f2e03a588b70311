#pragma once
// What the packer writes besides the sheet picture: the sheet descriptor (JSON, the form the
// resource manager reads) and a C++ header with the same frame table for the game.

#include <string>
#include <vector>

#include "atlas_image.h"

namespace sluice::atlas {

struct PackedFrame {
    std::string name;
    Rect rect;        // where the stored pixels lie on the sheet
    bool trimmed = false;
    Rect source;      // trimmed frames: the stored part inside the full frame (x, y) ...
    int fullWidth = 0;   // ... and the full frame's size
    int fullHeight = 0;
};

struct PackedSheet {
    int width = 0;
    int height = 0;
    std::vector<PackedFrame> frames;  // in frame-number order (1 first)
};

// {"options": {"frames": [...], "sheetContentWidth": w, "sheetContentHeight": h},
//  "names": {name: number, ...}}, indented.
std::string descriptorJson(const PackedSheet& sheet);
// A self-contained header: the sheet size and one constexpr entry per frame.
std::string frameTableHeader(const PackedSheet& sheet);

}  // namespace sluice::atlas
