#pragma once
// The stage maker: the level editor. One board, started empty in Edit Mode, whose cells are
// painted with the current item; Play Mode tries the level by dragging bricks, without the
// clear test. Buttons change the size, the mode and the current item, open the item picker,
// and save, load and start boards. Nothing leads away from it.

#include <any>
#include <string>

#include "common/tui/tui_event.h"
#include "platform/scene/scene_manager.h"

namespace sluice::platform {
class DisplayObject;
struct TouchEvent;
}  // namespace sluice::platform

namespace sluice::game {

class Board;

// Tips of the save and load prompts.
inline constexpr const char* TIP_BAD_ID = "Invalid id";
inline constexpr const char* TIP_NOT_FOUND = "Not found";
inline constexpr const char* TIP_SAVED = "Saved";
inline constexpr const char* TIP_SAVE_FAILED = "Save failed";

class ScnStageMaker : public platform::Scene {
public:
    void onCreate(const std::any& params) override;
    void onDestroy() override;

    // Redraws the board, centres it (40 below the middle) and shows the mode and current item.
    void updateView();
    int currentItem() const { return currentItem_; }

    // The answers of the prompts: the brick id, the id to save under, the id to load.
    void setCurrentItem(int code);
    void saveAs(const std::string& id);
    void loadFrom(const std::string& id);

    Board* ge = nullptr;
    // The layout's root, for tests and tools; nullptr before onCreate and after onDestroy.
    platform::DisplayObject* root() const { return root_; }

private:
    bool onButton(const TuiEvent& e);
    void onButtonPressed(const std::string& id);
    void paint(const platform::TouchEvent& e);
    void openItemPicker();

    platform::DisplayObject* root_ = nullptr;
    platform::DisplayObject* lblMode_ = nullptr;
    platform::DisplayObject* lblItem_ = nullptr;
    int currentItem_ = 0;
};

}  // namespace sluice::game
