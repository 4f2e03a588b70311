#pragma once
// Reading a stored value as a number. Settings and configuration values written by older builds
// or edited by hand may hold a number as text ("1", "42"), so both forms count.

#include <optional>

#include "base/json.h"

namespace sluice {

// A finite number, or a text that is exactly one finite decimal number ("12", "-3", "2.5"; no
// blanks around it); nothing for anything else, including an absent value.
std::optional<double> storedNumber(const Json& value);
std::optional<double> storedNumber(const std::optional<Json>& value);

// storedNumber when it is a whole number that an int holds (12, 12.0, "12", "1e2"); nothing
// for a fraction, a number out of range and anything else.
std::optional<int> storedWholeNumber(const Json& value);

// True when the value reads as the number 1 (1, 1.0 or "1").
bool storedOne(const std::optional<Json>& value);

}  // namespace sluice
