#pragma once
// A scene that shows what the engine can do (pictures, text, tweens, a button, a scroll view)
// and that a person can click; the program opens it until the game's own screens exist.

namespace sluice::platform {
class SceneManager;
}

namespace sluice::game {

inline constexpr const char* kShowcaseScene = "showcase";
void registerShowcaseScene(platform::SceneManager& scenes);

}  // namespace sluice::game
