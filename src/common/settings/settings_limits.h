#pragma once
// What a settings file may hold. The game itself writes a few hundred small values; a file far
// beyond these was not written by it, and reading it whole would stall the start.

#include <cstddef>
#include <cstdint>

namespace sluice {

inline constexpr std::uint64_t SETTINGS_MAX_BYTES = 1024 * 1024;
// Every value counts, the members of the top object and whatever is nested in them.
inline constexpr std::size_t SETTINGS_MAX_VALUES = 10000;
inline constexpr std::size_t SETTINGS_MAX_TEXT_BYTES = 64 * 1024;

}  // namespace sluice
