#pragma once
// The stage maker's item picker: a panel with a button for every kind of map item, the 29 wall
// buttons showing the board's own wall pictures. A press closes the picker and reports the
// picked code; the brick button asks for the brick id first.

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "common/popup/dlg_scene.h"
#include "common/tui/tui_event.h"

namespace sluice::platform {
class DisplayObject;
}

namespace sluice::game {

class Board;

struct ItemPickerParams {
    Board* ge = nullptr;                      // the board whose pictures the wall buttons show
    std::function<void(int)> onItemSelect{};  // the picked map item code
};

class PopItemPicker : public DlgScene {
public:
    void onCreate(const std::any& params) override;
    void onDidExit() override;
    void onDestroy() override;
    std::string backButtonId() const override { return "btnClose"; }

    platform::DisplayObject* root() const { return root_; }
    // The wall code a wall button was marked with; nothing for other objects.
    std::optional<int> wallCodeOf(const platform::DisplayObject& button) const;

private:
    bool onButton(const TuiEvent& e);
    void markWallButtons();
    std::optional<int> codeOf(const platform::DisplayObject& button) const;

    ItemPickerParams params_;
    platform::DisplayObject* root_ = nullptr;
    std::map<const platform::DisplayObject*, int> wallCodes_;
    bool closing_ = false;
    bool askBrick_ = false;
};

}  // namespace sluice::game
