// How each cell draws itself: quarter pictures for bricks, wall pictures, trees, floor tiles
// and the Edit Mode code labels; door cells add their channel (board_doors.cpp).

#include <algorithm>
#include <array>

#include "common/data/mgr_res.h"
#include "game/board/board.h"
#include "game/board/brick_looks.h"
#include "game/board/constant.h"
#include "game/board/game_texture.h"
#include "game/board/quarter_pictures.h"
#include "game/board/season_art.h"
#include "platform/display/image.h"
#include "platform/display/image_sheet.h"
#include "platform/display/shapes.h"
#include "platform/display/sprite.h"
#include "platform/display/text.h"

namespace sluice::game {
namespace {

constexpr platform::Color kLabelColor{255, 255, 0, 255};
// The widest a code label may be: the cell less a margin on each side.
constexpr double kLabelRoom = Constant::MAP_CELL_SIZE - 12;

const Constant::StageColor& styleColors() {
    const int s = Board::style();
    const size_t row = s >= 1 && static_cast<size_t>(s) <= Constant::STAGE_COLORS.size() ? static_cast<size_t>(s - 1) : 4;
    return Constant::STAGE_COLORS[row];
}

// Quarter centres: half the picture's size from the cell centre, towards its corner.
constexpr std::array<std::array<int, 2>, 4> kQuarterSign{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};

void placeQuarter(platform::DisplayObject& pic, int quarter) {
    const auto& sign = kQuarterSign[static_cast<size_t>(quarter - 1)];
    pic.x = sign[0] * pic.width() / 2;
    pic.y = sign[1] * pic.height() / 2;
}

// A tree on a brick cell with more of its brick above stands full size and reaches into that
// cell; elsewhere it is shrunk to stand inside its own cell, so it never covers another brick.
constexpr double kTreeRise = 24;  // 94 - 80 + 10
constexpr double kSmallTreeScale = 0.7;

// The symbol of a Distinct brick colour: small dark shapes that tell the colours apart
// without seeing them.
void addSymbol(platform::Group& view, int index) {
    const platform::Color ink{35, 35, 45, 200};
    const auto rect = [&](double w, double h, double radius = 0) {
        auto* r = view.add<platform::Rect>(w, h, radius);
        r->color = ink;
        return r;
    };
    switch (index % DISTINCT_COLOURS) {
        case 0: rect(18, 18, 9); break;                    // dot
        case 1: rect(16, 16); break;                       // square
        case 2: rect(15, 15)->rotation = 45; break;        // diamond
        case 3: {                                          // ring
            auto* r = rect(20, 20, 10);
            r->filled = false;
            r->strokeColor = ink;
            r->strokeWidth = 4;
            break;
        }
        case 4: rect(24, 7); break;                        // bar
        case 5: rect(22, 6); rect(6, 22); break;           // plus
        default: rect(22, 6)->rotation = 45; rect(22, 6)->rotation = -45; break;  // cross
    }
}

template <class T>
void removeIfAny(T*& obj) {
    if (obj) obj->removeSelf();
    obj = nullptr;
}

}  // namespace

// ---- pictures ----

platform::Image* Board::getSprite(const std::string& name, platform::Group& into) const {
    return mgr_res.newImage(ImageRef("texture/" + name + ".png"), &into);
}

platform::Image* Board::getWallPic(int code, platform::Group& into) const {
    // A code below the last wall picture has none of its own: draw the single block. The range
    // is tested before the sign is turned, which would overflow for the lowest int.
    const bool hasPicture = code <= -1 && code >= -Constant::MAP_WALL_COUNT;
    const std::string_view name = hasPicture ? Constant::MAP_WALL_PIC[static_cast<size_t>(-code - 1)] : Constant::MAP_WALL_PIC.back();
    return getSprite(seasonWallPicture(name, style()), into);
}

std::string Board::getBrickPic(int cx, int cy, int quarter) const {
    const MapCode self = grid_.get(cx, cy);
    return std::string(quarterPictureAt(cx, cy, quarter, [&](int px, int py) {
        const MapCode other = grid_.get(px, py);
        return self && other && isSameBrick(self, other);
    }));
}

std::string Board::getWaterPic(int cx, int cy, int quarter, const std::vector<GridPos>& list) const {
    const std::string_view name = quarterPictureAt(cx, cy, quarter, [&](int px, int py) {
        return std::find(list.begin(), list.end(), GridPos{px, py}) != list.end();
    });
    return name.empty() ? std::string() : std::string(WATER_QUARTER_PREFIX) + std::string(name);
}

std::shared_ptr<platform::ImageSheet> Board::loadAtlas() const {
    return platform::ImageSheet::fromOptions(mgr_res.pathOf(GameTexture::SHEET_IMAGE).string(), game_texture.getSheet());
}

platform::Sprite* Board::getSprite2(const std::string& name, platform::Group& into) const {
    const auto index = game_texture.getFrameIndex(name);
    if (!imageSheet || !index || !imageSheet->frame(static_cast<size_t>(*index))) return nullptr;
    platform::SpriteSequence all;
    all.name = "frames";
    all.start = 1;
    all.count = imageSheet->frameCount();
    auto* sprite = into.add<platform::Sprite>(imageSheet, std::vector<platform::SpriteSequence>{all});
    sprite->defaultFrameIndex = static_cast<size_t>(*index);
    sprite->setFrame(sprite->defaultFrameIndex);
    return sprite;
}

// ---- cells ----

void Cell::setPosition(int px, int py) {
    x = lastX = px;
    y = lastY = py;
    const PixelPos c = getDisplayPosition(px, py);
    if (view) {
        view->x = c.x;
        view->y = c.y;
    }
}

PixelPos Cell::centre() const { return view ? PixelPos{view->x, view->y} : getDisplayPosition(x, y); }

void Cell::clear() {
    if (view) view->removeSelf();
    if (bgBrick) bgBrick->removeSelf();
    view = nullptr;
    bgBrick = nullptr;
    pic = {};
    outline = {};
    tree = nullptr;
    symbol = nullptr;
    lblItem = nullptr;
    topself = bottomself = nullptr;
}

void Cell::resetItem(MapCode code, std::optional<bool> treeFlag) {
    if (!view || !parent) return;
    Board& board = *parent;
    item = code.value_or(0);
    const bool edit = board.editMode();

    if (!lblItem) {
        lblItem = view->add<platform::Text>(platform::TextOptions{"0", platform::kSystemFontBold, 24});
        lblItem->color = kLabelColor;
    }
    lblItem->setText(std::to_string(item));
    // Centred on the cell and shrunk where a long code would reach into the next one.
    const double textWidth = lblItem->width();
    lblItem->xScale = lblItem->yScale = textWidth > kLabelRoom ? kLabelRoom / textWidth : 1.0;
    lblItem->x = 0;
    lblItem->y = 0;
    lblItem->isVisible = edit;

    for (auto& p : pic) removeIfAny(p);
    for (auto& line : outline) removeIfAny(line);
    removeIfAny(tree);
    removeIfAny(symbol);

    if (isWall(item)) {
        pic[0] = board.getWallPic(item, *view);
    } else if (isBrick(item)) {
        const bool distinct = brickStyleSetting() == BrickStyle::Distinct;
        const platform::Color tint = distinct ? board.distinctColourOf(item) : styleColors().brickColor;
        // Which picture each quarter takes, for the quarter and for its outline.
        std::array<std::string, 4> kinds;
        for (int q = 1; q <= 4; ++q) kinds[static_cast<size_t>(q - 1)] = board.getBrickPic(x, y, q);
        for (int q = 1; q <= 4; ++q) {
            platform::Image* quarter = board.getSprite(kinds[static_cast<size_t>(q - 1)], *view);
            if (!quarter) continue;
            quarter->color = {tint.r, tint.g, tint.b, 255};
            placeQuarter(*quarter, q);
            pic[static_cast<size_t>(q - 1)] = quarter;
        }
        // A full-size tree from the cell below already reaches into this one.
        const MapCode below = board.grid().get(x, y + 1);
        const bool coveredFromBelow = below && isSameBrick(*below, item) && treeAt(board.decorationSeed(), x, y + 1);
        displayTree = treeFlag ? *treeFlag : treeAt(board.decorationSeed(), x, y) && !coveredFromBelow;
        if (distinct && !edit) {
            symbol = view->add<platform::Group>();
            addSymbol(*symbol, board.distinctIndexOf(item));
        } else if (displayTree && !edit) {
            if ((tree = board.getSprite("tree_" + std::to_string(Board::style()), *view))) {
                const MapCode above = board.grid().get(x, y - 1);
                if (above && isSameBrick(*above, item)) {
                    tree->y = -kTreeRise;
                } else {
                    tree->xScale = tree->yScale = kSmallTreeScale;
                }
            }
        }
        // Each brick's edge is drawn last, over its tree or symbol, so that two bricks side by
        // side always show the line between them.
        for (int q = 1; q <= 4; ++q) {
            const std::string& kind = kinds[static_cast<size_t>(q - 1)];
            if (kind == MIDDLE_QUARTER) continue;
            platform::Image* line = board.getSprite(std::string(OUTLINE_QUARTER_PREFIX) + kind, *view);
            if (!line) continue;
            line->color = {tint.r, tint.g, tint.b, 255};
            placeQuarter(*line, q);
            outline[static_cast<size_t>(q - 1)] = line;
        }
    }

    removeIfAny(topself);
    removeIfAny(bottomself);
    // A door beyond the used width is not shown, so it is no door: the rules count the same.
    const bool inside = board.grid().inUsedArea(x, y);
    if (inside && board.isTopDoor(x, y)) board.drawDoorChannel(*this, true);
    if (inside && board.isBottomDoor(x, y)) board.drawDoorChannel(*this, false);

    // The floor tile is of the season the board is drawn in; a new style lays a new one.
    if (const int season = seasonOf(Board::style()); !bgBrick || floorSeason != season) {
        removeIfAny(bgBrick);
        floorSeason = season;
        if ((bgBrick = board.getSprite(seasonFloorTile(Board::style()), board))) {
            const PixelPos c = Board::getDisplayPosition(x, y);
            bgBrick->x = c.x;
            bgBrick->y = c.y;
        }
    }
    if (bgBrick) {
        bgBrick->isVisible = inside && (edit || isPath(item)) && !hideFloor;
        bgBrick->toBack();
        bgBrick->alpha = 1;
    }
    view->isVisible = inside;
    lblItem->toFront();
}

}  // namespace sluice::game
