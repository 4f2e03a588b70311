// The program's entry: reads the flags, brings the engine up and opens the first screen.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "game/app/startup.h"
#include "game/showcase/showcase_scene.h"
#include "game/tools/layout_viewer.h"
#include "game/tools/board_viewer.h"
#include "platform/app/app.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"

namespace {
constexpr const char* kGameUsage =
    "  --tui NAME         build the layout document NAME (a resource name) on an empty screen\n"
    "  --shot FILE.png    with --tui --headless: write a screenshot of it\n"
    "  --dump FILE.json   with --tui --headless: write its display tree\n";
}  // namespace

int main(int argc, char** argv) {
    using namespace sluice;
    std::string error;
    auto options = platform::AppOptions::parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "sluice: %s\n%s", error.c_str(), platform::AppOptions::usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(platform::AppOptions::usage().c_str(), stdout);
        std::fputs(kGameUsage, stdout);
        return 0;
    }
    static const char* const kGameFlags[] = {"--board", "--style", "--mode", "--water", "--shot", "--tui", "--dump"};
    for (const auto& [flag, value] : options->extra) {
        if (std::find(std::begin(kGameFlags), std::end(kGameFlags), flag) == std::end(kGameFlags)) {
            std::fprintf(stderr, "sluice: unknown flag %s\n%s", flag.c_str(), platform::AppOptions::usage().c_str());
            return 2;
        }
    }
    std::optional<game::LayoutViewerOptions> layoutViewer;
    if (auto name = options->extraValue("--tui")) {
        if (name->empty()) {
            std::fprintf(stderr, "sluice: --tui needs the resource name of a layout document\n");
            return 2;
        }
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
    platform::App app(*options);
    if (!app.start(error)) {
        std::fprintf(stderr, "sluice: %s\n", error.c_str());
        return 1;
    }
    game::startServices();
    if (layoutViewer) return game::runLayoutViewer(app, *layoutViewer);
    if (viewer) return game::runBoardViewer(app, *viewer);
    game::registerShowcaseScene(app.runtime().scenes());
    app.runtime().scenes().gotoScene(game::kShowcaseScene);
    return app.run();
}
