/*
 * Builds a demo screen in code, without a layout document, and keeps it moving through tweens.
 * onCreate places everything from the content size and starts the drop's pulse, which then
 * restarts itself from each tween's completion. Taps on the button reach onTap, which counts them
 * and spins the same drop. onDestroy has to cancel the drop's tweens, since their completion
 * callbacks point back at the scene.
 */
#include "game/showcase/showcase_scene.h"

#include <string>

#include "platform/app/platform.h"
#include "platform/display/image.h"
#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/tween/tween.h"
#include "platform/widgets/push_button.h"
#include "platform/widgets/scroll_view.h"

namespace sluice::game {
namespace {

using namespace sluice::platform;

std::string resource(const std::string& name) {
    return current().files().pathFor(FileArea::Resource, "res/" + name).string();
}

// The scene reaches its pictures and texts through plain pointers into its view. A missing picture
// leaves its part out, and the rest of the scene still works.
class ShowcaseScene : public Scene {
public:
    void onCreate(const std::any&) override {
        Runtime& rt = *Runtime::current();
        const double W = rt.contentWidth(), H = rt.contentHeight();
        Group& v = view();

        auto* bg = v.add<Rect>(W, H);
        bg->x = W / 2;
        bg->y = H / 2;
        bg->color = {18, 42, 74, 255};

        auto* title = v.add<Text>(TextOptions{"Sluice", kSystemFontBold, 72});
        title->id = "lblTitle";
        title->x = W / 2;
        title->y = 80;
        title->color = {240, 248, 255, 255};

        auto* sub = v.add<Text>(TextOptions{"The engine, before the game: pictures, text, tweens, a button and a scroll view.",
                                            kSystemFont, 26, W - 120, TextAlign::Center});
        sub->x = W / 2;
        sub->y = 170;
        sub->color = {170, 200, 230, 255};

        // A row of tiles, one of them turned and one half transparent.
        for (int i = 0; i < 5; ++i) {
            if (Image* tile = newImage(v, resource("images/showcase_tile.png"))) {
                // Centres lie 96 apart around the middle: i = 0 gives W/2 - 192, i = 2 gives W/2
                // and i = 4 gives W/2 + 192.
                tile->x = W / 2 + (i - 2) * 96;
                tile->y = 280;
                if (i == 1) tile->rotation = 15;
                if (i == 3) tile->alpha = 0.5;
                tile->color = i == 4 ? Color{140, 200, 255, 255} : Color{255, 255, 255, 255};
            }
        }

        drop_ = newImage(v, resource("images/showcase_drop.png"));
        if (drop_) {
            drop_->id = "sprDrop";
            drop_->x = W / 2;
            drop_->y = 430;
            pulse(true);
        }

        // Created before the button, because onTap writes to this text without checking the
        // pointer.
        count_ = v.add<Text>(TextOptions{"Taps: 0", kSystemFontBold, 34});
        count_->id = "lblCount";
        count_->x = W / 2;
        count_->y = 540;

        ButtonOptions bo;
        bo.id = "btnTap";
        bo.defaultFile = resource("images/showcase_button.png");
        bo.overFile = resource("images/showcase_button_over.png");
        bo.onEvent = [this](const ButtonEvent& e) {
            // Only the end of a touch counts, so one press adds one tap however many phases it
            // goes through.
            if (e.phase == TouchPhase::Ended) onTap();
            return true;
        };
        if (PushButton* b = PushButton::create(v, bo)) {
            auto* label = b->add<Text>(TextOptions{"Tap me", kSystemFontBold, 36});
            // The label is placed from the button's top left corner, so half the width and height
            // centre it; the 2 lifts it slightly.
            label->x = b->buttonWidth() / 2;
            label->y = b->buttonHeight() / 2 - 2;
            b->x = (W - b->buttonWidth()) / 2;
            b->y = 580;
        }

        ScrollViewOptions so;
        so.width = W - 80;
        // The list starts at y 700, so this height leaves 40 free at the bottom, the same as on
        // its left and right.
        so.height = H - 740;
        // Each of the 14 rows takes 84: 76 for the row and 8 for the gap. The last 8 is the margin
        // at the end, 1184 in all. Change it together with the row count and the row positions
        // below.
        so.scrollHeight = 14 * 84 + 8;
        so.horizontalScrollDisabled = true;
        so.hideBackground = false;
        so.backgroundColor = {30, 62, 104, 255};
        auto* list = v.add<ScrollView>(so);
        list->id = "scrollList";
        list->x = 40;
        list->y = 700;
        for (int i = 0; i < 14; ++i) {
            auto* row = list->content().add<Rect>(so.width - 24, 76, 10);
            row->x = so.width / 2;
            // Rows are placed by their centre, 38 being half of 76. Row 0 is centred at 46 and
            // covers 8 to 84; row 13 is centred at 1138 and ends at 1176, 8 short of the scroll
            // height.
            row->y = 8 + i * 84 + 38;
            row->color = i % 2 ? Color{58, 104, 160, 255} : Color{70, 122, 182, 255};
            auto* t = list->content().add<Text>(TextOptions{"Row " + std::to_string(i + 1) + ": drag to scroll", kSystemFont, 28});
            t->x = so.width / 2;
            t->y = row->y;
        }
    }

    void onDestroy() override {
        // Without this the running pulse could complete after the scene is gone and call pulse on
        // a dead object.
        if (Runtime* rt = Runtime::current(); rt && drop_) rt->tweens().cancelAll(drop_);
    }

private:
    // Breathes in and out for as long as the scene lives.
    void pulse(bool grow) {
        Runtime* rt = Runtime::current();
        if (!rt || !drop_) return;
        TweenParams p;
        p.time = 900;
        p.easing = easing::inOutQuad;
        p.values = {{TweenProperty::XScale, grow ? 1.15 : 1.0}, {TweenProperty::YScale, grow ? 1.15 : 1.0}};
        // Each run starts the opposite one: 900 ms up to 1.15, then 900 ms back to 1.0. The chain
        // has no end of its own and stops only when the tween is cancelled.
        p.onComplete = [this, grow](DisplayObject&) { pulse(!grow); };
        rt->tweens().to(drop_, std::move(p), rt->now());
    }

    void onTap() {
        ++taps_;
        count_->setText("Taps: " + std::to_string(taps_));
        Runtime* rt = Runtime::current();
        TweenParams spin;
        spin.time = 600;
        spin.easing = easing::outBack;
        // The rotation is relative, a full turn from wherever the drop stands, and leaves alone
        // the scales that pulse drives.
        spin.delta = true;
        spin.values = {{TweenProperty::Rotation, 360}};
        if (drop_) rt->tweens().to(drop_, std::move(spin), rt->now());
    }

    Image* drop_ = nullptr;
    Text* count_ = nullptr;
    int taps_ = 0;
};

}  // namespace

void registerShowcaseScene(SceneManager& scenes) {
    // The factory makes a new scene on each call, so the tap count starts again at 0.
    scenes.registerScene(kShowcaseScene, [] { return std::make_unique<ShowcaseScene>(); });
}

}  // namespace sluice::game
