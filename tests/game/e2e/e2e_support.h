#pragma once
// Runs the real program headless on a script in a home folder of its own, and builds the script
// lines that play a level's solution through the same touches a player makes.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/data_file.h"
#include "base/json.h"
#include "rules/levels/level_file.h"
#include "rules/levels/solver.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"

namespace sluice::game::e2e {

namespace fs = std::filesystem;

// The level argument of a run that starts without one.
inline const std::string NO_LEVEL;

struct ContentSize {
    int w = 640, h = 1136;
};

class GameRun {
public:
    explicit GameRun(const std::string& name) : folder_(name) {}

    const fs::path& home() const { return folder_.path(); }
    fs::path file(const std::string& name) const { return folder_ / name; }

    // Set before start(): the program's --home (this run's folder unless changed), more flags,
    // more environment (NAME=VALUE, replacing an inherited NAME), and a cap on the size of every
    // file it writes, as a full disk would (with SIGXFSZ ignored, so writes fail instead).
    fs::path programHome;
    std::vector<std::string> extraArgs;
    std::vector<std::string> extraEnv;
    std::optional<rlim_t> fileSizeLimit;

    // Starts the program on the script; the screen size gives the content area. A level opens
    // it at once; NO_LEVEL starts it as a player does, on the splash screen. Its output goes to
    // stdout.txt and stderr.txt in this run's folder.
    sluice::testing::Program start(const std::string& script, const std::string& level = "1-1",
                                   const std::string& screen = "640x1136") {
        std::ofstream(file("script.txt")) << script;
        const fs::path home = programHome.empty() ? folder_.path() : programHome;
        std::vector<std::string> args{SLUICE_BINARY, "--headless", "--home", home.string(), "--script",
                                      file("script.txt").string(), "--screen", screen};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        if (!level.empty()) {
            args.push_back("--level");
            args.push_back(level);
        }
        return sluice::testing::Program(args, {.env = extraEnv, .fileSizeLimit = fileSizeLimit, .outputFolder = folder_.path()});
    }
    // Runs the program to its end; its exit code (-1 when it did not exit by itself).
    int run(const std::string& script, const std::string& level = "1-1", const std::string& screen = "640x1136") {
        last_ = start(script, level, screen).wait();
        return last_.exitCode;
    }

    // A script line that dumps the display tree into the home folder.
    std::string dumpStep(const std::string& name) const { return "dump " + file(name).string() + "\n"; }

    // What the last run wrote to standard error and to standard output.
    std::string errors() const { return last_.errors; }
    std::string output() const { return last_.output; }

    // The settings file the program keeps, wherever below home it lives; nothing when none.
    std::optional<fs::path> settingsFile() const {
        for (const auto& entry : fs::recursive_directory_iterator(folder_.path())) {
            if (entry.path().filename() == "settings.jsn") return entry.path();
        }
        return std::nullopt;
    }
    // The decoded settings; nothing when the file is missing or does not decode.
    std::optional<Json> settings() const {
        auto path = settingsFile();
        if (!path) return std::nullopt;
        return readDataFile(*path, [](std::string_view, std::string_view) {});
    }
    std::optional<Json> dump(const std::string& name) const {
        std::ifstream in(file(name));
        if (!in) return std::nullopt;
        return Json::parse(in, nullptr, false);
    }

