#pragma once
// The start-up sequence: the services brought up and initialised in their fixed order
// (configuration before the log, the log before everything that writes entries, settings before
// everything that reads them), the random generator seeded, the screens registered, and the
// application events listened to.

#include <optional>

#include "game/flow/screen_names.h"

namespace sluice::game {

// Runs once, after the engine is up and before the first screen.
void startServices();

// Puts every process-wide service (those startServices brings up and those the screens reach)
// back as the process began, so that one test program can start the game's world many times.
// Safe whether or not a platform and a runtime are still there; call it before they go, so that
// what the services hold on the screen is taken down while the screen exists. For tests only:
// the game itself never tears a service down.
void resetServicesForTests();

// Registers the screens and popups, opens the first screen (the splash screen, or the level
// play screen straight away when a level is given) and starts listening to the application events.
void startGame(std::optional<GameSceneParams> level);

}  // namespace sluice::game
