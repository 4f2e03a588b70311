/*
 * Plans the water's run with a breadth-first search from the bottom door, then turns step counts
 * into times. Places keep the order of the input list. The run stays empty if either door is
 * absent or not in that list.
 */
#include "game/board/water_run.h"

#include <algorithm>
#include <array>
#include <deque>

namespace sluice::game {

namespace {

struct Step {
    GridPos delta;
    WaterSide entered;  // the side of the neighbour that the water comes in through
};
// Up, right, down, left; water going up enters the cell above through its bottom side.
constexpr std::array<Step, 4> kSteps{{{{0, -1}, WaterSide::Bottom},
                                      {{1, 0}, WaterSide::Left},
                                      {{0, 1}, WaterSide::Top},
                                      {{-1, 0}, WaterSide::Right}}};

}  // namespace

WaterRun planWaterRun(const std::vector<GridPos>& water, std::optional<GridPos> topDoor, std::optional<GridPos> bottomDoor) {
    WaterRun run;
    const auto indexOf = [&](GridPos p) -> std::optional<size_t> {
        const auto it = std::find(water.begin(), water.end(), p);
        return it == water.end() ? std::nullopt : std::optional<size_t>(static_cast<size_t>(it - water.begin()));
    };
    if (!topDoor || !bottomDoor) return run;
    const auto bottom = indexOf(*bottomDoor), top = indexOf(*topDoor);
    if (!bottom || !top) return run;

    run.places.resize(water.size());
    std::vector<bool> reached(water.size(), false);
    for (size_t i = 0; i < water.size(); ++i) run.places[i].at = water[i];
    std::deque<size_t> queue{*bottom};
    reached[*bottom] = true;
    // The bottom door is fed from its channel below.
    run.places[*bottom].from = WaterSide::Bottom;
    int last = 0;
    while (!queue.empty()) {
        const size_t i = queue.front();
        queue.pop_front();
        // Cells reachable only through the top door therefore count as unreached.
        if (i == *top) continue;  // the water runs out there
        const GridPos at = run.places[i].at;
        for (const Step& s : kSteps) {
            const auto next = indexOf({at.x + s.delta.x, at.y + s.delta.y});
            if (!next || reached[*next]) continue;
            // Marked on queueing, so a cell beside two queued ones enters once and keeps its
            // shortest step.
            reached[*next] = true;
            run.places[*next].step = run.places[i].step + 1;
            run.places[*next].from = s.entered;
            last = std::max(last, run.places[*next].step);
            queue.push_back(*next);
        }
    }
    int maxStep = last;
    for (size_t i = 0; i < water.size(); ++i) {
        // Unreached cells all share the step after the last reached one: if that is 6, they get 7.
        if (!reached[i]) maxStep = std::max(maxStep, run.places[i].step = last + 1);
    }
    run.topDoorStep = run.places[*top].step;
    // Steps count from 0, so a highest step of 9 needs ten step lengths.
    const int steps = std::max(maxStep, run.topDoorStep + WATER_OUTFLOW_STEPS) + 1;
    // Clamping the total stretches or squeezes every step equally, so stepMs must be derived
    // afterwards.
    run.totalMs = std::clamp(steps * WATER_STEP_MS, WATER_RUN_MIN_MS, WATER_RUN_MAX_MS);
    run.stepMs = run.totalMs / steps;
    // A place is full at the end of its step: step 4 after five step lengths.
    run.topDoorFullMs = (run.topDoorStep + 1) * run.stepMs;
    return run;
}

}  // namespace sluice::game
