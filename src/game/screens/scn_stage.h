#pragma once
// The stage screen: the five stage pages side by side in a page slider, each with its title,
// picture, count of cleared levels and a button that opens the stage's level picker. Previous
// and next buttons turn the pages, a back button returns to the main menu, and the page shown
// last is remembered. Coming back from a level (showLevel) it reopens the remembered stage's
// picker as soon as the popup that brought the player here has closed.

#include <any>
#include <string>

#include "common/tui/tui_event.h"
#include "game/board/constant.h"
#include "game/flow/numbered_roots.h"
#include "platform/scene/scene_manager.h"

namespace sluice {
class UiSlide;
}

namespace sluice::platform {
class DisplayObject;
class PushButton;
}  // namespace sluice::platform

namespace sluice::game {

class ScnStage : public platform::Scene {
public:
    static constexpr double PAGE_WIDTH = 640;
    static constexpr double PAGE_HEIGHT = 640;
    static constexpr double TURN_MS = 400;
    // A touch that moves further than this sideways from where it began turns the pages, even
    // when it began on a button.
    static constexpr double HANDOVER_DISTANCE = 10;
    // The picker slides in over 300 ms from a page's button, 200 ms when reopened on return.
    static constexpr double PICKER_MS = 300;
    static constexpr double PICKER_RETURN_MS = 200;

    void onCreate(const std::any& params) override;
    void onExit() override;
    void onDestroy() override;
    void onOverlayBegan(const std::string& popupName) override;
    void onOverlayEnded(const std::string& popupName) override;
    std::string backButtonId() const override { return "btnBack"; }
    std::string focusButtonId() const override { return "btnStage"; }
    // Left and Right, Page Up and Page Down turn the pages, as the page buttons do.
    bool onKey(const platform::KeyEvent& event) override;
    // A notch of the wheel turns one page: down or right on, up or left back.
    bool onWheel(double dx, double dy) override;

    // The layout's root, the slider and the built pages (stage 1 first), for tests and tools;
    // nullptr before onCreate and after onDestroy.
    platform::DisplayObject* root() const { return root_; }
    UiSlide* slider() const { return slider_; }
    platform::DisplayObject* page(int stage) const { return pages_.at(stage); }
    // True while a popup (in practice the level picker) is up over the screen.
    bool levelPickerShowing() const { return levelPickerShowing_; }

private:
    bool onTouch(const TuiEvent& e);
    void buildPage(int stage);
    void setPageButtons();
    void showPageDots(int page);
    void openLevelPicker(int stage, double time);
    // One page back (-1) or on (1), as the page buttons do; nothing when there is none that way.
    void turnPage(int delta);

    platform::DisplayObject* root_ = nullptr;
    UiSlide* slider_ = nullptr;
    platform::PushButton* btnPrev_ = nullptr;
    platform::PushButton* btnNext_ = nullptr;
    NumberedRoots<Constant::STAGE_COUNT> pages_;
    bool levelPickerShowing_ = false;
    bool showLevel_ = false;
    bool leaving_ = false;
    // The wheel's turn so far, and until when a page turn it started is under way.
    double wheelTurn_ = 0;
    double wheelTurningUntil_ = 0;
};

}  // namespace sluice::game
