#pragma once
// The main menu's hidden admin prompt: ten presses on its target within one window of less
// than ten whole seconds open a text prompt, and the codes typed into it switch debug logging
// or the stage-maker button. The codes are build settings (admincode_*), never literals here.

#include <cstdint>
#include <optional>
#include <string>

namespace sluice::game {

// Counts presses on the hidden target. The main menu keeps one for the whole run, so leaving
// and re-entering the menu does not reset it.
class AdminTapCounter {
public:
    static constexpr int TAPS_TO_OPEN = 10;
    static constexpr int64_t WINDOW_SECONDS = 10;

    // Counts a press made at now (whole seconds); true exactly for the press that opens the
    // prompt: the tenth of a window. A press WINDOW_SECONDS or more after the window's first
    // press starts a new window as its press 1.
    bool press(int64_t now);

    // Presses counted in the current window; nothing before the first press.
    std::optional<int> tapCount() const { return tapCount_; }
    int64_t windowStart() const { return windowStart_; }
    void reset() { *this = AdminTapCounter{}; }

private:
    std::optional<int> tapCount_;
    int64_t windowStart_ = 0;
};

enum class AdminCode { None, Debug, StageMakerOn, StageMakerOff };

// The action of a typed text: the configured code it equals exactly (case included). A code
// configured empty matches nothing.
AdminCode adminCodeOf(const std::string& typed);

// The process-wide counter of the main menu.
inline AdminTapCounter admin_tap_counter;

}  // namespace sluice::game
