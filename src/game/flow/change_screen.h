#pragma once
// Going from one screen to another.

#include <string_view>

#include "platform/scene/scene_manager.h"

namespace sluice::game {

// The cross-fade with which the splash screen and the menus change screens.
inline constexpr double MENU_CROSSFADE_MS = 400;

// Goes to the screen registered under name; false, with an error entry naming the caller, when
// there is no runtime or no such screen.
bool changeScreen(std::string_view caller, const char* name, platform::SceneChange change = {});
// changeScreen with the menus' cross-fade.
bool crossFadeTo(std::string_view caller, const char* name);

}  // namespace sluice::game
