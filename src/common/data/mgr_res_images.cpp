// The resource manager's pictures, sprites and audio handles.

#include "common/data/mgr_res.h"

#include "common/log/log.h"
#include "platform/app/platform.h"
#include "platform/display/image.h"
#include "platform/display/image_sheet.h"
#include "platform/runtime/runtime.h"

namespace sluice {
namespace {

// A null parent means the stage. The result is still null when no runtime is current, so callers
// must test it before adding anything.
platform::Group* parentOr(platform::Group* parent) {
    if (parent) return parent;
    platform::Runtime* rt = platform::Runtime::current();
    return rt ? &rt->stage() : nullptr;
}

// The sheet's picture: the descriptor's name with its last four characters replaced by ".png".
std::string sheetImageName(std::string_view descriptor) {
    // "images/hero.jsn" gives "images/hero.png". The cut is by length, not by looking for a dot,
    // so the descriptor needs a three-letter extension; a name under four characters is kept whole
    // and gets ".png" appended.
    std::string name(descriptor);
    return (name.size() >= 4 ? name.substr(0, name.size() - 4) : name) + ".png";
}

// Rejects zero and negative indices before the cast, because -1 would turn into a huge size_t. The
// upper bound is not known here, so callers also ask the sheet whether it has that frame.
std::optional<size_t> frameIndex(const Json& names, const std::string& frame) {
    if (!names.is_object()) return std::nullopt;
    auto it = names.find(frame);
    if (it == names.end() || !it->is_number_integer() || it->get<long long>() < 1) return std::nullopt;
    return static_cast<size_t>(it->get<long long>());
}

// Shared by newImage and newSprite, so the entry carries the same prefix whichever of them missed
// the frame.
void reportMissingFrame(const std::string& frame) {
    log.debug("mgr_res.newImage error  Frame " + frame + " not found");
}

}  // namespace

std::optional<ImageRef> ImageRef::fromJson(const Json& value) {
    if (value.is_string()) return ImageRef(value.get<std::string>());
    // Elements after the second are ignored. A first element that is not a text becomes an empty
    // sheet name, so [null, "images/x.png"] is read as the plain image images/x.png.
    if (!value.is_array() || value.size() < 2 || !value[1].is_string()) return std::nullopt;
    const std::string first = value[0].is_string() ? value[0].get<std::string>() : std::string();
    return ImageRef(first, value[1].get<std::string>());
}

// Reads and decodes the descriptor again on each call; nothing is cached here. "options" is
// required, since the image sheet is built from it.
std::optional<MgrRes::Sheet> MgrRes::loadSheet(std::string_view descriptor) const {
    auto doc = readObjfromFile(descriptor);
    if (!doc || !doc->is_object()) return std::nullopt;
    auto options = doc->find("options");
    if (options == doc->end()) return std::nullopt;
    auto sheet = platform::ImageSheet::fromOptions(pathOf(sheetImageName(descriptor)).string(), *options);
    if (!sheet) return std::nullopt;
    auto names = doc->find("names");
    // Without "names" the sheet is still usable by newSpriteSheet, which looks up no frame, while
    // newImage and newSprite will report their frame as missing.
    return Sheet{std::move(sheet), names == doc->end() ? Json::object() : *names};
}

platform::Image* MgrRes::newImage(const ImageRef& ref, platform::Group* parent) const {
    platform::Group* into = parentOr(parent);
    if (!into) return nullptr;
    if (!ref.isFrame()) {
        platform::Image* img = platform::newImage(*into, pathOf(ref.name).string());
        if (img) img->source = ref.name;
        return img;
    }
    auto sheet = loadSheet(ref.sheet);
    if (!sheet) return nullptr;
    auto index = frameIndex(sheet->names, ref.name);
    // Two different failures end here: the name is not in the descriptor, or its index lies
    // outside the sheet. Both return before an image is created, so the parent is left unchanged.
    if (!index || !sheet->sheet->frame(*index)) {
        reportMissingFrame(ref.name);
        return nullptr;
    }
    platform::Image* img = platform::newImage(*into, sheet->sheet, *index);
    if (img) img->source = ref.sheet + ":" + ref.name;
    return img;
}

platform::Sprite* MgrRes::newSprite(const ImageRef& pair, platform::Group* parent) const {
    platform::Group* into = parentOr(parent);
    auto sheet = loadSheet(pair.sheet);
    if (!into || !sheet) return nullptr;
    auto index = frameIndex(sheet->names, pair.name);
    if (!index || !sheet->sheet->frame(*index)) {
        reportMissingFrame(pair.name);
        return nullptr;
    }
    platform::SpriteSequence walking;
    walking.name = "walking";
    // Frames count from 1, so start 1 with the full frame count covers the whole sheet; a loop
    // count of 0 repeats without end.
    walking.start = 1;
    walking.count = sheet->sheet->frameCount();
    walking.time = 100;
    walking.loopCount = 0;
    auto* sprite = into->add<platform::Sprite>(sheet->sheet, std::vector<platform::SpriteSequence>{walking});
    sprite->defaultFrameIndex = *index;
    // Shows the named frame instead of the first one of the sequence. play() is not called, so the
    // sprite stays on it until the caller starts it.
    sprite->setFrame(*index);
    sprite->source = pair.sheet + ":" + pair.name;
    return sprite;
}

// Only the sheet half of the pair is used; the frame name is neither checked nor recorded in
// source. A boolean true in autoplay does not start the sprite.
platform::Sprite* MgrRes::newSpriteSheet(const ImageRef& pair, std::vector<platform::SpriteSequence> sequences,
                                          const SpriteSheetOptions& options, platform::Group* parent) const {
    platform::Group* into = parentOr(parent);
    auto sheet = loadSheet(pair.sheet);
    if (!into || !sheet) return nullptr;
    auto* sprite = into->add<platform::Sprite>(sheet->sheet, std::move(sequences));
    sprite->source = pair.sheet;
    // Only the text "true" starts it: that is how the callers' option records spell it.
    if (options.autoplay.is_string() && options.autoplay.get<std::string>() == "true") sprite->play();
    return sprite;
}

platform::AudioHandlePtr MgrRes::loadStream(std::string_view name) const {
    // The platform may exist without an audio part, so both are tested, the platform first because
    // current() depends on it. loadSound follows the same order.
    if (!platform::hasCurrent() || !platform::current().audio()) return nullptr;
    return platform::current().audio()->loadStream(pathOf(name));
}

platform::AudioHandlePtr MgrRes::loadSound(std::string_view name) const {
    if (!platform::hasCurrent() || !platform::current().audio()) return nullptr;
    return platform::current().audio()->loadSound(pathOf(name));
}

}  // namespace sluice
