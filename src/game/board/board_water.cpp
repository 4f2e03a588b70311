// The clear test after a drop, and the water's run: the gate opens, the water runs from the
// bottom door along the joined path to the top door, place by place, each place growing in from
// the side the water came from, and then keeps a gentle shimmer while it stays on the screen.

#include <cmath>
#include <initializer_list>
#include <utility>

#include "common/audio/mgr_audio.h"
#include "common/transition/transition_sp.h"
#include "game/board/board.h"
#include "game/board/constant.h"
#include "platform/display/image.h"
#include "platform/runtime/runtime.h"

namespace sluice::game {
namespace {

using platform::TweenProperty;

constexpr double kCell = Constant::MAP_CELL_SIZE;
constexpr double kHalf = kCell / 2;
constexpr double kGateMs = 280;
// One rise and fall of the light on the water; a place starts its first one when it is full,
// so the light travels along the path the way the water ran.
constexpr double kShimmerMs = 1800;
constexpr double kShimmerAlpha = 0.75;
constexpr double kShimmerDrift = 3;

// Pins the group's point on the entry side to the same point of its parent, so that scaling
// the group along the flow grows it in from that side.
void anchorOnSide(platform::Group& group, WaterSide side) {
    const double ax = side == WaterSide::Left ? -kHalf : side == WaterSide::Right ? kHalf : 0;
    const double ay = side == WaterSide::Top ? -kHalf : side == WaterSide::Bottom ? kHalf : 0;
    group.setAnchorPoint(ax, ay);
    group.x = ax;
    group.y = ay;
}

TweenProperty growAxis(WaterSide side) {
    return side == WaterSide::Left || side == WaterSide::Right ? TweenProperty::XScale : TweenProperty::YScale;
}

TransitionStep easedStep(double ms, std::initializer_list<std::pair<TweenProperty, double>> values, platform::Easing easing) {
    TransitionStep step = sequenceStep(ms, values);
    step.transition = easing;
    return step;
}

void startShimmer(platform::DisplayObject& shine) {
    const double x = shine.x;
    transitionSP.to(&shine,
                    {
                        sequenceStep(0, {{TweenProperty::Alpha, 0}, {TweenProperty::X, x}}),
                        easedStep(kShimmerMs / 2, {{TweenProperty::Alpha, kShimmerAlpha}, {TweenProperty::X, x + kShimmerDrift}},
                                  platform::easing::inOutQuad),
                        easedStep(kShimmerMs / 2, {{TweenProperty::Alpha, 0}, {TweenProperty::X, x}}, platform::easing::inOutQuad),
                    },
                    {}, true);
}

// Starts the shimmer as if it had started leadMs ago: the light is periodic, so that is a
// wait of what remains of the period.
void startShimmerAhead(platform::DisplayObject& shine, double leadMs) {
    const double wait = std::fmod(kShimmerMs - std::fmod(leadMs, kShimmerMs), kShimmerMs);
    if (wait <= 0) {
        startShimmer(shine);
        return;
    }
    std::weak_ptr<platform::DisplayObject> ref = shine.weak_from_this();
    transitionSP.to(&shine, {sequenceStep(wait)}, [ref] {
        if (platform::DisplayObject* s = platform::alive(ref)) startShimmer(*s);
    });
}

platform::Image* shineOn(const Board& board, platform::Group& into, double y) {
    platform::Image* shine = board.getSprite("water_shine", into);
    if (shine) {
        shine->y = y;
        shine->alpha = 0;
    }
    return shine;
}

}  // namespace

ClearResult Board::checkClear() {
    ClearResult result = game::checkClear(grid_);
    if (!result.cleared) return result;
    notify(BoardNotice{NOTICE_CLEARED, result.water});
    mgr_audio.playSound("water");  // as the gate opens
    openGate(result.water);
    disabled = true;
    return result;
}

void Board::openGate(const std::vector<GridPos>& list) {
    clearWaters();
    const std::optional<GridPos> top = topDoor(), bottom = bottomDoor();
    waterRun_ = planWaterRun(list, top, bottom);
    const WaterRun& run = waterRun_;

    if (platform::DisplayObject* g = gate()) {
        // Into the slot under the hedge beside the channel; gone, whatever stands there.
        gateOpening_ = transitionSP.to(g, {easedStep(kGateMs, {{TweenProperty::X, kCell}}, platform::easing::inQuad),
                                           sequenceStep(0, {{TweenProperty::Alpha, 0}})});
    }

    for (const WaterPlace& place : run.places) {
        Cell* cell = cellAt(place.at.x, place.at.y);
        const bool isTop = top == place.at, isBottom = bottom == place.at;
        platform::Group* into = !cell ? nullptr : isTop || isBottom ? channelWaterLayer(isTop) : cell->view;
        if (!into) {
            waters.emplace_back();  // one entry a place, even for a place that shows nothing
            continue;
        }
        auto* group = into->add<platform::Group>();
        anchorOnSide(*group, place.from);
        std::vector<platform::DisplayObject*> shines;
        std::vector<std::pair<platform::DisplayObject*, double>> shinesAhead;  // held water upstream
        if (isTop || isBottom) {
            if (platform::Image* w = getSprite("water_door", *group)) w->y = 0;
            shines.push_back(shineOn(*this, *group, 0));
        } else {
            for (int q = 1; q <= 4; ++q) {
                platform::Image* w = getSprite(getWaterPic(place.at.x, place.at.y, q, list), *group);
                if (!w) continue;
                w->x = (q == 1 || q == 4 ? -1 : 1) * w->width() / 2;
                w->y = (q <= 2 ? -1 : 1) * w->height() / 2;
            }
            shines.push_back(shineOn(*this, *group, 0));
        }
        if (isBottom) {
            // The still water behind the gate starts to move too, upstream of the door.
            for (int i = 1; i < Board::DOOR_CHANNEL_CELLS; ++i) shinesAhead.emplace_back(shineOn(*this, *group, i * kCell), i * run.stepMs);
        }
        if (isTop) {
            // Beyond the top door the water runs on out of the board.
            auto* outflow = group->add<platform::Group>();
            outflow->setAnchorPoint(0, -kHalf);
            outflow->y = -kHalf;
            for (int i = 1; i < Board::DOOR_CHANNEL_CELLS; ++i) {
                if (platform::Image* w = getSprite("water_door", *outflow)) w->y = -i * kCell;
                shinesAhead.emplace_back(shineOn(*this, *outflow, -i * kCell), -i * run.stepMs);
            }
            TransitionStep grow = sequenceStep(WATER_OUTFLOW_STEPS * run.stepMs, {{TweenProperty::YScale, 1}});
            grow.delay = run.endOf(place);
            transitionSP.to(outflow, {sequenceStep(0, {{TweenProperty::YScale, 0}}), grow});
        }

        const TweenProperty axis = growAxis(place.from);
        TransitionStep grow = sequenceStep(run.stepMs, {{axis, 1}});
        grow.delay = run.startOf(place);
        std::vector<std::weak_ptr<platform::DisplayObject>> lights;
        for (auto* s : shines) {
            if (s) lights.push_back(s->weak_from_this());
        }
        std::vector<std::pair<std::weak_ptr<platform::DisplayObject>, double>> lightsAhead;
        for (auto& [s, lead] : shinesAhead) {
            if (s) lightsAhead.emplace_back(s->weak_from_this(), lead);
        }
        transitionSP.to(group, {sequenceStep(0, {{axis, 0}}), grow}, [lights, lightsAhead] {
            for (const auto& ref : lights) {
                if (platform::DisplayObject* s = platform::alive(ref)) startShimmer(*s);
            }
            for (const auto& [ref, lead] : lightsAhead) {
                if (platform::DisplayObject* s = platform::alive(ref)) startShimmerAhead(*s, lead);
            }
        });
        waters.push_back(group->weak_from_this());
    }

    if (platform::Runtime* rt = platform::Runtime::current(); rt && !run.places.empty()) {
        flowedTimer_ = rt->performWithDelay(
            run.topDoorFullMs,
            [this] {
                flowedTimer_ = 0;
                notify(BoardNotice{NOTICE_FLOWED, {}});
            },
            1, weak_from_this());
    }
}

void Board::clearWaters() {
    for (const auto& ref : waters) {
        if (platform::DisplayObject* w = platform::alive(ref)) w->removeSelf();
    }
    waters.clear();
    waterRun_ = {};
    if (platform::Runtime* rt = platform::Runtime::current(); rt && flowedTimer_) rt->cancelTimer(flowedTimer_);
    flowedTimer_ = 0;
    transitionSP.cancel(gateOpening_);
    gateOpening_.reset();
    if (platform::DisplayObject* g = gate()) {
        g->x = 0;
        g->alpha = 1;
    }
}

std::vector<platform::Bounds> Board::waterBounds() const {
    std::vector<platform::Bounds> boxes;
    const std::optional<GridPos> top = topDoor(), bottom = bottomDoor();
    for (const WaterPlace& place : waterRun_.places) {
        const PixelPos c = getDisplayPosition(place.at.x, place.at.y);
        double y0 = c.y - kHalf, y1 = c.y + kHalf;
        if (top == place.at) y0 -= (Board::DOOR_CHANNEL_CELLS - 1) * kCell;
        if (bottom == place.at) y1 += (Board::DOOR_CHANNEL_CELLS - 1) * kCell;
        platform::Bounds box;
        const platform::Vec2 a = localToContent(c.x - kHalf, y0), b = localToContent(c.x + kHalf, y1);
        box.add(a.x, a.y);
        box.add(b.x, b.y);
        boxes.push_back(box);
    }
    return boxes;
}

}  // namespace sluice::game
