/*
 * Parses level ids strictly, so each has one accepted spelling: "7" passes, "07" and "0" do not.
 */
#include "rules/levels/level_id.h"

#include "rules/board/rules_constant.h"

namespace sluice::game {

std::optional<int> levelIdOfText(std::string_view digits) {
    // At most three digits, so id cannot overflow below.
    if (digits.empty() || digits.size() > 3 || digits.front() == '0') return std::nullopt;
    int id = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + (c - '0');
    }
    if (id > RulesConstant::GAME_LEVEL_COUNT) return std::nullopt;
    return id;
}

}  // namespace sluice::game
