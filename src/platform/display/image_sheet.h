#pragma once
// A picture cut into numbered frames (1-based). A frame may be trimmed: only part of it is
// stored, at (sourceX, sourceY) inside a full frame of sourceWidth by sourceHeight.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sluice::platform {

class Texture;

struct SheetFrame {
    int x = 0, y = 0, width = 0, height = 0;
    bool trimmed = false;
    int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;

    int fullWidth() const { return trimmed ? sourceWidth : width; }
    int fullHeight() const { return trimmed ? sourceHeight : height; }
};

class ImageSheet {
public:
    // nullptr when the picture cannot be loaded or there are no frames.
    static std::shared_ptr<ImageSheet> create(const std::string& imagePath, std::vector<SheetFrame> frames);
    // From the options record {frames: [{x, y, width, height[, sourceX, ...]}], sheetContentWidth,
    // sheetContentHeight}; nullptr when the picture or the record is unusable.
    static std::shared_ptr<ImageSheet> fromOptions(const std::string& imagePath, const nlohmann::ordered_json& options);
    // Parses the frame list of an options record; nothing when it is malformed.
    static std::optional<std::vector<SheetFrame>> parseFrames(const nlohmann::ordered_json& options);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    size_t frameCount() const { return frames_.size(); }
    // 1-based; nullptr when out of range.
    const SheetFrame* frame(size_t index) const;

private:
    std::shared_ptr<Texture> texture_;
    std::vector<SheetFrame> frames_;
};

}  // namespace sluice::platform
