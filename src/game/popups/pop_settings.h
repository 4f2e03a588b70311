#pragma once
// The settings popup: one switch for the music and one for the sound effects, each shown as the
// button that turns it the other way, and a close button.

#include "game/popups/game_popup.h"

namespace sluice::game {

class PopSettings : public GamePopup {
public:
    PopSettings() : GamePopup({.document = "scn_settings.tui", .name = "pop_settings", .backButton = "btnClose"}) {}

private:
    void onBuilt() override { updateToggles(); }
    bool onButton(const TuiEvent& e) override;
    // Shows the button of each switch that fits its setting, and starts or stops the music.
    void updateToggles();
};

}  // namespace sluice::game
