#pragma once
// Draws one level file on a board and saves a screenshot:
//   sluice --headless --board FILE [--style N] [--mode play|edit] [--water] --shot OUT.png
// --water shows the water when the level's doors are joined.

#include <string>

#include "platform/app/app_options.h"

namespace sluice::platform {
class App;
}

namespace sluice::game {

struct BoardViewerOptions {
    std::string file;
    int style = 5;
    bool editMode = false;
    bool water = false;
    std::string shot;
};

// From the game's flags; nothing, with a message, when they are malformed.
std::optional<BoardViewerOptions> boardViewerOptions(const platform::AppOptions& options, std::string& error);
// Returns the exit code.
int runBoardViewer(platform::App& app, const BoardViewerOptions& options);

}  // namespace sluice::game
