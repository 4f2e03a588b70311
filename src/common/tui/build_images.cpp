// Builders of pictures: single images, sprite groups (an image holding children) and image
// buttons.

#include <filesystem>

#include "common/data/mgr_res.h"
#include "common/tui/tui_build.h"
#include "platform/display/image.h"
#include "platform/widgets/push_button.h"

namespace sluice::tui {
namespace {

// An unreadable reference leaves its message in spec.fields, where newTUIObject finds it once the
// builder has returned null.
std::optional<ImageRef> imageField(NodeSpec& spec, const char* key) {
    if (!spec.fields.require(key)) return std::nullopt;
    auto ref = ImageRef::fromJson(*spec.fields.get(key));
    if (!ref) spec.fields.fail(std::string("field \"") + key + "\" must be an image reference");
    return ref;
}

std::string describeRef(const ImageRef& ref) { return ref.isFrame() ? ref.sheet + " frame " + ref.name : ref.name; }

}  // namespace

platform::DisplayObject* buildSprite(NodeSpec& spec, platform::Group& into, BuildContext& ctx) {
    const auto ref = imageField(spec, "image");
    if (!ref) return nullptr;
    // The mere presence of children, even none, makes a sprite group.
    if (!spec.node.contains("children")) {
        platform::Image* image = mgr_res.newImage(*ref, &into);
        if (!image) return invalid(spec, "image " + describeRef(*ref) + " is missing");
        // The type must be set before assembletObj, which decides by it whether children are
        // built.
        attachLayoutInfo(*image).tui_type = "sprite";
        assembletObj(*image, spec, ctx);
        return image;
    }
    auto* group = into.add<platform::Group>();
    platform::Image* image = mgr_res.newImage(*ref, group);
    if (!image) {
        // The group is already in `into`, so a failed image must take it out again or an empty
        // group would stay behind.
        group->removeSelf();
        return invalid(spec, "image " + describeRef(*ref) + " is missing");
    }
    // The image is set half its size in from the group's origin: one of 100 by 40 goes to (50,
    // 20).
    image->x = image->width() / 2;
    image->y = image->height() / 2;
    LayoutInfo& info = attachLayoutInfo(*group);
    info.tui_type = "spritegroup";
    // The group's box is the picture's size, whatever its children cover, and it has to be known
    // before assembletObj lays the group out.
    info.tui_content_width = image->width();
    info.tui_content_height = image->height();
    assembletObj(*group, spec, ctx);
    return group;
}

platform::DisplayObject* buildButton(NodeSpec& spec, platform::Group& into, BuildContext& ctx) {
    const auto normal = imageField(spec, "imagedefault");
    if (!normal) return nullptr;
    std::string overName;
    // An empty text means no pressed picture, the same as leaving the field out; any other value
    // must be a valid reference or the button is refused.
    if (const Json* over = spec.fields.get("imageover"); over && !(over->is_string() && over->get<std::string>().empty())) {
        const auto ref = ImageRef::fromJson(*over);
        if (!ref) return invalid(spec, "field \"imageover\" must be an image reference");
        overName = ref->name;
    }

    platform::ButtonOptions options;
    options.defaultFile = mgr_res.pathOf(normal->name).string();
    if (!overName.empty()) {
        std::error_code ec;
        options.overFile = mgr_res.pathOf(overName).string();
        // The error_code overload keeps a failing file check from throwing; it then counts as a
        // missing file.
        if (!std::filesystem::is_regular_file(options.overFile, ec)) {
            // The button still works; it just shows no pressed picture.
            reportProblem(ctx, "button \"" + spec.common.id + "\": pressed image " + overName + " is missing");
            options.overFile.clear();
        }
    }
    // The callback holds its own share of the handler, because ctx may be a local of buildChildren
    // or buildNestedRoot that is gone before the first press.
    auto handler = ctx.handler;
    options.onEvent = [handler](const platform::ButtonEvent& e) {
        return report(handler, TuiEvent{TuiEventSource::Button, e.phase, e.target, e.x, e.y, e.xStart, e.yStart,
                                        e.touchId, 0, false});
    };
    platform::PushButton* button = platform::PushButton::create(into, std::move(options));
    // The default picture is not checked beforehand as the pressed one is; a button that cannot be
    // created is reported as lacking it.
    if (!button) return invalid(spec, "image " + normal->name + " is missing");
    attachLayoutInfo(*button).tui_type = "button";
    assembletObj(*button, spec, ctx);
    return button;
}

}  // namespace sluice::tui
