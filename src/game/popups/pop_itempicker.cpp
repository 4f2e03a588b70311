/*
 * Links the picker's buttons to map codes and reports the one pressed. Building the layout fills
 * wallCodes_, which maps each wall button's address to its code, and a press looks the code up
 * there or among the fixed ids. A plain code is reported as soon as the manager accepts the hide,
 * while a brick only sets askBrick_ and goes on in onDidExit.
 */
#include "game/popups/pop_itempicker.h"

#include <string_view>

#include "common/audio/mgr_audio.h"
#include "common/log/log.h"
#include "common/popup/mgr_popup.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "game/board/board.h"
#include "game/board/constant.h"
#include "game/flow/brick_prompt.h"
#include "game/flow/item_names.h"

namespace sluice::game {

void PopItemPicker::markWallButtons() {
    // The picture at i belongs to the code at i, so the two tables must keep the same order and
    // MAP_WALL needs an entry for each picture.
    for (size_t i = 0; i < Constant::MAP_WALL_PIC.size(); ++i) {
        const std::string picture(Constant::MAP_WALL_PIC[i]);
        platform::DisplayObject* button = tui_all(*root(), "btn_" + picture);
        // A wall without a button in the layout gets no entry in the map and the loop goes on with
        // the next.
        if (!button) continue;
        wallCodes_[button] = Constant::MAP_WALL[i];
        if (auto* caption = tui_all(*button, "lblName")) tui_setText(*caption, wallPieceName(Constant::MAP_WALL[i]));
        auto* holder = dynamic_cast<platform::Group*>(tui_all(*button, "CCLayer"));
        if (holder && params_.ge) params_.ge->getSprite2(picture, *holder);
    }
}

// The address serves only as a key, and the map is emptied in onRelease so that none outlives the
// layout.
std::optional<int> PopItemPicker::wallCodeOf(const platform::DisplayObject& button) const {
    const auto it = wallCodes_.find(&button);
    if (it == wallCodes_.end()) return std::nullopt;
    return it->second;
}

std::optional<int> PopItemPicker::codeOf(const platform::DisplayObject& button) const {
    const std::string_view id = button.id;
    if (id == "btnNull") return Constant::MAP_ITEM_NULL;
    if (id == "btnPath") return Constant::MAP_ITEM_PATH;
    if (id == "btnDoor") return Constant::MAP_ITEM_DOOR;
    if (id.starts_with("btn_wall")) return wallCodeOf(button);
    // Reached by ids that stand for no map item, such as btnClose: the press closes the picker and
    // reports nothing.
    return std::nullopt;
}

bool PopItemPicker::onButton(const TuiEvent& e) {
    if (closing_ || e.source != TuiEventSource::Button || !e.is(platform::TouchPhase::Ended) || !e.target) return true;
    mgr_audio.playSound("click");
    // A refused hide (the manager busy with another popup) reports nothing; the press can be
    // repeated.
    if (!mgr_popup.hide(*this)) return true;
    // Set only after the hide was accepted, and before the callback runs, so a further press
    // during the closing cannot report a second code.
    closing_ = true;
    if (e.target->id == "btnBrick") {
        // The prompt can only come up once the picker has gone: see onDidExit.
        askBrick_ = true;
    } else if (const auto code = codeOf(*e.target); code && params_.onItemSelect) {
        params_.onItemSelect(*code);
    }
    return true;
}

void PopItemPicker::onDidExit() {
    // The brick prompt gets the same callback the picker would have called itself.
    if (askBrick_) askBrickId(params_.onItemSelect);
}

}  // namespace sluice::game
