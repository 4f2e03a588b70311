#include "game/flow/brick_prompt.h"

#include "common/popup/pop_input.h"
#include "common/tui/mgr_tui.h"
#include "rules/levels/level_file.h"

namespace sluice::game {

bool askBrickId(std::function<void(int)> onBrick) {
    return showTextPrompt({BRICK_PROMPT_TITLE, BRICK_PROMPT_MSG, [onBrick = std::move(onBrick)](const std::string& text) {
        // The same reading the board gives a code in a level file, so the current item is
        // always a code the board stores; a number that is no code gets a tip of its own.
        const auto code = levelNumberOf(Json(text));
        if (!code) {
            mgr_tui.showTip(TIP_NOT_A_NUMBER);
            return;
        }
        if (!isKnownCode(*code)) {
            mgr_tui.showTip(TIP_UNKNOWN_ITEM);
            return;
        }
        if (onBrick) onBrick(*code);
    }});
}

}  // namespace sluice::game
