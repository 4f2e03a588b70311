#pragma once
// The layout viewer: builds one layout document on an empty screen, for designers and for
// checks from outside. Headless it writes a screenshot and the display-tree dump and ends;
// in a window it shows the layout until the window closes.
//
//   sluice --headless --tui scn_clear.tui --shot clear.png --dump clear.json [--res DIR]

#include <optional>
#include <string>

namespace sluice::platform {
class App;
}

namespace sluice::game {

struct LayoutViewerOptions {
    std::string document;               // resource name of the layout document
    std::optional<std::string> shot;    // PNG file to write
    std::optional<std::string> dump;    // JSON file of the display tree
};

// Runs the viewer on a started app (services up); the program's exit code: 0 when the document
// was built and every file asked for was written, 1 otherwise (with a message on stderr).
int runLayoutViewer(platform::App& app, const LayoutViewerOptions& options);

}  // namespace sluice::game
