#pragma once
// The par file: the optimal drag count of every shipped level as one data file, an object of
// level ids (as decimal text) and drag counts: {"1": 1, "2": 2, ...}. sluice-levels writes it from
// the solver; the game reads it (plain or scrambled) to show each level's par.

#include <map>
#include <optional>
#include <string>

#include "base/json.h"

namespace sluice::game {

// Drag counts by level id.
using ParTable = std::map<int, int>;

// The entries of a par object whose key is a level id ("1".."100"; no sign, no leading zero) and
// whose value is a whole number of at least 1 (numeric text counts, as in every stored number);
// other members are left out and counted in skipped. Nothing when par is not an object.
std::optional<ParTable> parTableFromJson(const Json& par, int* skipped = nullptr);
// The par file's text: one entry a line, in id order.
std::string parFileText(const ParTable& table);

}  // namespace sluice::game
