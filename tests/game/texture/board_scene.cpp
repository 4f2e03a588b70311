/*
 * Builds the scene in passes whose order is the stacking order, because what is added to the layer
 * later lies over what came before. Composer walks the grid once for the floor and once for the
 * cells, then goes through the water list. Every picture goes through one helper, which places it
 * by cell and records a failed load in a shared flag. A failed load does not stop the work, so the
 * layer still receives the rest and the caller gets false at the end.
 */
#include "game/texture/board_scene.h"

#include <algorithm>
#include <string>

#include "game/board/constant.h"
#include "game/board/quarter_pictures.h"
#include "game/board/season_art.h"
#include "platform/display/image.h"
#include "platform/display/shapes.h"

namespace sluice::game::texturetest {

namespace {

constexpr int CELL = Constant::MAP_CELL_SIZE;
constexpr int HALF = Constant::MAP_CELL_HALFSIZE;
constexpr int CHANNEL_LENGTH = 7;
// Offsets of the quarter centres from the cell centre, quarters 1..4.
constexpr int QUARTER_DX[4] = {-20, 20, 20, -20};
// Read in pairs with the row above, clockwise with y growing downwards: 1 is top left (-20, -20),
// 2 top right, 3 bottom right, 4 bottom left.
constexpr int QUARTER_DY[4] = {-20, -20, 20, 20};

// Keeps references to the layer and the scene, so both must outlive it. The result flag is never
// set back to true, so an instance serves one compose().
class Composer {
public:
    Composer(platform::Group& layer, const BoardScene& scene) : layer_(layer), scene_(scene) {}

    bool compose() {
        const Grid& g = scene_.grid;
        for (int x = 1; x <= g.width(); ++x) {
            for (int y = 1; y <= g.height(); ++y) {
                if (isPath(g.get(x, y))) picture(seasonFloorTile(scene_.style), x, y, 0, 0);
            }
        }
        // Within a column the upper cell comes first, so a tree that rises above its own cell
        // covers the cell above instead of being covered by it.
        for (int x = 1; x <= g.width(); ++x) {
            for (int y = 1; y <= g.height(); ++y) drawCell(x, y);
        }
        for (const GridPos& p : scene_.water) drawWater(p);
        return ok_;
    }

private:
    platform::Image* picture(const std::string& name, int x, int y, double dx, double dy) {
        platform::Image* image = platform::newImage(layer_, scene_.resources + "/texture/" + name + ".png");
        if (!image) {
            ok_ = false;
            return nullptr;
        }
        // Cells count from 1. With cells of 80, cell 2 has its centre at 2 * 80 - 40 = 120.
        image->x = x * CELL - HALF + dx;
        image->y = y * CELL - HALF + dy;
        return image;
    }

    void drawCell(int x, int y) {
        const Grid& g = scene_.grid;
        const MapCode code = g.get(x, y);
        const auto& colors = Constant::STAGE_COLORS[static_cast<size_t>(scene_.style - 1)];
        if (isWall(code)) {
            // Wall codes are negative and count down from -1: code -1 takes entry 0, code -3 entry
            // 2.
            picture(seasonWallPicture(Constant::MAP_WALL_PIC[static_cast<size_t>(-*code - 1)], scene_.style), x, y, 0, 0);
        } else if (isBrick(code)) {
            for (int q = 1; q <= 4; ++q) {
                // Only cells with this same code count as joined, so two bricks with different
                // codes keep an edge where they touch.
                const auto name = quarterPictureAt(x, y, q, [&](int nx, int ny) { return g.get(nx, ny) == code; });
                if (auto* image = picture(std::string(name), x, y, QUARTER_DX[q - 1], QUARTER_DY[q - 1])) {
                    image->color = colors.brickColor;
                }
            }
            if (scene_.tree(x, y)) picture("tree_" + std::to_string(scene_.style), x, y, 0, -24);
            // The edges over the tree, as the board lays them.
            for (int q = 1; q <= 4; ++q) {
                const auto name = quarterPictureAt(x, y, q, [&](int nx, int ny) { return g.get(nx, ny) == code; });
                if (name == MIDDLE_QUARTER) continue;
                if (auto* image = picture(std::string(OUTLINE_QUARTER_PREFIX) + std::string(name), x, y, QUARTER_DX[q - 1], QUARTER_DY[q - 1])) {
                    image->color = colors.brickColor;
                }
            }
        }
        const int direction = g.isTopDoor(x, y) ? -1 : g.isBottomDoor(x, y) ? 1 : 0;
        if (direction == 0) return;
        // The squares start on the door cell itself (i = 0), while the side walls below start one
        // cell further out and end one cell later.
        for (int i = 0; i < CHANNEL_LENGTH; ++i) {
            auto* square = layer_.add<platform::Rect>(CELL, CELL);
            square->color = colors.doorColor;
            square->x = x * CELL - HALF;
            square->y = y * CELL - HALF + direction * i * CELL;
        }
        for (int i = 1; i <= CHANNEL_LENGTH; ++i) {
            picture(seasonWallPicture("wall_left", scene_.style), x, y, -CELL, direction * i * CELL);
            picture(seasonWallPicture("wall_right", scene_.style), x, y, CELL, direction * i * CELL);
        }
    }

    void drawWater(const GridPos& p) {
        const Grid& g = scene_.grid;
        const int direction = g.isTopDoor(p.x, p.y) ? -1 : g.isBottomDoor(p.x, p.y) ? 1 : 0;
        if (direction != 0) {
            for (int i = 0; i < CHANNEL_LENGTH; ++i) picture("water_door", p.x, p.y, 0, direction * i * CELL);
            return;
        }
        // Door positions are in the list too, so water beside a door joins up with it.
        const auto inWater = [&](int nx, int ny) {
            return std::find(scene_.water.begin(), scene_.water.end(), GridPos{nx, ny}) != scene_.water.end();
        };
        for (int q = 1; q <= 4; ++q) {
            const std::string name = std::string(WATER_QUARTER_PREFIX) + std::string(quarterPictureAt(p.x, p.y, q, inWater));
            picture(name, p.x, p.y, QUARTER_DX[q - 1], QUARTER_DY[q - 1]);
        }
    }

    platform::Group& layer_;
    const BoardScene& scene_;
    bool ok_ = true;
};

}  // namespace

bool composeBoard(platform::Group& layer, const BoardScene& scene) { return Composer(layer, scene).compose(); }

}  // namespace sluice::game::texturetest
