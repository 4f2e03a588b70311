/*
 * Expands a brick kind into the distinct cell layouts it can take. The kind is split into a base
 * shape and an optional direction letter, then each base is mirrored and turned in eight ways.
 * Every result is normalized, so equal layouts compare equal and duplicates drop out.
 */
#include "rules/levels/brick_shapes.h"

#include <algorithm>

#include "rules/levels/generator.h"

namespace sluice::game {

namespace {

// Shifts the cells so the smallest x and y are 0, then sorts them by x and y. The list must not be
// empty, because front() is read first.
std::vector<GridPos> normalized(std::vector<GridPos> cells) {
    int minX = cells.front().x, minY = cells.front().y;
    for (const GridPos& c : cells) {
        minX = std::min(minX, c.x);
        minY = std::min(minY, c.y);
    }
    for (GridPos& c : cells) c = {c.x - minX, c.y - minY};
    std::sort(cells.begin(), cells.end(), [](GridPos a, GridPos b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return cells;
}

// cells turned a quarter turn `turns` times and mirrored when flip is set.
std::vector<GridPos> oriented(std::vector<GridPos> cells, int turns, bool flip) {
    for (GridPos& c : cells) {
        if (flip) c.x = -c.x;
        // Maps (x, y) to (-y, x), so the bar (0, 0), (1, 0) becomes (0, 0), (0, 1). Negative
        // values last only until normalized.
        for (int t = 0; t < turns; ++t) c = {-c.y, c.x};
    }
    return normalized(std::move(cells));
}

struct KindName {
    std::string_view base;
    char orientation = 0;  // 'h', 'v' or 0 for random
};

std::optional<KindName> splitKind(std::string_view kind) {
    static constexpr std::string_view BASES[] = {"1", "I2", "I3", "L3", "L4", "O4", "S2"};
    for (const std::string_view base : BASES) {
        if (kind == base) return KindName{base, 0};
        const bool bar = base == "I2" || base == "I3" || base == "S2";
        // I2h passes, but L3h and I2x give nothing.
        if (bar && kind.size() == base.size() + 1 && kind.starts_with(base) && (kind.back() == 'h' || kind.back() == 'v'))
            return KindName{base, kind.back()};
    }
    return std::nullopt;
}

}  // namespace

bool isBrickKind(std::string_view kind) { return splitKind(kind).has_value(); }

std::vector<std::vector<GridPos>> brickOrientations(std::string_view kind) {
    const auto name = splitKind(kind);
    if (!name) return {};
    std::vector<std::vector<GridPos>> bases;
    if (name->base == "1") bases = {{{0, 0}}};
    if (name->base == "I2") bases = {{{0, 0}, {1, 0}}};
    if (name->base == "I3") bases = {{{0, 0}, {1, 0}, {2, 0}}};
    // Two bases, with the cells 2 or 3 apart, so S2 without a letter yields four layouts.
    if (name->base == "S2") bases = {{{0, 0}, {2, 0}}, {{0, 0}, {3, 0}}};
    if (name->base == "O4") bases = {{{0, 0}, {0, 1}, {1, 0}, {1, 1}}};
    if (name->base == "L3") bases = {{{0, 0}, {0, 1}, {1, 1}}};
    if (name->base == "L4") bases = {{{0, 0}, {0, 1}, {0, 2}, {1, 2}}};
    std::vector<std::vector<GridPos>> all;
    for (const auto& base : bases) {
        for (int turns = 0; turns < 4; ++turns) {
            for (const bool flip : {false, true}) {
                auto cells = oriented(base, turns, flip);
                // The sort puts the far end last: its y is 0 for a bar in one row and above 0 for
                // an upright one.
                const bool across = cells.back().y == 0;  // a bar or split brick lying in one row
                if (name->orientation == 'h' && !across) continue;
                if (name->orientation == 'v' && across) continue;
                // Of the eight variants O4 keeps one, I2 two and L3 four, while L4 keeps all
                // eight.
                if (std::find(all.begin(), all.end(), cells) == all.end()) all.push_back(std::move(cells));
            }
        }
    }
    return all;
}

}  // namespace sluice::game
