#include "rules/board/clear.h"

#include <array>

namespace sluice::game {

namespace {

constexpr int CELLS = Grid::COLUMNS * Grid::ROWS;

const std::array<GridPos, 4>& dirSteps() {
    static const std::array<GridPos, 4> steps = [] {
        std::array<GridPos, 4> s{};
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = tinyutils.getTransPos(0, 0, TinyUtils::MAP_DIRS_4[i]);
        return s;
    }();
    return steps;
}

// The flood, depth first with an explicit stack so that it visits cells in exactly the order a
// recursive flood would. Writes the reached cells to reached (if given) and returns whether the
// top door was met.
bool flood(const Grid& grid, GridPos top, GridPos bottom, std::vector<GridPos>* reached) {
    struct Frame {
        GridPos at;
        std::size_t nextDir;
    };
    const auto& steps = dirSteps();
    std::array<bool, CELLS> seen{};
    std::array<Frame, CELLS + 1> stack{};
    std::size_t depth = 0;
    stack[depth++] = {bottom, 0};
    bool found = false;
    while (depth > 0) {
        Frame& frame = stack[depth - 1];
        if (frame.nextDir == steps.size()) {
            --depth;
            continue;
        }
        const GridPos step = steps[frame.nextDir++];
        const GridPos next{frame.at.x + step.x, frame.at.y + step.y};
        if (next == top) found = true;
        // Cells beyond the used size keep their codes but are not shown: water never runs there.
        if (!grid.inUsedArea(next.x, next.y) || !isRealPath(grid.get(next.x, next.y))) continue;
        const int index = (next.x - 1) * Grid::ROWS + (next.y - 1);
        if (seen[index]) continue;
        seen[index] = true;
        if (reached) reached->push_back(next);
        stack[depth++] = {next, 0};
    }
    return found;
}

}  // namespace

ClearResult checkClear(const Grid& grid, std::optional<GridPos> topDoor, std::optional<GridPos> bottomDoor) {
    ClearResult result;
    if (!topDoor || !bottomDoor) return result;
    std::vector<GridPos> reached;
    if (!flood(grid, *topDoor, *bottomDoor, &reached)) return result;
    reached.push_back(*bottomDoor);
    reached.push_back(*topDoor);
    result.cleared = true;
    result.water = std::move(reached);
    return result;
}

ClearResult checkClear(const Grid& grid) { return checkClear(grid, grid.topDoor(), grid.bottomDoor()); }

bool isCleared(const Grid& grid, std::optional<GridPos> topDoor, std::optional<GridPos> bottomDoor) {
    return topDoor && bottomDoor && flood(grid, *topDoor, *bottomDoor, nullptr);
}

}  // namespace sluice::game
