#pragma once
// The desktop window opens as it was left: its size, its place and full screen are kept in the
// settings under "window" ({"x", "y", "width", "height", "fullscreen"}). A size that no longer fits
// the screens connected is not restored (nor its place); full screen always is.

#include <optional>

#include "base/json.h"
#include "platform/app/window_control.h"

namespace sluice::game {

inline constexpr const char* WINDOW_KEY = "window";
// Changes are saved once the window has kept still this long (a drag of its edge sends many),
// and at the end of the run.
inline constexpr double WINDOW_SAVE_DELAY_MS = 500;

// The placement stored in a settings value; nothing when it is not one (or holds numbers no
// window can have).
std::optional<platform::WindowPlacement> windowPlacementOf(const Json& value);
Json windowPlacementJson(const platform::WindowPlacement& placement);

// Restores the window of this run (when it has one) from the settings and keeps them up to
// date from now on; once per run.
void rememberWindowPlacement();

}  // namespace sluice::game
