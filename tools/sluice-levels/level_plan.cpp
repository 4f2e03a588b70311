/*
 * Turns a plan into level files in three stages: the whole plan is read and checked, candidates
 * for the chosen entries are generated on several threads, and one thread then picks and writes a
 * level for each entry in plan order. Candidates stay in memory until every worker has been
 * joined, because whether a level repeats another can only be settled one entry at a time. The
 * recipe parser used for plan entries is also open to callers that have the words from elsewhere.
 */
#include "level_plan.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "base/data_file.h"
#include "options.h"
#include "rules/levels/level_file.h"
#include "rules/levels/level_identity.h"
#include "rules/levels/solver.h"

namespace sluice::levels_tool {

namespace {

// The result has at least one part, even for empty text, so callers may read element 0 unchecked.
// Empty parts are kept: "a,,b" gives "a", "" and "b". The parts are views into text and last only
// as long as the characters behind it.
std::vector<std::string_view> splitOn(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    return parts;
}

struct PlanEntry {
    int id = 0;
    bool tutorial = false;
    game::LevelRecipe recipe;
};

// A member of a plan entry as the word it would be on the command line.
std::optional<std::string> wordOf(const Json& entry, const char* key) {
    // A value of another type, such as 2.5 or true, counts as absent: a required word is then
    // reported as needed, and an optional one keeps its default.
    const auto it = entry.find(key);
    if (it == entry.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return std::nullopt;
}

// One bad entry rejects the whole plan, so nothing is generated from a plan that is only partly
// valid, even if the bad entry is not among the ids asked for.
std::optional<std::vector<PlanEntry>> readPlan(const std::string& file, std::string& error) {
    const auto json = readDataFile(file, nullptr);
    if (!json || !json->is_object() || !json->contains("levels") || !(*json)["levels"].is_array()) {
        error = "cannot read the plan " + file;
        return std::nullopt;
    }
    std::vector<PlanEntry> entries;
    for (const Json& item : (*json)["levels"]) {
        PlanEntry entry;
        const auto id = wordOf(item, "id");
        const auto n = id ? parseNumber<int>(*id) : std::nullopt;
        if (!n || *n < 1) {
            error = "a plan entry without a valid id";
            return std::nullopt;
        }
        entry.id = *n;
        entry.tutorial = item.value("tutorial", false);
        // A tutorial entry keeps a default recipe, since its level is fixed; recipe words beside
        // it are not read.
        if (!entry.tutorial) {
            RecipeWords words;
            for (const char* key : {"size", "bricks", "drags", "walls", "spare", "seed", "layouts", "max-boards"})
                if (const auto word = wordOf(item, key)) words[key] = *word;
            std::string why;
            const auto recipe = recipeFromWords(words, why);
            if (!recipe) {
                error = "level " + *id + ": " + why;
                return std::nullopt;
            }
            entry.recipe = *recipe;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The count is written even when the plan left it out, so "1:2,I2" comes back as "1:2,I2:1".
std::string mixText(const game::LevelRecipe& recipe) {
    std::string text;
    for (const auto& b : recipe.bricks) text += (text.empty() ? "" : ",") + b.kind + ":" + std::to_string(b.count);
    return text;
}

}  // namespace

std::optional<game::LevelRecipe> recipeFromWords(const RecipeWords& words, std::string& error) {
    const auto word = [&](const char* key) -> std::optional<std::string_view> {
        const auto it = words.find(key);
        if (it == words.end()) return std::nullopt;
        return std::string_view(it->second);
    };
    const auto size = word("size"), bricks = word("bricks"), drags = word("drags");
    if (!size || !bricks || !drags) {
        error = "size, bricks and drags are needed";
        return std::nullopt;
    }
    game::LevelRecipe r;
    const auto wh = splitOn(*size, 'x');
    const auto w = wh.size() == 2 ? parseNumber<int>(wh[0]) : std::nullopt;
    const auto h = wh.size() == 2 ? parseNumber<int>(wh[1]) : std::nullopt;
    // The upper limits come from the grid but the message spells them out, so a change to the grid
    // size needs a change to the text too.
    if (!w || !h || *w < 3 || *w > game::Grid::COLUMNS || *h < 3 || *h > game::Grid::ROWS) {
        error = "size must be WxH with 3 <= W <= 8 and 3 <= H <= 10";
        return std::nullopt;
    }
    r.width = *w;
    r.height = *h;
    for (const std::string_view item : splitOn(*bricks, ',')) {
        const auto parts = splitOn(item, ':');
        // A kind without a count means one brick: "I2" gives 1 and "I2:3" gives 3. "I2:3:1" also
        // gets 1 here, but the size test below turns it down.
        const auto count = parts.size() == 2 ? parseNumber<int>(parts[1]) : std::optional<int>(1);
        if (parts.size() > 2 || !count || *count < 1 || !game::isBrickKind(parts[0])) {
            error = "unknown brick kind or count: " + std::string(item);
            return std::nullopt;
        }
        r.bricks.push_back({std::string(parts[0]), *count});
    }
    const auto targetAndRange = splitOn(*drags, ':');
    const auto target = parseNumber<int>(targetAndRange[0]);
    if (!target || *target < 1 || targetAndRange.size() > 2) {
        error = "drags must be T or T:MIN-MAX";
        return std::nullopt;
    }
    // A bare target accepts only itself: "9" gives 9 to 9, while "9:8-10" keeps the target 9 and
    // widens the range to 8 to 10 below.
    r.targetDrags = *target;
    r.minDrags = *target;
    r.maxDrags = *target;
    if (targetAndRange.size() == 2) {
        const auto range = splitOn(targetAndRange[1], '-');
        const auto lo = parseNumber<int>(range[0]);
        const auto hi = range.size() == 2 ? parseNumber<int>(range[1]) : std::nullopt;
        // The range must contain the target, which also guarantees MIN <= MAX: "9:10-12" fails
        // because 10 is above 9.
        if (!lo || !hi || *lo < 1 || *lo > *target || *hi < *target) {
            error = "drags must be T or T:MIN-MAX with MIN <= T <= MAX";
            return std::nullopt;
        }
        r.minDrags = *lo;
        r.maxDrags = *hi;
    }
    // An absent word succeeds and leaves the field's default. The field's own type decides what
    // parses, so a value too large for it is an error, and the field is then left unchanged.
    const auto number = [&](std::optional<std::string_view> word, auto& field, const char* what) {
        if (!word) return true;
        const auto v = parseNumber<std::remove_reference_t<decltype(field)>>(*word);
        if (!v) error = std::string(what) + " must be a whole number";
        if (v) field = *v;
        return v.has_value();
    };
    if (!number(word("walls"), r.walls, "walls") || !number(word("spare"), r.spare, "spare") ||
        !number(word("seed"), r.seed, "seed") || !number(word("layouts"), r.layouts, "layouts") ||
        !number(word("max-boards"), r.maxBoards, "max-boards"))
        return std::nullopt;
    return r;
}

int generateFromPlan(const std::string& planFile, const std::string& dir, std::optional<std::string_view> only,
                     std::optional<std::string_view> jobs) {
    std::string error;
    const auto plan = readPlan(planFile, error);
    if (!plan) {
        std::fprintf(stderr, "sluice-levels: %s\n", error.c_str());
        return 1;
    }
    // Empty means every level. A given list cannot end up empty, because even "" splits into one
    // part, which fails to parse and leads to usage.
    std::set<int> wanted;
    if (only) {
        for (const auto id : splitOn(*only, ',')) {
            const auto n = parseNumber<int>(id);
            if (!n) return usage();
            wanted.insert(*n);
        }
    }
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    if (jobs) {
        const auto n = parseNumber<unsigned>(*jobs);
        if (!n || *n == 0) return usage();
        workers = *n;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    // Holds positions in the plan, not ids; found uses the same positions.
    std::vector<std::size_t> todo;
    for (std::size_t i = 0; i < plan->size(); ++i)
        if (wanted.empty() || wanted.count((*plan)[i].id)) todo.push_back(i);

    // Each level is generated on its own from its own seed, so the work can be shared out in any
    // order and still give the same files.
    std::vector<std::vector<game::LevelCandidate>> found(plan->size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The atomic increment gives each position to one worker, so no two threads write the same
        // slot of found and no lock is needed. With 3 entries and 2 workers, 0, 1 and 2 are handed
        // out, and 3 and 4 end the loops.
        for (std::size_t k = next++; k < todo.size(); k = next++) {
            const PlanEntry& entry = (*plan)[todo[k]];
            // The fixed level is solved here to fill in the figures printed later. It is the sole
            // candidate, so the entry fails if that level is already taken.
            if (entry.tutorial) {
                game::LevelCandidate c;
                c.level = game::tutorialLevel();
                const game::SolveResult solved = game::solveLevel(c.level);
                c.drags = solved.drags;
                c.boards = solved.states;
                c.bricksMoved = static_cast<int>(solved.solution.size());
                found[todo[k]].push_back(c);
            } else {
                found[todo[k]] = game::generateCandidates(entry.recipe, 8);
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::min<std::size_t>(workers, todo.size()); ++t) threads.emplace_back(work);
    // The joins must come before found is read, as they make the workers' results visible to this
    // thread.
    for (auto& t : threads) t.join();

    // The levels kept from an earlier run count too: no new level may repeat one of them.
    std::set<std::string> taken;
    for (const PlanEntry& entry : *plan) {
        if (!wanted.empty() && !wanted.count(entry.id)) {
            if (const auto kept = game::readLevelFile(std::filesystem::path(dir) / (std::to_string(entry.id) + ".jsn")))
                taken.insert(game::levelIdentity(*kept));
        }
    }
    int failures = 0;
    // Earlier entries choose first: if levels 4 and 7 share their first candidate, 4 gets it and 7
    // moves on to its next one.
    for (const std::size_t i : todo) {
        const PlanEntry& entry = (*plan)[i];
        const auto pick = std::find_if(found[i].begin(), found[i].end(), [&](const game::LevelCandidate& c) {
            return !taken.count(game::levelIdentity(c.level));
        });
        if (pick == found[i].end()) {
            std::printf("%d FAILED %s\n", entry.id, entry.tutorial ? "tutorial" : mixText(entry.recipe).c_str());
            ++failures;
            continue;
        }
        // Claimed before the write, so a level that could not be written still blocks later
        // entries from using it.
        taken.insert(game::levelIdentity(pick->level));
        const auto path = std::filesystem::path(dir) / (std::to_string(entry.id) + ".jsn");
        if (!game::writeLevelFile(path, pick->level)) {
            std::printf("%d FAILED cannot write %s\n", entry.id, path.string().c_str());
            ++failures;
            continue;
        }
        std::printf("%d %dx%d %zu bricks, %d drags (target %d), %zu boards, %d moved%s\n", entry.id,
                    pick->level.width(), pick->level.height(), pick->level.brickCodes().size(), pick->drags,
                    entry.tutorial ? 1 : entry.recipe.targetDrags, pick->boards, pick->bricksMoved,
                    pick->brickMovedTwice ? ", one twice" : "");
    }
    std::fflush(stdout);
    // One failed entry makes the exit code 1, though the other levels have been written.
    return failures == 0 ? 0 : 1;
}

}  // namespace sluice::levels_tool
