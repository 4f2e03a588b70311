#pragma once
// The level picker: the 20 levels of one stage in a grid of 4 columns and 5 rows, each with its
// number and a gold star when cleared (grey when not). A level starts the level play screen on
// it; the back button closes the picker.

#include "game/board/constant.h"
#include "game/flow/numbered_roots.h"
#include "game/popups/game_popup.h"
#include "platform/core/geometry.h"

namespace sluice::game {

inline constexpr int LEVEL_COLUMNS = 4;
inline constexpr int LEVEL_ROWS = 5;

// Where the item of a level (1..20, row by row) goes in the picker's level group, for items of
// the given size: x = column * (width + 14) - 80, y = row * (height + 20) + 110.
platform::Vec2 levelItemPosition(int level, double itemWidth, double itemHeight);

class PopLevel : public GamePopup {
public:
    static constexpr double CLOSE_MS = 300;

    PopLevel() : GamePopup({.document = "scn_level.tui", .name = "pop_level", .backButton = "btnBack", .focusButton = "btnLevel"}) {}

    int stage() const { return stage_; }
    // The built level items (level 1 first), for tests and tools.
    platform::DisplayObject* item(int level) const { return items_.at(level); }

private:
    void onOpen(const std::any& params) override;
    void onBuilt() override;
    bool onButton(const TuiEvent& e) override;
    void onRelease() override { items_.clear(); }
    void buildItem(platform::Group& into, int level);

    int stage_ = 1;
    NumberedRoots<Constant::LEVEL_COUNT> items_;
    bool leaving_ = false;
};

}  // namespace sluice::game
