// The bar itself: built from adbar.tui into the caller's group, filled with up to three icons
// of the current list, slid in from below; its buttons open the maker's links.
#include <array>
#include <cmath>
#include <vector>

#include "common/ads/ad_choice.h"
#include "common/ads/mgr_ads.h"
#include "common/audio/mgr_audio.h"
#include "common/config/mgr_cfg.h"
#include "common/log/log.h"
#include "common/toolkit/safe_call.h"
#include "common/transition/transition_sp.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "common/tui/row_layout.h"
#include "common/widgets/ui_label.h"
#include "platform/app/platform.h"
#include "platform/display/image.h"
#include "platform/render/picture_file.h"
#include "platform/runtime/random.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/easing.h"
#include "platform/web/url_kind.h"
#include "platform/web/web.h"

namespace sluice {
namespace {

constexpr double ICON_SIZE = 88;     // icons are fitted into this square
constexpr double ICON_TOP = 10;      // from the icon group's origin
constexpr double BAR_MARGIN = 10;    // between the bar and the bottom of the screen
constexpr double SLIDE_FROM = 100;   // below the bottom of the screen
constexpr double SLIDE_MS = 800;

// The bar's link buttons and where each leads; the mail button writes to support.
struct LinkButton {
    const char* id;
    ConfigKey key;
    bool mail;
};
constexpr std::array LINK_BUTTONS{
    LinkButton{"btnMail", "supportemail", true},   LinkButton{"btnWeibo", "weibourl", false},
    LinkButton{"btnFacebook", "facebookurl", false}, LinkButton{"btnTwitter", "twitterurl", false},
    LinkButton{"btnMore", "websiteurl", false},
};

// The link of a button, when it is one the engine may open.
std::optional<std::string> linkOf(const LinkButton& button) {
    const std::string value = cfg.text(button.key);
    const std::string url = button.mail ? "mailto:" + value : value;
    const auto kind = platform::classifyUrl(url);
    if (kind != (button.mail ? platform::UrlKind::Mail : platform::UrlKind::Web)) return std::nullopt;
    return url;
}

void openLink(const std::string& url) {
    mgr_audio.playSound("click");
    if (platform::Web* web = platform::currentWeb()) web->openURL(url);
}

std::string iconGroupId(std::size_t slot) { return "icon_" + std::to_string(slot + 1); }

// A caption wider than its box is scaled down to fit rather than spilling over its neighbour.
void setCaption(platform::DisplayObject& group, const std::string& name) {
    auto* label = tui_find<Label>(group, "lblCaption");
    if (!label) return;
    label->setText(name);
    platform::Text* text = label->label_obj();
    if (!text || text->width() <= 0) return;
    const double fit = std::min(1.0, label->boxWidth() / text->width());
    text->xScale = text->yScale = fit;
}

// The icon's picture in the group: fitted into ICON_SIZE, centred across the group's box, its
// top edge ICON_TOP below the group's origin. False when the cached file does not load or is
// larger than an icon may be.
bool placeIcon(platform::DisplayObject& group, const std::filesystem::path& file) {
    platform::Group* into = group.asGroup();
    const LayoutInfo* info = layoutInfo(group);
    if (!into || file.empty()) return false;
    const auto size = platform::readPictureSize(file);
    if (!size || !size->within(MgrAds::ICON_MAX_SIDE)) return false;
    platform::Image* image = platform::newImage(*into, file.string());
    if (!image) return false;
    image->id = "sprIcon";
    const double w = image->naturalWidth(), h = image->naturalHeight();
    const double scale = (w > 0 && h > 0) ? std::min(ICON_SIZE / w, ICON_SIZE / h) : 1.0;
    image->xScale = image->yScale = scale;
    const double groupWidth = info && info->tui_content_width ? *info->tui_content_width : ICON_SIZE;
    const double shownW = w * scale, shownH = h * scale;
    // The picture is centred on its origin.
    image->x = (groupWidth - shownW) / 2 + shownW / 2;
    image->y = ICON_TOP + shownH / 2;
    return true;
}

}  // namespace

// The list position shown by each icon group, by slot; it lives as long as the bar's handler.
struct MgrAds::BarSlots {
    std::array<std::optional<std::size_t>, ADBAR_ICON_COUNT> positions;
};

bool MgrAds::adbarShow(platform::Group& group) {
    return safe_call("mgr_ads.adbarShow", nullptr, [this, &group] { return showBar(group); }).value_or(false);
}

bool MgrAds::showBar(platform::Group& group) {
    if (!serverBase()) return false;  // no server: no list, no bar
    if (!adbarCheck()) {
        adbarDownload(true);
        return false;
    }
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt) return false;

