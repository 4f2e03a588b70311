#pragma once
// "You beat N% of players": how a clear time compares with other players', from the table
// dat/percent.jsn shipped with the game.
//
// The table is an object with one member "beat", a list of [seconds, percent] points: clearing a
// level in that many seconds beats that share of players. Seconds rise strictly from point to
// point and percents never rise (a slower time beats no more players), 0 to 100:
//
//   {"beat": [[3, 99], [10, 88], [60, 5]]}
//
// Between two points the share is interpolated linearly; before the first point it is the first
// point's share, after the last the last point's.

#include <optional>
#include <string_view>
#include <vector>

namespace sluice {

class MgrBeat {
public:
    static constexpr std::string_view FILE_NAME = "dat/percent.jsn";

    // Reads the table. An absent file leaves no table; a file that is not of the form above
    // leaves no table and an error entry.
    void init();

    // The whole per cent (0..100, rounded down) of players that a clear in seconds beats;
    // nothing without a table or for a negative or non-finite time.
    std::optional<int> getBeat(double seconds) const;

    bool hasTable() const { return !points_.empty(); }
    void reset() { points_.clear(); }

private:
    struct Point {
        double seconds = 0;
        double percent = 0;
    };
    std::vector<Point> points_;
};

inline MgrBeat mgr_beat;

}  // namespace sluice
