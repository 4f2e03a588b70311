/*
 * Builds picture names from a board style; each name function passes the style through seasonOf
 * first, so walls, floor and backdrop fall back to the same season.
 */
#include "game/board/season_art.h"

#include "game/board/board.h"

namespace sluice::game {

int seasonOf(int style) { return style >= 1 && style <= SEASON_COUNT ? style : Board::DEFAULT_STYLE; }

std::string seasonWallPicture(std::string_view name, int style) {
    const int season = seasonOf(style);
    // Season 3 turns "wall_top" into "stage_3/wall_top".
    return season == 1 ? std::string(name) : "stage_" + std::to_string(season) + "/" + std::string(name);
}

std::string seasonFloorTile(int style) { return "bgbrick_" + std::to_string(seasonOf(style)); }

std::string seasonBackdrop(int style) {
    const int season = seasonOf(style);
    return season == 1 ? "images/game_bg.png" : "images/game_bg_" + std::to_string(season) + ".png";
}

}  // namespace sluice::game
