#pragma once
// The stage maker's item picker: a panel with a button for every kind of map item, the 29 wall
// buttons showing the board's own wall pictures, each with its name under it. A press closes
// the picker and reports the picked code; the brick button asks for the brick id first.

#include <map>
#include <optional>

#include "game/flow/screen_names.h"
#include "game/popups/game_popup.h"

namespace sluice::game {

class PopItemPicker : public GamePopup {
public:
    PopItemPicker() : GamePopup({.document = "scn_itempicker.tui", .name = "pop_itempicker", .backButton = "btnClose"}) {}

    void onDidExit() override;

    // The wall code a wall button was marked with; nothing for other objects.
    std::optional<int> wallCodeOf(const platform::DisplayObject& button) const;

private:
    void onOpen(const std::any& params) override { readParams(params, params_); }
    void onBuilt() override { markWallButtons(); }
    bool onButton(const TuiEvent& e) override;
    void onRelease() override { wallCodes_.clear(); }
    void markWallButtons();
    std::optional<int> codeOf(const platform::DisplayObject& button) const;

    ItemPickerParams params_;
    std::map<const platform::DisplayObject*, int> wallCodes_;
    bool closing_ = false;
    bool askBrick_ = false;
};

}  // namespace sluice::game
