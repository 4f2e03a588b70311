#pragma once
// The level generator: random boards of a given size and brick mix, searched for the boards
// farthest from every cleared board. For each layout it explores every board the bricks can be
// dragged into, measures each board's distance in drags to the nearest cleared one, and offers
// the boards at the distance asked for in which every brick can be moved at some time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/board/grid.h"

namespace sluice::game {

// Brick kinds: "1" one cell; "I2", "I3" straight bars; "L3" three-cell L; "L4" four-cell L;
// "O4" 2 by 2 block; "S2" a split brick of two cells with a gap between. A trailing "h" or "v"
// fixes a bar or split brick to lie across or upright; otherwise the orientation is random.
bool isBrickKind(std::string_view kind);

struct BrickCount {
    std::string kind;
    int count = 1;
};

struct LevelRecipe {
    int width = 5;   // used columns, border included
    int height = 5;  // used rows, border included
    std::vector<BrickCount> bricks;
    int walls = 0;   // wall cells inside the border before the bricks are placed
    int spare = -1;  // when 0 or more: more walls fill the gaps between the bricks until only
                     // this many open cells are left besides the waterway the bricks leave free
    int targetDrags = 1;
    int minDrags = 1;
    int maxDrags = 1;
    std::uint64_t seed = 1;
    int layouts = 100;                  // random layouts tried
    std::size_t maxBoards = 150'000;    // a layout whose bricks reach more boards is skipped
};

struct LevelCandidate {
    Grid level;
    int drags = 0;            // fewest drags that clear it
    std::size_t boards = 0;   // boards its bricks can reach
    int bricksMoved = 0;      // distinct bricks moved by one optimal solution
    bool brickMovedTwice = false;
    double score = 0;         // higher is better: on target, every brick involved
};

// What became of the layouts a generation tried.
struct GenerationStats {
    int layouts = 0;
    int bricksDidNotFit = 0;
    int tooManyBoards = 0;     // more than maxBoards reachable boards
    int neverCleared = 0;      // no reachable board clears
    int tooEasy = 0;           // every board clears in fewer than minDrags
    int immovableBrick = 0;    // boards offered but refused: a brick of theirs can never move
    int farthest = 0;          // the largest distance met
    std::size_t largestComponent = 0;
};

// The best candidates found for recipe (at most keep, best first, no two the same puzzle).
std::vector<LevelCandidate> generateCandidates(const LevelRecipe& recipe, std::size_t keep,
                                               GenerationStats* stats = nullptr);

// Gives every wall cell of the used area the wall picture that fits its neighbours.
void drawWalls(Grid& level);

// The first level: one brick in the water's way that a single drag to the right clears.
Grid tutorialLevel();

}  // namespace sluice::game
