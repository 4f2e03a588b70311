#pragma once
// The records popup: for each stage its stars, its perfect clears and the sum of its best
// times, then the totals of the game (stars and perfect clears out of 100, the whole best
// time) and how many levels are still to clear. Opened from the main menu.

#include <string>

#include "game/popups/game_popup.h"

namespace sluice {
struct StageRecords;
}  // namespace sluice

namespace sluice::game {

class PopRecords : public GamePopup {
public:
    PopRecords() : GamePopup({.document = "scn_records.tui", .name = "pop_records", .backButton = "btnClose"}) {}

    // A sum of best times: "mm:ss", "h:mm:ss" from an hour on, "--:--" when no level has one.
    static std::string bestTimesText(long long seconds, int timedLevels);
    // "43 levels not yet cleared", "1 level not yet cleared", or "All 100 levels cleared!".
    static std::string notClearedText(int notCleared);

private:
    void onBuilt() override;
    bool onButton(const TuiEvent& e) override;
    void buildStageRow(platform::Group& into, int stage, const StageRecords& records);

    bool closing_ = false;
};

}  // namespace sluice::game
