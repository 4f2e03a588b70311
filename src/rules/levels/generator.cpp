#include "rules/levels/generator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "rules/board/walls.h"
#include "rules/levels/brick_mobility.h"
#include "rules/levels/brick_shapes.h"
#include "rules/levels/level_identity.h"
#include "rules/levels/puzzle.h"
#include "rules/levels/state_table.h"

namespace sluice::game {

namespace {

constexpr int WALL = RulesConstant::MAP_ITEM_WALL;
constexpr int PATH = RulesConstant::MAP_ITEM_PATH;
constexpr int DOOR = RulesConstant::MAP_ITEM_DOOR;

bool isInterior(const Grid& g, int x, int y) { return x >= 2 && x < g.width() && y >= 2 && y < g.height(); }

bool isFloor(const Grid& g, int x, int y) { return isRealPath(g.get(x, y)) || isBrick(g.get(x, y)); }

// True when the cells inside the border that are not walls form one region, so no wall cuts off
// a pocket.
bool interiorConnected(const Grid& g) {
    std::vector<GridPos> open;
    for (int x = 2; x < g.width(); ++x)
        for (int y = 2; y < g.height(); ++y)
            if (isFloor(g, x, y)) open.push_back({x, y});
    if (open.empty()) return false;
    std::set<std::pair<int, int>> seen{{open.front().x, open.front().y}};
    std::vector<GridPos> stack{open.front()};
    while (!stack.empty()) {
        const GridPos p = stack.back();
        stack.pop_back();
        for (const std::string_view dir : TinyUtils::MAP_DIRS_4) {
            const GridPos n = tinyutils.getTransPos(p.x, p.y, dir);
            if (isInterior(g, n.x, n.y) && isFloor(g, n.x, n.y) && seen.insert({n.x, n.y}).second)
                stack.push_back(n);
        }
    }
    return seen.size() == open.size();
}

// Border walls, one door in the top row and one in the bottom row, open path inside with a few
// wall cells that leave the inside in one piece.
std::optional<Grid> randomLayout(const LevelRecipe& recipe, LevelRandom& random) {
    Grid g;
    g.setWidth(recipe.width);
    g.setHeight(recipe.height);
    for (int x = 1; x <= Grid::COLUMNS; ++x) {
        for (int y = 1; y <= Grid::ROWS; ++y) {
            const bool used = g.inUsedArea(x, y);
            g.set(x, y, !used ? RulesConstant::MAP_ITEM_NULL : isInterior(g, x, y) ? PATH : WALL);
        }
    }
    const int topX = 2 + random.below(recipe.width - 2);
    const int bottomX = 2 + random.below(recipe.width - 2);
    g.set(topX, 1, DOOR);
    g.set(bottomX, recipe.height, DOOR);

    std::vector<GridPos> spots;
    for (int x = 2; x < recipe.width; ++x) {
        for (int y = 2; y < recipe.height; ++y) {
            const bool besideDoor = (x == topX && y == 2) || (x == bottomX && y == recipe.height - 1);
            if (!besideDoor) spots.push_back({x, y});
        }
    }
    random.shuffle(spots);
    int walls = 0;
    for (const GridPos& p : spots) {
        if (walls == recipe.walls) break;
        g.set(p.x, p.y, WALL);
        if (interiorConnected(g)) {
            ++walls;
        } else {
            g.set(p.x, p.y, PATH);
        }
    }
    if (walls < recipe.walls) return std::nullopt;
    return g;
}

// A shortest run of open cells from the cell inside the bottom door to the cell inside the top
// door, one of many drawn at random; empty when there is none.
std::vector<GridPos> randomWaterway(const Grid& g, LevelRandom& random) {
    const auto top = g.topDoor();
    const auto bottom = g.bottomDoor();
    if (!top || !bottom) return {};
    const GridPos from{bottom->x, bottom->y - 1};
    const GridPos to{top->x, top->y + 1};
    std::map<std::pair<int, int>, GridPos> cameFrom{{{from.x, from.y}, from}};
    std::vector<GridPos> frontier{from};
    while (!frontier.empty() && !cameFrom.count({to.x, to.y})) {
        std::vector<GridPos> next;
        random.shuffle(frontier);
        for (const GridPos& p : frontier) {
            std::vector<std::string_view> dirs(TinyUtils::MAP_DIRS_4.begin(), TinyUtils::MAP_DIRS_4.end());
            random.shuffle(dirs);
            for (const std::string_view dir : dirs) {
                const GridPos n = tinyutils.getTransPos(p.x, p.y, dir);
                if (isInterior(g, n.x, n.y) && isRealPath(g.get(n.x, n.y)) && cameFrom.emplace(std::pair{n.x, n.y}, p).second)
                    next.push_back(n);
            }
        }
        frontier = std::move(next);
    }
    if (!cameFrom.count({to.x, to.y})) return {};
    std::vector<GridPos> way{to};
    while (!(way.back() == from)) way.push_back(cameFrom.at({way.back().x, way.back().y}));
    return way;
}

// Puts the recipe's bricks on random open cells off the given waterway, each at a place drawn
// from all the places where it fits; false when one finds no place.
bool placeBricks(Grid& g, const LevelRecipe& recipe, const std::vector<GridPos>& waterway, LevelRandom& random) {
    for (const GridPos& p : waterway) g.set(p.x, p.y, RulesConstant::MAP_ITEM_NULL);
    std::vector<std::string> kinds;
    for (const BrickCount& kind : recipe.bricks) {
        if (!isBrickKind(kind.kind)) return false;
        for (int n = 0; n < kind.count; ++n) kinds.push_back(kind.kind);
    }
    // The big ones first: they are the hardest to fit.
    std::stable_sort(kinds.begin(), kinds.end(), [](const std::string& a, const std::string& b) {
        return brickOrientations(a).front().size() > brickOrientations(b).front().size();
    });
    int code = RulesConstant::MAP_ITEM_BRICK_1;
    for (const std::string& kind : kinds) {
        std::vector<std::pair<GridPos, const std::vector<GridPos>*>> places;
        const auto orientations = brickOrientations(kind);
        for (const auto& shape : orientations) {
            for (int x = 2; x < g.width(); ++x) {
                for (int y = 2; y < g.height(); ++y) {
                    const bool fits = std::all_of(shape.begin(), shape.end(), [&](GridPos o) {
                        return isInterior(g, x + o.x, y + o.y) && isRealPath(g.get(x + o.x, y + o.y));
                    });
                    if (fits) places.push_back({{x, y}, &shape});
                }
            }
        }
        if (places.empty()) return false;
        const auto& [at, shape] = places[random.below(static_cast<int>(places.size()))];
        for (const GridPos& o : *shape) g.set(at.x + o.x, at.y + o.y, code);
        ++code;
    }
    for (const GridPos& p : waterway) g.set(p.x, p.y, PATH);
    return true;
}

// Turns open cells off the waterway into walls until spare of them are left, keeping the inside
// in one piece; false when that cannot be done.
bool fillGaps(Grid& g, const std::vector<GridPos>& waterway, int spare, LevelRandom& random) {
    std::vector<GridPos> gaps;
    for (int x = 2; x < g.width(); ++x)
        for (int y = 2; y < g.height(); ++y)
            if (isRealPath(g.get(x, y)) && std::find(waterway.begin(), waterway.end(), GridPos{x, y}) == waterway.end())
                gaps.push_back({x, y});
    random.shuffle(gaps);
    int open = static_cast<int>(gaps.size());
    for (const GridPos& p : gaps) {
        if (open <= spare) break;
        g.set(p.x, p.y, WALL);
        if (interiorConnected(g)) {
            --open;
        } else {
            g.set(p.x, p.y, PATH);
        }
    }
    return open <= spare;
}

// Every board the bricks of a layout can reach, with the distance in drags from each to the
// nearest cleared board (-1 where none can be reached).
template <std::size_t N>
struct Component {
    StateTable<N> boards;
    std::vector<std::int16_t> distance;
    int farthest = -1;
};

enum class Explored { Done, TooMany, NeverCleared };

template <std::size_t N>
std::optional<Component<N>> explore(const Puzzle& puzzle, std::size_t maxBoards, Explored& why) {
    PuzzleState start = puzzle.startState();
    puzzle.canonicalize(start);
    Component<N> c;
    std::vector<std::uint32_t> cleared;
    c.boards.add(puzzle.pack<N>(start), StateTable<N>::NONE);
    if (puzzle.isSolved(start)) cleared.push_back(0);
    bool tooMany = false;
    for (std::uint32_t at = 0; at < c.boards.size() && !tooMany; ++at) {
        const PackedState<N> state = c.boards.state(at);
        puzzle.forEachMove<Puzzle::MoveOrder::Slides>(state, [&](const PackedState<N>& next, std::size_t, auto&& solved) {
            if (tooMany) return;
            const std::uint32_t n = c.boards.insert(next, at, maxBoards);
            if (n == StateTable<N>::NONE) tooMany = true;
            if (n < StateTable<N>::KNOWN && solved()) cleared.push_back(n);
        });
    }
    why = tooMany ? Explored::TooMany : cleared.empty() ? Explored::NeverCleared : Explored::Done;
    if (why != Explored::Done) return std::nullopt;

    // Drags are reversible inside a closed border, so the distance to the nearest cleared board
    // is a breadth-first search outwards from all of them at once.
    c.distance.assign(c.boards.size(), -1);
    std::vector<std::uint32_t> queue = cleared;
    for (const std::uint32_t n : cleared) c.distance[n] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t at = queue[head];
        puzzle.forEachMove<Puzzle::MoveOrder::Slides>(c.boards.state(at), [&](const PackedState<N>& next, std::size_t, auto&&) {
            const auto n = c.boards.find(next);
            if (!n || c.distance[*n] >= 0) return;
            c.distance[*n] = static_cast<std::int16_t>(c.distance[at] + 1);
            c.farthest = std::max<int>(c.farthest, c.distance[*n]);
            queue.push_back(*n);
        });
    }
    c.farthest = std::max(c.farthest, 0);
    return c;
}

// Bricks renumbered 1, 2, ... in grid order of their first cells, and walls drawn.
Grid finished(Grid g) {
    std::map<int, int> codes;
    for (const int code : g.brickCodes()) codes.emplace(code, static_cast<int>(codes.size()) + 1);
    Grid out = g;
    for (int x = 1; x <= Grid::COLUMNS; ++x)
        for (int y = 1; y <= Grid::ROWS; ++y)
            if (const MapCode code = g.get(x, y); isBrick(code)) out.set(x, y, codes.at(*code));
    drawWalls(out);
    return out;
}

// Follows falling distances from board n to a cleared board, counting the drags of each brick.
template <std::size_t N>
void scoreSolution(const Puzzle& puzzle, const Component<N>& c, std::uint32_t n, LevelCandidate& out) {
    std::vector<int> moves(puzzle.bricks().size() + 1, 0);
    PackedState<N> state = c.boards.state(n);
    PuzzleState actual = puzzle.unpack(state);
    for (int d = c.distance[n]; d > 0; --d) {
        std::optional<PackedState<N>> step;
        puzzle.forEachMove<Puzzle::MoveOrder::Slides>(state, [&](const PackedState<N>& next, std::size_t, auto&&) {
            const auto m = step ? std::nullopt : c.boards.find(next);
            if (m && c.distance[*m] == d - 1) step = next;
        });
        if (!step) break;
        if (const auto move = puzzle.moveBetween(puzzle.unpack(state), puzzle.unpack(*step)))
            ++moves[puzzle.applyMove(actual, *move)];
        state = *step;
    }
    moves.pop_back();
    out.bricksMoved = static_cast<int>(std::count_if(moves.begin(), moves.end(), [](int m) { return m > 0; }));
    out.brickMovedTwice = std::any_of(moves.begin(), moves.end(), [](int m) { return m > 1; });
}

double scoreOf(const LevelRecipe& recipe, const LevelCandidate& c, std::size_t bricks) {
    double score = 100.0 - 25.0 * std::abs(c.drags - recipe.targetDrags);
    if (bricks > 0) score += 30.0 * c.bricksMoved / static_cast<double>(bricks);
    if (c.brickMovedTwice) score += 6.0;
    return score;
}

// Explores the boards of a layout and adds up to four at the distance aimed for to found, each
// a puzzle not found before.
template <std::size_t N>
void offerBoards(const LevelRecipe& recipe, const Puzzle& puzzle, LevelRandom& random, GenerationStats& st,
                 std::set<std::string>& identities, std::vector<LevelCandidate>& found) {
    Explored why = Explored::Done;
    const auto component = explore<N>(puzzle, recipe.maxBoards, why);
    if (!component) {
        ++(why == Explored::TooMany ? st.tooManyBoards : st.neverCleared);
        return;
    }
    st.farthest = std::max(st.farthest, component->farthest);
    st.largestComponent = std::max(st.largestComponent, component->boards.size());
    if (component->farthest < recipe.minDrags) {
        ++st.tooEasy;
        return;
    }
    const int aim = std::min(component->farthest, std::clamp(recipe.targetDrags, recipe.minDrags, recipe.maxDrags));
    std::vector<std::uint32_t> boards;
    for (std::uint32_t n = 0; n < component->boards.size(); ++n)
        if (component->distance[n] == aim) boards.push_back(n);
    random.shuffle(boards);
    if (boards.size() > 4) boards.resize(4);
    for (const std::uint32_t n : boards) {
        LevelCandidate c;
        c.level = finished(puzzle.gridOf(puzzle.unpack(component->boards.state(n))));
        c.drags = aim;
        c.boards = component->boards.size();
        // A brick that never moves is a wall in disguise. Its board is refused before its
        // identity is taken, so nothing else is told by it (a mirrored board has the same flaw).
        const auto immovable = immovableBricks(c.level, {.maxStates = recipe.maxBoards});
        if (!immovable || !immovable->empty()) {
            ++st.immovableBrick;
            continue;
        }
        scoreSolution(puzzle, *component, n, c);
        c.score = scoreOf(recipe, c, puzzle.bricks().size());
        if (!identities.insert(levelIdentity(c.level)).second) continue;
        found.push_back(std::move(c));
    }
}

}  // namespace

