#pragma once
// The resource manager: resource names ("images/x.png", "dat/levels/12.jsn") are paths below
// res/ in the platform's resource area. This file holds the naming rule and the reading of data
// files; pictures, sprites and audio handles are built elsewhere on the same class.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/json.h"
#include "platform/audio/audio.h"
#include "platform/display/sprite.h"
#include "platform/files/file_areas.h"

namespace sluice {

// Names a picture: a resource name of an image file, or a sheet descriptor's resource name and
// a frame name in it. An empty sheet makes the frame name a plain image's resource name.
struct ImageRef {
    std::string sheet;
    std::string name;

    ImageRef() = default;
    ImageRef(std::string imageName) : name(std::move(imageName)) {}  // NOLINT: a text is a reference
    ImageRef(const char* imageName) : name(imageName) {}               // NOLINT
    ImageRef(std::string sheetName, std::string frameName) : sheet(std::move(sheetName)), name(std::move(frameName)) {}
    // From a layout document's value: a text, or a list of two texts; nothing for anything else.
    static std::optional<ImageRef> fromJson(const Json& value);
    bool isFrame() const { return !sheet.empty(); }
};

// Options of newSpriteSheet; autoplay starts the sprite only for the text "true".
struct SpriteSheetOptions {
    Json autoplay;
};

// Where a resource lies, in the form the platform takes: a name inside an area.
struct ResourceLocation {
    std::string fn;          // "res/" + resource name
    platform::FileArea dir;  // always the resource area
};

class MgrRes {
public:
    // "res/" + name.
    std::string getFileName(std::string_view name) const;
    // getFileName(name) together with the resource area.
    ResourceLocation getFileNameArray(std::string_view name) const;
    // The full filesystem path of the resource (needs a current platform).
    std::filesystem::path pathOf(std::string_view name) const;
    // The whole file as bytes; nothing when it cannot be opened (no log entry).
    std::optional<std::string> getResString(std::string_view name) const;
    // The decoded JSON value of a data file, plain or scrambled; nothing when the file cannot be
    // read (no log entry) or does not decode (the two safe_call error entries).
    std::optional<Json> readObjfromFile(std::string_view name) const;

    // A new image of the picture inside parent (the stage when null), at the file's full
    // resolution; nothing when the sheet or file cannot be loaded or a named frame is missing
    // (a debug entry names the frame).
    platform::Image* newImage(const ImageRef& ref, platform::Group* parent = nullptr) const;
    // A sprite over the sheet of the pair, with one sequence "walking" over all its frames
    // (100 ms, repeating), showing the named frame, not started; nothing when the frame is missing.
    platform::Sprite* newSprite(const ImageRef& pair, platform::Group* parent = nullptr) const;
    // A sprite over the pair's sheet with the caller's sequences.
    platform::Sprite* newSpriteSheet(const ImageRef& pair, std::vector<platform::SpriteSequence> sequences,
                                     const SpriteSheetOptions& options = {}, platform::Group* parent = nullptr) const;
    // A sheet descriptor (name.jsn beside name.png) as an image sheet with its frame names.
    struct Sheet {
        std::shared_ptr<platform::ImageSheet> sheet;
        Json names;  // frame name -> 1-based index
    };
    std::optional<Sheet> loadSheet(std::string_view descriptor) const;

    // Audio handles of the platform for res/ + name; nothing when the file cannot be loaded.
    platform::AudioHandlePtr loadStream(std::string_view name) const;
    platform::AudioHandlePtr loadSound(std::string_view name) const;

    // Parsed layout documents by resource name, kept for the whole run by the layout loader.
    std::unordered_map<std::string, Json> tuistoredResource;

    // Forgets every cache hung on the manager.
    void reset() { tuistoredResource.clear(); }
};

inline MgrRes mgr_res;

}  // namespace sluice
