#include "game/board/brick_looks.h"

#include <algorithm>
#include <array>
#include <set>

#include "common/settings/mgr_settings.h"
#include "rules/board/codes.h"

namespace sluice::game {

BrickStyle brickStyleSetting() {
    const auto v = mgr_settings.get(BRICKS_KEY);
    return v && v->is_string() && v->get<std::string>() == BRICKS_DISTINCT ? BrickStyle::Distinct : BrickStyle::Classic;
}

namespace {

uint32_t mix(uint32_t h, uint32_t v) {
    // FNV-1a over the four bytes of v.
    for (int i = 0; i < 4; ++i) {
        h ^= (v >> (8 * i)) & 0xffu;
        h *= 16777619u;
    }
    return h;
}

uint32_t finish(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

}  // namespace

uint32_t decorationSeed(const Grid& grid) {
    uint32_t h = mix(mix(2166136261u, static_cast<uint32_t>(grid.width())), static_cast<uint32_t>(grid.height()));
    for (int x = 1; x <= Grid::COLUMNS; ++x) {
        for (int y = 1; y <= Grid::ROWS; ++y) h = mix(h, static_cast<uint32_t>(grid.get(x, y).value_or(0)));
    }
    return finish(h);
}

bool treeAt(uint32_t seed, int x, int y) {
    return finish(mix(mix(seed, static_cast<uint32_t>(x)), static_cast<uint32_t>(y))) % 100 < 49;
}

platform::Color distinctColour(int index) {
    // Okabe and Ito's hues, lightened where needed so that every brick stands out from the dark
    // path as the classic bricks do; the blue gives way to white, which stays apart from
    // the sky blue also for players who confuse blues.
    static constexpr std::array<platform::Color, DISTINCT_COLOURS> palette{{
        {250, 182, 60, 255},   // orange
        {155, 214, 245, 255},  // sky blue
        {130, 218, 188, 255},  // bluish green
        {240, 232, 80, 255},   // yellow
        {245, 245, 245, 255},  // white
        {252, 168, 138, 255},  // vermillion
        {232, 180, 228, 255},  // reddish purple
    }};
    const int i = ((index % DISTINCT_COLOURS) + DISTINCT_COLOURS) % DISTINCT_COLOURS;
    return palette[static_cast<size_t>(i)];
}

std::map<int, int> distinctColouring(const Grid& grid) {
    std::map<int, std::set<int>> touching;
    for (int x = 1; x <= grid.width(); ++x) {
        for (int y = 1; y <= grid.height(); ++y) {
            const MapCode code = grid.get(x, y);
            if (!isBrick(code)) continue;
            touching[*code];
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    const MapCode other = grid.get(x + dx, y + dy);
                    if (isBrick(other) && *other != *code) touching[*code].insert(*other);
                }
            }
        }
    }
    std::map<int, int> colours;
    if (touching.size() <= static_cast<size_t>(DISTINCT_COLOURS)) {
        int next = 0;
        for (const auto& entry : touching) colours[entry.first] = next++;
        return colours;
    }
    // Most constrained first (the bricks touching the most others), each taking the first
    // colour none of its coloured neighbours has; spread over the palette from a moving start
    // so that neighbours of neighbours vary too.
    std::vector<int> order;
    for (const auto& entry : touching) order.push_back(entry.first);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return touching[a].size() > touching[b].size(); });
    int start = 0;
    for (int code : order) {
        std::set<int> taken;
        for (int other : touching[code]) {
            if (auto it = colours.find(other); it != colours.end()) taken.insert(it->second);
        }
        int pick = start;
        for (int i = 0; i < DISTINCT_COLOURS; ++i) {
            const int c = (start + i) % DISTINCT_COLOURS;
            if (!taken.count(c)) {
                pick = c;
                break;
            }
        }
        colours[code] = pick;
        start = (pick + 1) % DISTINCT_COLOURS;
    }
    return colours;
}

}  // namespace sluice::game