void drawWalls(Grid& level) {
    const Grid before = level;
    for (int x = 1; x <= level.width(); ++x)
        for (int y = 1; y <= level.height(); ++y)
            if (isWall(before.get(x, y))) level.set(x, y, wallCodeFor(before, x, y));
}

Grid tutorialLevel() {
    // The water's column runs down the middle; the brick in it has room only on its right.
    static constexpr std::string_view ROWS[] = {"##D##", "##.##", "##1.#", "##.##", "##D##"};
    Grid g;
    g.setWidth(5);
    g.setHeight(5);
    for (int x = 1; x <= Grid::COLUMNS; ++x)
        for (int y = 1; y <= Grid::ROWS; ++y) g.set(x, y, RulesConstant::MAP_ITEM_NULL);
    for (int y = 1; y <= 5; ++y) {
        for (int x = 1; x <= 5; ++x) {
            const char c = ROWS[y - 1][x - 1];
            g.set(x, y, c == '#' ? WALL : c == 'D' ? DOOR : c == '.' ? PATH : RulesConstant::MAP_ITEM_BRICK_1);
        }
    }
    drawWalls(g);
    return g;
}

std::vector<LevelCandidate> generateCandidates(const LevelRecipe& recipe, std::size_t keep,
                                               GenerationStats* stats) {
    GenerationStats local;
    GenerationStats& st = stats ? *stats : local;
    LevelRandom random(recipe.seed);
    std::vector<LevelCandidate> found;
    std::set<std::string> identities;
    for (int layout = 0; layout < recipe.layouts; ++layout) {
        ++st.layouts;
        const auto layoutGrid = randomLayout(recipe, random);
        if (!layoutGrid) {
            ++st.bricksDidNotFit;
            continue;
        }
        // Bricks go around a clear waterway, so the boards they reach include a cleared one.
        std::optional<Grid> g;
        for (int attempt = 0; attempt < 20 && !g; ++attempt) {
            Grid tried = *layoutGrid;
            const auto waterway = randomWaterway(tried, random);
            if (placeBricks(tried, recipe, waterway, random) &&
                (recipe.spare < 0 || fillGaps(tried, waterway, recipe.spare, random)))
                g = tried;
        }
        if (!g) {
            ++st.bricksDidNotFit;
            continue;
        }
        const Puzzle puzzle(*g);
        withPackedSize(puzzle.bricks().size(), [&](auto size) {
            offerBoards<decltype(size)::value>(recipe, puzzle, random, st, identities, found);
        });
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const LevelCandidate& a, const LevelCandidate& b) { return a.score > b.score; });
    if (found.size() > keep) found.resize(keep);
    return found;
}

}  // namespace sluice::game
