/*
 * Copies the text from left to right, asking valueOf about each brace pair and appending either
 * its value or the original characters.
 */
#include "common/toolkit/placeholders.h"

namespace sluice {

std::string fillPlaceholders(std::string_view text,
                             const std::function<std::optional<std::string>(std::string_view name)>& valueOf) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('{', at);
        const size_t close = open == std::string_view::npos ? std::string_view::npos : text.find('}', open + 1);
        if (close == std::string_view::npos) break;
        out.append(text, at, open - at);
        if (auto value = valueOf(text.substr(open + 1, close - open - 1))) {
            out += *value;
            at = close + 1;
        } else {
            out += '{';  // not a placeholder we fill: keep it and look again after the brace
            // Moving past just the brace lets an inner placeholder match: with "1" giving "x",
            // "{a{1}" first fails on "a{1", then becomes "{ax".
            at = open + 1;
        }
    }
    out.append(text.substr(std::min(at, text.size())));
    return out;
}

}  // namespace sluice
