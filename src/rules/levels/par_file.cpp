#include "rules/levels/par_file.h"

#include "base/stored_number.h"
#include "rules/board/rules_constant.h"

namespace sluice::game {
namespace {

constexpr int kLevels = RulesConstant::STAGE_COUNT * RulesConstant::LEVEL_COUNT;

std::optional<int> levelIdOf(const std::string& key) {
    if (key.empty() || key.size() > 3 || key.front() == '0') return std::nullopt;
    int id = 0;
    for (const char c : key) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + (c - '0');
    }
    if (id > kLevels) return std::nullopt;
    return id;
}

}  // namespace

std::optional<ParTable> parTableFromJson(const Json& par, int* skipped) {
    if (!par.is_object()) return std::nullopt;
    ParTable table;
    int bad = 0;
    for (const auto& [key, value] : par.items()) {
        const auto id = levelIdOf(key);
        const auto drags = storedWholeNumber(value);
        if (id && drags && *drags >= 1) {
            table[*id] = *drags;
        } else {
            ++bad;
        }
    }
    if (skipped) *skipped = bad;
    return table;
}

std::string parFileText(const ParTable& table) {
    std::string text = "{";
    bool first = true;
    for (const auto& [id, drags] : table) {
        text += first ? "\n" : ",\n";
        text += "  \"" + std::to_string(id) + "\": " + std::to_string(drags);
        first = false;
    }
    text += first ? "}\n" : "\n}\n";
    return text;
}

}  // namespace sluice::game
