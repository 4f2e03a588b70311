#pragma once
// The level plan: the recipe of every shipped level, in play order, as a JSON file.
//
//   {"levels": [{"id": 1, "tutorial": true},
//               {"id": 2, "size": "5x5", "bricks": "1:2,I2", "walls": 1, "drags": "2", "seed": 7}, ...]}
//
// "drags" is the target, optionally with the accepted range ("9:8-10"); "layouts" and
// "max-boards" tune the search.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "rules/levels/generator.h"

namespace sluice::levels_tool {

// The words of a recipe by name: "size" (WxH), "bricks" (kind:count,...), "drags" (T or
// T:MIN-MAX), and optionally "walls", "spare", "seed", "layouts" and "max-boards".
using RecipeWords = std::map<std::string, std::string, std::less<>>;

// The recipe the words give; nothing (error set) when a word is missing or does not read.
std::optional<game::LevelRecipe> recipeFromWords(const RecipeWords& words, std::string& error);

// Generates the plan's levels (only the ids listed in only, when given) into dir as id.jsn, with
// up to jobs levels at a time, and prints one line per level. Returns the exit code.
int generateFromPlan(const std::string& planFile, const std::string& dir, std::optional<std::string_view> only,
                     std::optional<std::string_view> jobs);

}  // namespace sluice::levels_tool
