// The doors' channels, which lead out of the board between hedges: the bottom one holds water
// behind a gate, the top one shows the way out. Each channel has a layer, between its bed and
// its hedges, where the water of a clear runs (board_water.cpp).

#include "game/board/board.h"
#include "game/board/constant.h"
#include "platform/display/image.h"

namespace sluice::game {
namespace {

constexpr double kCell = Constant::MAP_CELL_SIZE;
constexpr const char* kWaterLayerId = "water";
constexpr const char* kGateId = "gate";

platform::DisplayObject* childWithId(platform::Group* group, const char* id) {
    if (!group) return nullptr;
    for (const auto& child : group->children()) {
        if (child->id == id) return child.get();
    }
    return nullptr;
}

}  // namespace

void Board::drawDoorChannel(Cell& cell, bool top) {
    auto* channel = cell.view->add<platform::Group>();
    channel->id = top ? "topself" : "bottomself";
    const double dir = top ? -1 : 1;
    for (int i = 0; i < Board::DOOR_CHANNEL_CELLS; ++i) {
        if (platform::Image* bed = getSprite("door_channel", *channel)) bed->y = dir * i * kCell;
    }
    // The places beyond the grid: arrows out of the top door; still water below the bottom one.
    for (int i = 1; i < Board::DOOR_CHANNEL_CELLS; ++i) {
        if (platform::Image* pic = getSprite(top ? "door_outlet" : "water_door", *channel)) pic->y = dir * i * kCell;
    }
    channel->add<platform::Group>()->id = kWaterLayerId;
    if (!top) {
        // Across the channel at the board's edge, holding the water back until the clear.
        if (platform::Image* gate = getSprite("sluice_gate", *channel)) {
            gate->id = kGateId;
            gate->y = kCell / 2;
        }
    }
    for (int i = 1; i <= Board::DOOR_CHANNEL_CELLS; ++i) {
        if (platform::Image* left = getWallPic(-3, *channel)) {
            left->x = -kCell;
            left->y = dir * i * kCell;
        }
        if (platform::Image* right = getWallPic(-4, *channel)) {
            right->x = kCell;
            right->y = dir * i * kCell;
        }
    }
    (top ? cell.topself : cell.bottomself) = channel;
}

platform::Group* Board::channelWaterLayer(bool top) const {
    const std::optional<GridPos> door = top ? topDoor() : bottomDoor();
    Cell* cell = door ? cellAt(door->x, door->y) : nullptr;
    if (!cell) return nullptr;
    auto* layer = childWithId(top ? cell->topself : cell->bottomself, kWaterLayerId);
    return layer ? layer->asGroup() : nullptr;
}

platform::DisplayObject* Board::gate() const {
    const std::optional<GridPos> door = bottomDoor();
    Cell* cell = door ? cellAt(door->x, door->y) : nullptr;
    return cell ? childWithId(cell->bottomself, kGateId) : nullptr;
}

}  // namespace sluice::game
