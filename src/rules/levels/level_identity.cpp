/*
 * Gives a level a text that does not change when the level is mirrored. The level is written out
 * four times, once for each combination of flips, and the smallest text in string order is kept,
 * so mirrored levels choose from the same four.
 */
#include "rules/levels/level_identity.h"

#include <algorithm>
#include <array>
#include <map>

namespace sluice::game {

namespace {

// The used area seen through one mirroring, cell by cell in reading order; bricks are numbered
// in the order they first appear, so their codes do not matter.
std::string formOf(const Grid& level, bool flipX, bool flipY) {
    const int w = level.width();
    const int h = level.height();
    std::string form = std::to_string(w) + "x" + std::to_string(h) + ":";
    std::map<int, std::size_t> brickNames;
    for (int row = 1; row <= h; ++row) {
        for (int col = 1; col <= w; ++col) {
            const int x = flipX ? w + 1 - col : col;
            const int y = flipY ? h + 1 - row : row;
            const MapCode code = level.get(x, y);
            if (isWall(code)) {
                form += '#';
            } else if (isBrick(code)) {
                // emplace keeps the number of a code already seen. The size is taken before the
                // insertion, so the first brick met is 0 and the next new one 1.
                const auto named = brickNames.emplace(*code, brickNames.size());
                form += "(" + std::to_string(named.first->second) + ")";
            } else if (code == RulesConstant::MAP_ITEM_DOOR) {
                form += 'D';
            } else if (isRealPath(code)) {
                form += '.';
            } else if (!code || *code == RulesConstant::MAP_ITEM_NULL) {
                form += ' ';
            } else {
                // Any other code is written with its number, so levels that differ in it stay
                // distinct.
                form += "<" + std::to_string(*code) + ">";
            }
        }
        form += '/';
    }
    return form;
}

}  // namespace

std::string levelIdentity(const Grid& level) {
    std::array<std::string, 4> forms{formOf(level, false, false), formOf(level, true, false),
                                     formOf(level, false, true), formOf(level, true, true)};
    return *std::min_element(forms.begin(), forms.end());
}

}  // namespace sluice::game
