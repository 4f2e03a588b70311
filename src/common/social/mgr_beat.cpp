/*
 * Turns a clear time in seconds into a whole percentage of players beaten, by piecewise linear
 * lookup in a small table. Loading checks the list point by point and takes it whole or not at
 * all. The lookup relies on the order enforced during loading, so points_ must be filled only
 * through init.
 */
#include "common/social/mgr_beat.h"

#include <cmath>

#include "common/data/mgr_res.h"
#include "common/log/log.h"

namespace sluice {
namespace {

bool finiteNumber(const Json& value) { return value.is_number() && std::isfinite(value.get<double>()); }

}  // namespace

void MgrBeat::init() {
    points_.clear();
    const auto table = mgr_res.readObjfromFile(FILE_NAME);
    if (!table) return;
    const Json* list = nullptr;
    if (table->is_object()) {
        const auto beat = table->find("beat");
        if (beat != table->end() && beat->is_array() && !beat->empty()) list = &*beat;
    }
    if (!list) {
        log.error("mgr_beat: the table has no list \"beat\" of points", FILE_NAME);
        return;
    }
    std::vector<Point> points;
    for (const Json& entry : *list) {
        const bool pair = entry.is_array() && entry.size() == 2 && finiteNumber(entry[0]) && finiteNumber(entry[1]);
        Point point;
        if (pair) point = {entry[0].get<double>(), entry[1].get<double>()};
        const bool ordered = points.empty() ||
                             (point.seconds > points.back().seconds && point.percent <= points.back().percent);
        // One bad point discards the whole table: the local list reaches points_ only after the
        // loop, so points_ stays empty as cleared at the start.
        if (!pair || point.seconds < 0 || point.percent < 0 || point.percent > 100 || !ordered) {
            log.error("mgr_beat: a point of the table is malformed or out of order", FILE_NAME, entry);
            return;
        }
        points.push_back(point);
    }
    points_ = std::move(points);
}

std::optional<int> MgrBeat::getBeat(double seconds) const {
    if (points_.empty() || !std::isfinite(seconds) || seconds < 0) return std::nullopt;
    // Stands for a time after the last point, where the loop finds no segment.
    double percent = points_.back().percent;
    if (seconds <= points_.front().seconds) {
        percent = points_.front().percent;
    } else {
        for (size_t i = 1; i < points_.size(); ++i) {
            const Point& a = points_[i - 1];
            const Point& b = points_[i];
            if (seconds <= b.seconds) {
                // Strictly rising seconds keep the divisor above zero. With [3, 99] and [10, 88],
                // a time of 5 gives 99 + (-11) * 2 / 7 = 95.86, which is returned as 95.
                percent = a.percent + (b.percent - a.percent) * (seconds - a.seconds) / (b.seconds - a.seconds);
                break;
            }
        }
    }
    // The epsilon keeps a share that lands on a whole number from dropping below it by rounding.
    return static_cast<int>(std::floor(percent + 1e-9));
}

}  // namespace sluice
