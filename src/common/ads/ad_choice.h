#pragma once
// Which apps of the ad list the bar shows: up to three, drawn at random without repeats from
// the usable entries, never this app's own.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "common/ads/ad_list.h"

namespace sluice {

inline constexpr std::size_t ADBAR_ICON_COUNT = 3;

// A whole number from lo to hi, both included.
using RandomBetween = std::function<std::int64_t(std::int64_t lo, std::int64_t hi)>;

// Indexes into list.list in the order drawn: min(3, usable entries other than ownIndex) of
// them, each equally likely. A list with fewer candidates gives all of them; never loops.
std::vector<std::size_t> chooseAdPositions(const AdList& list, std::optional<std::size_t> ownIndex,
                                           const RandomBetween& random);

}  // namespace sluice
