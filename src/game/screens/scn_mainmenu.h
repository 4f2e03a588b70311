#pragma once
// The main menu, the hub of the game: the background music, the version, and the ways to the
// stage screen, the settings popup, the records (the trophy's where the device has no game
// network, else a button of their own beside the trophy's leaderboard) and (when switched on)
// the stage maker. A hidden target over the title opens the admin prompt.

#include <any>
#include <string>

#include "common/tui/tui_event.h"
#include "platform/scene/scene_manager.h"

namespace sluice::platform {
class DisplayObject;
}

namespace sluice::game {

class ScnMainMenu : public platform::Scene {
public:
    static constexpr const char* VERSION_TEXT = "Ver 1.1";

    void onCreate(const std::any& params) override;
    void onDestroy() override;
    std::string focusButtonId() const override { return "btnPlay"; }
    // Escape (B on a game pad) asks whether to quit, where the program may end itself.
    bool onKey(const platform::KeyEvent& event) override;

    // Shows or hides the stage-maker button.
    void showStageMakerButton(bool shown);

    // The layout's root, for tests and tools; nullptr before onCreate and after onDestroy.
    platform::DisplayObject* root() const { return root_; }

private:
    bool onButton(const TuiEvent& e);
    // Spreads the shown buttons of the bottom row over its width.
    void arrangeButtons();

    platform::DisplayObject* root_ = nullptr;
    platform::DisplayObject* btnGM_ = nullptr;
};

// Whether the stage-maker switch of the settings is on (absent counts as off).
bool stageMakerOn();

// Carries out a text typed into the admin prompt (codes of admin_prompt.h); other texts do
// nothing.
void applyAdminText(const std::string& text);

}  // namespace sluice::game
