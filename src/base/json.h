#pragma once
// The dynamic value type of the game: settings, configuration, data files and string tables.
// Ordered, because member order is shown in logs and kept when files are written back.

#include <nlohmann/json.hpp>

namespace sluice {

using Json = nlohmann::ordered_json;

}  // namespace sluice
