// Playing a level with the keyboard or a game pad (whose buttons arrive as these keys).

#include "game/screens/scn_game.h"

namespace sluice::game {

bool ScnGame::playWithKeys(const platform::KeyEvent& e) {
    using platform::Key;
    if (!ge) return false;
    if (e.is(Key::Escape)) {
        // Only while a brick is held: otherwise Escape presses the pause button.
        return ge->putDown();
    }
    if (e.is(Key::Pause)) {
        if (e.repeat || phase_ != Phase::Playing || !btnPause_ || !btnPause_->isVisible) return true;
        ge->putDown();
        // Putting the brick down may have cleared the level.
        if (phase_ == Phase::Playing) openPause();
        return true;
    }
    int dx = 0, dy = 0;
    if (e.is(Key::Left)) dx = -1;
    else if (e.is(Key::Right)) dx = 1;
    else if (e.is(Key::Up)) dy = -1;
    else if (e.is(Key::Down)) dy = 1;
    if (dx != 0 || dy != 0) {
        playingWithKeys_ = true;
        if (ge->holding()) ge->moveHeld(dx, dy);
        else ge->selectToward(dx, dy);
        return true;
    }
    if (e.is(Key::Tab) || e.is(Key::Tab, {.shift = true})) {
        playingWithKeys_ = true;
        ge->selectNext(e.mods.shift ? -1 : 1);
        return true;
    }
    if (e.is(Key::Space) || e.is(Key::Return)) {
        playingWithKeys_ = true;
        if (e.repeat) return true;
        if (ge->holding()) ge->putDown();
        else if (ge->selectedBrick()) ge->pickUp();
        else ge->selectNext(1);
        return true;
    }
    return false;
}

}  // namespace sluice::game
