#include "common/ads/ad_choice.h"

#include <algorithm>

namespace sluice {

std::vector<std::size_t> chooseAdPositions(const AdList& list, std::optional<std::size_t> ownIndex,
                                           const RandomBetween& random) {
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < list.list.size(); ++i) {
        if (list.list[i] && i != ownIndex) candidates.push_back(i);
    }
    // Drawing from the remaining candidates gives the same odds as drawing from the whole list
    // and skipping repeats, without the endless loop when too few are left.
    std::vector<std::size_t> chosen;
    while (chosen.size() < ADBAR_ICON_COUNT && !candidates.empty()) {
        const auto last = static_cast<std::int64_t>(candidates.size()) - 1;
        auto pick = static_cast<std::size_t>(std::clamp<std::int64_t>(random(0, last), 0, last));
        chosen.push_back(candidates[pick]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return chosen;
}

}  // namespace sluice
