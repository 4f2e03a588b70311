/*
 * Turns released buttons into stored settings and then redraws the popup from the store. A switch
 * writes its one setting first and calls updateToggles after it, which reads music, sound and
 * brick style back, so what is shown and whether music plays follow the stored values, not the
 * button pressed.
 */
#include "game/popups/pop_settings.h"

#include "common/audio/mgr_audio.h"
#include "common/log/log.h"
#include "common/popup/mgr_popup.h"
#include "common/settings/mgr_settings.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "game/board/brick_looks.h"

namespace sluice::game {

namespace {

constexpr const char* MUSIC_KEY = "Settings.Music";
constexpr const char* SOUND_KEY = "Settings.Sound";

void showIf(platform::DisplayObject* root, const char* id, bool shown) {
    if (!root) return;
    // An id the layout does not have is passed over, so the remaining items are still updated.
    if (auto* object = tui_all(*root, id)) object->isVisible = shown;
}

}  // namespace

void PopSettings::updateToggles() {
    const bool musicOff = MgrAudio::settingOff(MUSIC_KEY);
    const bool soundOff = MgrAudio::settingOff(SOUND_KEY);
    showIf(root(), "btnMusicOn", musicOff);
    showIf(root(), "btnMusicOff", !musicOff);
    showIf(root(), "btnSoundOn", soundOff);
    showIf(root(), "btnSoundOff", !soundOff);
    const bool distinct = brickStyleSetting() == BrickStyle::Distinct;
    showIf(root(), "lblBricksClassic", !distinct);
    showIf(root(), "lblBricksDistinct", distinct);
    // Runs on opening and after every switch, so changing the sound or the brick style also asks
    // for "bg" again while music is on.
    if (musicOff) {
        mgr_audio.stopMusic();
    } else {
        mgr_audio.playMusic("bg");
    }
}

bool PopSettings::onButton(const TuiEvent& e) {
    if (!e.is(platform::TouchPhase::Ended) || !e.target) return true;
    const std::string& id = e.target->id;
    // The click of a switch comes after the change: switching sound on is heard, off is silent.
    if (id == "btnMusicOff" || id == "btnMusicOn") {
        const bool on = id == "btnMusicOn";
        // Stored as 1 or 0, and before updateToggles, which would otherwise read the old value and
        // leave the same button showing.
        mgr_settings.set(MUSIC_KEY, Json(on ? 1 : 0));
        updateToggles();
        if (on) mgr_audio.playSound("click");
    } else if (id == "btnSoundOff" || id == "btnSoundOn") {
        const bool on = id == "btnSoundOn";
        mgr_settings.set(SOUND_KEY, Json(on ? 1 : 0));
        updateToggles();
        if (on) mgr_audio.playSound("click");
    } else if (id == "btnBricks") {
        // The choice is read whenever a brick is drawn: the next board shows it.
        const bool distinct = brickStyleSetting() == BrickStyle::Distinct;
        // Writes the opposite of the style just read: Distinct stores BRICKS_CLASSIC, and any
        // other style stores BRICKS_DISTINCT.
        mgr_settings.set(BRICKS_KEY, Json(std::string(distinct ? BRICKS_CLASSIC : BRICKS_DISTINCT)));
        updateToggles();
        mgr_audio.playSound("click");
    } else if (id == "btnClose") {
        mgr_audio.playSound("click");
        mgr_popup.hide(*this, {.time = 300, .effect = "fromTop"});
    }
    return true;
}

}  // namespace sluice::game
