// The program's entry: reads the flags, brings the engine up and opens the first screen.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "game/app/startup.h"
#include "game/board/constant.h"
#include "game/tools/layout_viewer.h"
#include "game/tools/board_viewer.h"
#include "platform/app/app.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"

namespace {
// Printed by --help alone, after the platform's own usage; the error paths below print at most the
// platform's part.
constexpr const char* kGameUsage =
    "  --level S-L        start on level L of stage S at once (default: the splash screen)\n"
    "  --tui NAME         build the layout document NAME (a resource name) on an empty screen\n"
    "  --shot FILE.png    with --tui --headless: write a screenshot of it\n"
    "  --dump FILE.json   with --tui --headless: write its display tree\n";

// "S-L" with 1 <= S <= STAGE_COUNT and 1 <= L <= LEVEL_COUNT.
bool parseLevelFlag(const std::string& text, int& stage, int& level) {
    // Both numbers go into locals first, so the caller's stage and level are written only once the
    // whole text has passed and keep their values on a false return.
    int s = 0, l = 0;
    char tail = 0;
    // The trailing %c catches leftovers: "3-7" converts two items and passes, "3-7x" converts
    // three and "3" only one, so both are refused. "3--7" also converts two, giving a level of -7,
    // and falls to the range check.
    if (std::sscanf(text.c_str(), "%d-%d%c", &s, &l, &tail) != 2) return false;
    if (s < 1 || s > sluice::Constant::STAGE_COUNT || l < 1 || l > sluice::Constant::LEVEL_COUNT) return false;
    stage = s;
    level = l;
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    using namespace sluice;
    // Shared by the steps that can fail with a message: parsing the flags, reading the board
    // viewer's options and starting the app.
    std::string error;
    // The exit code tells the failures apart: 2 for a command line that cannot be used, 1 for an
    // app that does not start.
    auto options = platform::AppOptions::parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "sluice: %s\n%s", error.c_str(), platform::AppOptions::usage().c_str());
        return 2;
    }
    // Answered before the game's own flags are checked, so --help prints the usage and ends with 0
    // whatever else ended up in extra.
    if (options->help) {
        std::fputs(platform::AppOptions::usage().c_str(), stdout);
        std::fputs(kGameUsage, stdout);
        return 0;
    }
    // The names accepted out of options->extra. A new game flag has to be added here as well as
    // read below, or the loop turns it away as unknown.
    static const char* const kGameFlags[] = {"--board", "--style", "--mode", "--water", "--shot", "--tui", "--dump",
                                              "--level"};
    for (const auto& [flag, value] : options->extra) {
        if (std::find(std::begin(kGameFlags), std::end(kGameFlags), flag) == std::end(kGameFlags)) {
            std::fprintf(stderr, "sluice: unknown flag %s\n%s", flag.c_str(), platform::AppOptions::usage().c_str());
            return 2;
        }
    }
    // Stays empty without --level, and startGame is handed it either way.
    std::optional<game::GameSceneParams> startLevel;
    if (auto level = options->extraValue("--level")) {
        int stageIdx = 1, levelIdx = 1;
        if (!parseLevelFlag(*level, stageIdx, levelIdx)) {
            std::fprintf(stderr, "sluice: bad --level value '%s' (STAGE-LEVEL, 1-1 to %d-%d)\n", level->c_str(),
                         Constant::STAGE_COUNT, Constant::LEVEL_COUNT);
            return 2;
        }
        startLevel = game::GameSceneParams{stageIdx, levelIdx};
    }
    std::optional<game::LayoutViewerOptions> layoutViewer;
    if (auto name = options->extraValue("--tui")) {
        if (name->empty()) {
            std::fprintf(stderr, "sluice: --tui needs the resource name of a layout document\n");
            return 2;
        }
        // The name is required, while the two output files are passed on as optionals and may both
        // be absent.
        layoutViewer = game::LayoutViewerOptions{*name, options->extraValue("--shot"), options->extraValue("--dump")};
    }
    std::optional<game::BoardViewerOptions> viewer;
    if (options->extraValue("--board")) {
        viewer = game::boardViewerOptions(*options, error);
        if (!viewer) {
            std::fprintf(stderr, "sluice: %s\n", error.c_str());
            return 2;
        }
    }
    // The title and icon are set before the App is constructed, since it is given the options at
    // that point.
    options->windowTitle = "Sluice";
    options->windowIcon = "images/icon.png";
    platform::App app(*options);
    // The flag values read above have been checked by now, so a bad one ends the program before
    // the app is started.
    if (!app.start(error)) {
        std::fprintf(stderr, "sluice: %s\n", error.c_str());
        return 1;
    }
    game::startServices();
    // The modes exclude each other in this order: with both --tui and --board the layout viewer
    // runs, and the level from --level counts only when neither viewer was asked for.
    if (layoutViewer) return game::runLayoutViewer(app, *layoutViewer);
    if (viewer) return game::runBoardViewer(app, *viewer);
    game::startGame(startLevel);
    return app.run();
}
