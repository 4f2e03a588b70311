#include "game/board/quarter_pictures.h"

namespace sluice::game {

namespace {

// Rows: neither side, only the horizontal side, only the vertical side, both sides without the
// diagonal, all three. Columns: quarters 1 to 4.
constexpr std::array<std::array<std::string_view, 4>, 5> QUARTER_TABLE{{
    {"lt", "rt", "rb", "lb"},
    {"t", "t", "b", "b"},
    {"l", "r", "r", "l"},
    {"ltc", "rtc", "rbc", "lbc"},
    {"c", "c", "c", "c"},
}};

}  // namespace

std::string_view quarterPicture(int quarter, bool vertical, bool horizontal, bool diagonal) {
    if (quarter < 1 || quarter > 4) return {};
    const size_t row = !vertical && !horizontal ? 0 : !vertical ? 1 : !horizontal ? 2 : !diagonal ? 3 : 4;
    return QUARTER_TABLE[row][static_cast<size_t>(quarter - 1)];
}

}  // namespace sluice::game