    auto slots = std::make_shared<BarSlots>();
    platform::DisplayObject* root =
        mgr_tui.loadtui(BAR_DOCUMENT, [this, slots](const TuiEvent& event) { return onBarEvent(event, *slots); });
    if (!root) return false;
    group.insert(root);
    const double height = rt->contentHeight();
    root->x = rt->contentWidth() / 2;
    root->y = height - BAR_MARGIN;
    TransitionStep slideIn = sequenceStep(SLIDE_MS, {{platform::TweenProperty::Y, height - BAR_MARGIN}});
    slideIn.transition = platform::easing::outCubic;
    transitionSP.to(root, {sequenceStep(0, {{platform::TweenProperty::Y, height + SLIDE_FROM}}), slideIn});

    const auto chosen = chooseAdPositions(*current_, ownIndex_, [](std::int64_t lo, std::int64_t hi) {
        return platform::Random::instance().between(lo, hi);
    });
    std::vector<platform::DisplayObject*> rowSlots, filled;
    for (std::size_t k = 0; k < ADBAR_ICON_COUNT; ++k) {
        if (platform::DisplayObject* slot = tui_all(*root, iconGroupId(k))) rowSlots.push_back(slot);
    }
    std::size_t shown = 0;
    for (std::size_t position : chosen) {
        const AdEntry& entry = *current_->list[position];
        platform::DisplayObject* slot = tui_all(*root, iconGroupId(shown));
        if (!slot) break;
        // An icon that no longer loads leaves its slot to the next app.
        if (!placeIcon(*slot, cachedIconPath(entry.icon))) continue;
        setCaption(*slot, entry.name);
        slots->positions[shown++] = position;
        filled.push_back(slot);
    }
    for (std::size_t k = shown; k < ADBAR_ICON_COUNT; ++k) {
        if (platform::DisplayObject* empty = tui_all(*root, iconGroupId(k))) empty->isVisible = false;
    }
    // With fewer than three icons the shown ones close up around the middle slot.
    closeUpRow(rowSlots, filled);
    // A button without a link to open would do nothing: it is not shown.
    for (const LinkButton& button : LINK_BUTTONS) {
        if (platform::DisplayObject* object = tui_all(*root, button.id)) object->isVisible = linkOf(button).has_value();
    }

    adbarDownload(false);
    return true;
}

bool MgrAds::onBarEvent(const TuiEvent& event, const BarSlots& slots) {
    if (!event.is(platform::TouchPhase::Ended) || !event.target) return true;
    const std::string& id = event.target->id;
    if (id == "btnIcon") {
        const platform::Group* group = event.target->parent();
        std::optional<std::size_t> position;
        for (std::size_t k = 0; k < ADBAR_ICON_COUNT; ++k) {
            if (group && group->id == iconGroupId(k)) position = slots.positions[k];
        }
        if (!current_ || !position || *position >= current_->list.size() || !current_->list[*position]) return false;
        openLink(current_->list[*position]->url);
        return true;
    }
    for (const LinkButton& button : LINK_BUTTONS) {
        if (id != button.id) continue;
        if (auto url = linkOf(button)) openLink(*url);
        break;
    }
    return true;
}

}  // namespace sluice
