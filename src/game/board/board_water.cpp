// The clear test after a drop, and the water that fades in along the joined path.

#include "common/audio/mgr_audio.h"
#include "common/transition/transition_sp.h"
#include "game/board/board.h"
#include "platform/display/image.h"

namespace sluice::game {
namespace {

constexpr int kChannelLength = 7;
constexpr double kFadeMs = 500;

void fadeIn(platform::Image& pic) {
    using platform::TweenProperty;
    transitionSP.to(&pic, {sequenceStep(0, {{TweenProperty::Alpha, 0}}), sequenceStep(kFadeMs, {{TweenProperty::Alpha, 1}})});
}

}  // namespace

ClearResult Board::checkClear() {
    ClearResult result = game::checkClear(grid_);
    if (!result.cleared) return result;
    notify(BoardNotice{NOTICE_CLEARED, result.water});
    mgr_audio.playSound("water");
    openGate(result.water);
    disabled = true;
    return result;
}

void Board::openGate(const std::vector<GridPos>& list) {
    clearWaters();
    const std::optional<GridPos> topDoor = grid_.topDoor(), bottomDoor = grid_.bottomDoor();
    for (const GridPos& p : list) {
        Cell* cell = cellAt(p.x, p.y);
        if (!cell) continue;
        const PixelPos c = getDisplayPosition(p.x, p.y);
        const bool top = topDoor == p, bottom = bottomDoor == p;
        if (top || bottom) {
            // The door cell and the six places of its channel outside the grid.
            for (int i = 0; i < kChannelLength; ++i) {
                platform::Image* w = getSprite("water_door", *this);
                if (!w) continue;
                w->x = c.x;
                w->y = c.y + (top ? -1 : 1) * i * 80.0;
                fadeIn(*w);
                waters.push_back(w->weak_from_this());
            }
            continue;
        }
        for (int q = 1; q <= 4; ++q) {
            platform::Image* w = getSprite(getWaterPic(p.x, p.y, q, list), *cell->view);
            if (!w) continue;
            w->x = (q == 1 || q == 4 ? -1 : 1) * w->width() / 2;
            w->y = (q <= 2 ? -1 : 1) * w->height() / 2;
            fadeIn(*w);
            waters.push_back(w->weak_from_this());
        }
    }
}

void Board::clearWaters() {
    for (const auto& ref : waters) {
        if (platform::DisplayObject* w = platform::alive(ref)) w->removeSelf();
    }
    waters.clear();
}

}  // namespace sluice::game