    static std::string readText(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    sluice::testing::ScratchFolder folder_;
    sluice::testing::ProgramResult last_;
};

// The first node with this id in a dump, depth first; nullptr when none.
inline const Json* findNode(const Json& node, const std::string& id) {
    if (node.is_object() && node.value("id", std::string()) == id) return &node;
    if (node.is_object() && node.contains("children")) {
        for (const auto& child : node["children"]) {
            if (const Json* found = findNode(child, id)) return found;
        }
    }
    return nullptr;
}

// Every node with this id in a dump, depth first (the order of the display tree).
inline std::vector<const Json*> allNodes(const Json& node, const std::string& id) {
    std::vector<const Json*> found;
    if (node.is_object() && node.value("id", std::string()) == id) found.push_back(&node);
    if (node.is_object() && node.contains("children")) {
        for (const auto& child : node["children"]) {
            for (const Json* f : allNodes(child, id)) found.push_back(f);
        }
    }
    return found;
}

// The texts of every node with this id in a dump, in the order of the display tree.
inline std::vector<std::string> textsOf(const Json& dump, const std::string& id) {
    std::vector<std::string> texts;
    for (const Json* node : allNodes(dump, id)) texts.push_back(node->value("text", std::string()));
    return texts;
}

// The text of the first node with this id in a dump; "" when none.
inline std::string textOf(const Json& dump, const std::string& id) {
    const Json* node = findNode(dump, id);
    return node ? node->value("text", std::string()) : std::string();
}

inline bool shown(const Json& dump, const std::string& id) {
    const Json* node = findNode(dump, id);
    return node && node->value("visible", false) && node->value("alpha", 0.0) > 0.0;
}

inline std::optional<Grid> levelGrid(int levelId) {
    return readLevelFile(fs::path(SLUICE_BUILD_RES) / "dat" / "levels" / (std::to_string(levelId) + ".jsn"));
}

// The screen point of the centre of cell (x, y) of the level, placed as the level play screen
// places its board: centred, then 40 down.
inline std::pair<double, double> cellCentre(const Grid& level, ContentSize area, int x, int y) {
    const double bx = (area.w - level.width() * 80.0) / 2;
    const double by = (area.h - level.height() * 80.0) / 2 + 40;
    return {bx + x * 80 - 40, by + y * 80 - 40};
}

// Script lines of one drag: a touch that follows its waypoints, with time for the brick to glide
// after every turn.
inline std::string dragScript(const Grid& level, const Drag& drag, ContentSize area = {}) {
    std::ostringstream s;
    auto [x, y] = cellCentre(level, area, drag.from.x, drag.from.y);
    s << "touch began " << x << " " << y << "\nwait 40\n";
    for (std::size_t i = 1; i < drag.waypoints.size(); ++i) {
        auto [wx, wy] = cellCentre(level, area, drag.waypoints[i].x, drag.waypoints[i].y);
        // A brick glides 900 px a second: 400 ms cover 4 cells, each further cell needs 90 ms more.
        const int cells = std::abs(drag.waypoints[i].x - drag.waypoints[i - 1].x) +
                          std::abs(drag.waypoints[i].y - drag.waypoints[i - 1].y);
        s << "touch moved " << wx << " " << wy << "\nwait " << 400 + 90 * std::max(0, cells - 4) << "\n";
    }
    auto [ex, ey] = cellCentre(level, area, drag.to.x, drag.to.y);
    s << "touch ended " << ex << " " << ey << "\nwait 200\n";
    return s.str();
}

// The same drag the other way: the brick goes back along the cells it came by.
inline Drag reversedDrag(const Drag& drag) {
    Drag back{drag.code, drag.to, drag.from, drag.waypoints};
    std::reverse(back.waypoints.begin(), back.waypoints.end());
    return back;
}

// The solver's solution of a level (drags [from, to) of it), as script lines.
inline std::string solutionScript(int levelId, ContentSize area = {}, std::size_t from = 0,
                                  std::size_t to = static_cast<std::size_t>(-1)) {
    auto level = levelGrid(levelId);
    if (!level) return "# no level " + std::to_string(levelId) + "\n";
    const SolveResult solved = solveLevel(*level);
    std::string s;
    for (std::size_t i = from; i < solved.solution.size() && i < to; ++i) s += dragScript(*level, solved.solution[i], area);
    return s;
}

// The start signal runs 1350 ms; after it the board takes touches.
inline constexpr const char* AFTER_START_SIGNAL = "wait 1400\n";
// The water up to the top door (at most 1500 ms), the clear sign (1750 ms), then the popup's
// 200 ms entrance.
inline constexpr const char* AFTER_CLEAR = "wait 3700\n";

}  // namespace sluice::game::e2e
