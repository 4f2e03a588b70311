#include "rules/board/walls.h"

#include <array>

namespace sluice::game {

namespace {

// Bits of the open orthogonal neighbours.
constexpr unsigned N = 1, E = 2, S = 4, W = 8;
// Bits of the open diagonal neighbours, each counted only where both orthogonals beside it are
// solid (otherwise the open orthogonal already decides the picture).
constexpr unsigned NE = 1, SE = 2, SW = 4, NW = 8;

struct OrthogonalRule {
    int plain;    // the picture for this set of open orthogonals
    int notched;  // a straight edge whose solid side also has an open diagonal; 0: no variant
};

// Indexed by the open orthogonal set. The empty set is decided by the diagonals below.
constexpr std::array<OrthogonalRule, 16> ORTHOGONAL_RULES = [] {
    std::array<OrthogonalRule, 16> t{};
    t[N | E | S | W] = {-29, 0};  // wall_single
    t[E | S | W] = {-13, 0};      // wall_c_top: the end cap solid at the top
    t[N | E | S] = {-14, 0};      // wall_c_left
    t[N | S | W] = {-15, 0};      // wall_c_right
    t[N | E | W] = {-16, 0};      // wall_c_bottom
    t[S | E] = {-9, 0};           // wall_c_lt: inner corners
    t[S | W] = {-10, 0};          // wall_c_rt
    t[N | W] = {-11, 0};          // wall_c_rb
    t[N | E] = {-12, 0};          // wall_c_lb
    t[N | S] = {-17, 0};          // wall_cd_top: thin walls
    t[E | W] = {-18, 0};          // wall_cd_left
    t[S] = {-1, -25};             // wall_top, wall_top_c_r
    t[N] = {-2, -26};             // wall_bottom, wall_bottom_c_r
    t[E] = {-3, -27};             // wall_left, wall_left_c_r
    t[W] = {-4, -28};             // wall_right, wall_right_c_r
    return t;
}();

// Indexed by the open diagonal set when no orthogonal is open.
constexpr std::array<int, 16> DIAGONAL_RULES = [] {
    std::array<int, 16> t{};
    t.fill(-20);           // wall_cd_bottom: a cross (opposite corners, three or four)
    t[0] = -19;            // wall_cd_right: solid fill
    t[SE] = -5;            // wall_lt: outer corners of a ring
    t[SW] = -6;            // wall_rt
    t[NW] = -7;            // wall_rb
    t[NE] = -8;            // wall_lb
    t[SW | SE] = -21;      // wall_top_c: junctions where a wall leaves a border
    t[NW | NE] = -22;      // wall_bottom_c
    t[NE | SE] = -23;      // wall_left_c
    t[NW | SW] = -24;      // wall_right_c
    return t;
}();

}  // namespace

bool isOpenForWalls(const Grid& grid, int x, int y) { return grid.inUsedArea(x, y) && !isWall(grid.get(x, y)); }

int wallCodeFor(const Grid& grid, int x, int y) {
    const auto open = [&](const char* dir) {
        const GridPos p = tinyutils.getTransPos(x, y, dir);
        return isOpenForWalls(grid, p.x, p.y);
    };
    const unsigned ortho = (open("up") ? N : 0) | (open("right") ? E : 0) | (open("down") ? S : 0) |
                           (open("left") ? W : 0);
    const auto diagonal = [&](const char* dir, unsigned bit, unsigned sideA, unsigned sideB) {
        return (ortho & (sideA | sideB)) == 0 && open(dir) ? bit : 0;
    };
    const unsigned diag = diagonal("up_right", NE, N, E) | diagonal("down_right", SE, S, E) |
                          diagonal("down_left", SW, S, W) | diagonal("up_left", NW, N, W);
    if (ortho == 0) return DIAGONAL_RULES[diag];
    const OrthogonalRule& rule = ORTHOGONAL_RULES[ortho];
    return diag != 0 && rule.notched != 0 ? rule.notched : rule.plain;
}

}  // namespace sluice::game
