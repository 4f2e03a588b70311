/*
 * Translates between the par file's JSON and a table of drag counts by level id, dropping and
 * counting unusable entries on the way in.
 */
#include "rules/levels/par_file.h"

#include "base/stored_number.h"
#include "rules/levels/level_id.h"

namespace sluice::game {

std::optional<ParTable> parTableFromJson(const Json& par, int* skipped) {
    if (!par.is_object()) return std::nullopt;
    ParTable table;
    int bad = 0;
    for (const auto& [key, value] : par.items()) {
        const auto id = levelIdOfText(key);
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
        // The separator goes before each entry, so the last has no comma after it and an empty
        // table comes out as "{}" and a newline.
        text += first ? "\n" : ",\n";
        text += "  \"" + std::to_string(id) + "\": " + std::to_string(drags);
        first = false;
    }
    text += first ? "}\n" : "\n}\n";
    return text;
}

}  // namespace sluice::game
