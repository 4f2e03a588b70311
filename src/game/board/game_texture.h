#pragma once
// The frame table of the board atlas, images/game_texture.png: 53 frames of the board's
// pictures, packed at build time together with this table, so the two always match. The stage
// maker's item picker shows its pictures from it; the board itself draws single images.

#include <optional>
#include <string_view>

#include "base/json.h"

namespace sluice::game {

class GameTexture {
public:
    // Resource names of the atlas picture and of its sheet descriptor (the same table).
    static constexpr std::string_view SHEET_IMAGE = "images/game_texture.png";
    static constexpr std::string_view SHEET_DESCRIPTOR = "images/game_texture.jsn";

    // The table in the form an image sheet is made from:
    //   {"frames": [{"x", "y", "width", "height"[, "sourceX", "sourceY", "sourceWidth",
    //    "sourceHeight"]}, ...], "sheetContentWidth": 1024, "sheetContentHeight": 512}
    // Frame number n is frames[n - 1]; the source fields are given for frames whose
    // transparent border was cut away (sourceWidth and sourceHeight are the full frame size).
    const Json& getSheet() const;
    // The number (1..53, in the byte order of the names) of the frame called name; nothing for
    // a name the atlas does not hold.
    std::optional<int> getFrameIndex(std::string_view name) const;
    // How many frames the atlas holds.
    int frameCount() const;
};

inline GameTexture game_texture;

}  // namespace sluice::game
