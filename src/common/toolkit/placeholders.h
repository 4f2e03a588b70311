#pragma once
// Filling "{name}" placeholders in a text, shared by the string tables and the labels.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sluice {

// Replaces every "{name}" for which valueOf gives a value; other braces stay as they are. One
// pass over the text, so an inserted value is never itself read as a placeholder.
std::string fillPlaceholders(std::string_view text,
                             const std::function<std::optional<std::string>(std::string_view name)>& valueOf);

// The value for a positional placeholder "{1}".."{6}" from up to six values; nothing otherwise.
template <class Values>
std::optional<std::string> positionalValue(std::string_view name, const Values& values) {
    if (name.size() != 1 || name[0] < '1' || name[0] > '6') return std::nullopt;
    return values[static_cast<size_t>(name[0] - '1')];
}

}  // namespace sluice
