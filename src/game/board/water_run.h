#pragma once
// When and from which side each place of the water fills on a clear. The water runs from the
// bottom door along the joined path: a place fills one step after the place it came from, so
// places fill in breadth-first order of their distance from the bottom door; the top door's
// channel fills last of the main run. The steps share a run of RUN_MIN_MS to RUN_MAX_MS, so a
// short run is not over in a blink and a long one does not keep the player waiting.

#include <optional>
#include <vector>

#include "rules/board/tinyutils.h"

namespace sluice::game {

// The side of a place the water enters through.
enum class WaterSide { Top, Right, Bottom, Left };

struct WaterPlace {
    GridPos at;
    int step = 0;  // 0 for the bottom door
    WaterSide from = WaterSide::Bottom;
};

struct WaterRun {
    // The places of the water list, in its order.
    std::vector<WaterPlace> places;
    int topDoorStep = 0;
    double stepMs = 0;
    // When the top door is full (the water runs out there), and when the last place is full.
    double topDoorFullMs = 0;
    double totalMs = 0;

    double startOf(const WaterPlace& p) const { return p.step * stepMs; }
    double endOf(const WaterPlace& p) const { return (p.step + 1) * stepMs; }
};

inline constexpr double WATER_STEP_MS = 90;  // a step's time while the run stays in its range
inline constexpr double WATER_RUN_MIN_MS = 600;
inline constexpr double WATER_RUN_MAX_MS = 1500;
// The channel beyond the top door fills in this many steps after the door itself.
inline constexpr int WATER_OUTFLOW_STEPS = 2;

// Plans the run over the water list (open path cells and both doors, as the clear test gives
// it): breadth first from the bottom door over the listed places, edge neighbours in the order
// up, right, down, left, never onwards from the top door. A listed place the flood cannot reach
// that way fills with the last step. Empty when the list lacks a door.
WaterRun planWaterRun(const std::vector<GridPos>& water, std::optional<GridPos> topDoor, std::optional<GridPos> bottomDoor);

}  // namespace sluice::game
