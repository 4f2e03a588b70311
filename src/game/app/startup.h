#pragma once
// The start-up sequence: the services brought up and initialised in their fixed order
// (configuration before the log, the log before everything that writes entries, settings before
// strings and audio), the random generator seeded, and the application events listened to.

namespace sluice::game {

// Runs once, after the engine is up and before the first screen.
void startServices();

}  // namespace sluice::game
