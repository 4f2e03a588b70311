#pragma once
// Reading the options of a command line: "--name value" pairs and plain arguments.

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"

namespace sluice::levels_tool {

struct ParsedArgs {
    std::vector<std::string_view> plain;
    std::map<std::string, std::string, std::less<>> named;
    bool ok = true;

    std::optional<std::string_view> get(std::string_view name) const {
        const auto it = named.find(name);
        if (it == named.end()) return std::nullopt;
        return it->second;
    }
};

// Every "--name" must be followed by its value.
inline ParsedArgs parseArgs(Args args) {
    ParsedArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].starts_with("--")) {
            if (i + 1 >= args.size()) {
                parsed.ok = false;
                break;
            }
            parsed.named[std::string(args[i].substr(2))] = std::string(args[i + 1]);
            ++i;
        } else {
            parsed.plain.push_back(args[i]);
        }
    }
    return parsed;
}

template <class Number>
std::optional<Number> parseNumber(std::string_view text) {
    Number value{};
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// A positive whole number given as --name N: true with out unchanged when the flag is absent,
// false when its value is not such a number.
template <class Number>
bool positiveOption(const ParsedArgs& parsed, std::string_view name, Number& out) {
    const auto text = parsed.get(name);
    if (!text) return true;
    const auto n = parseNumber<Number>(*text);
    if (!n || *n == 0) return false;
    out = *n;
    return true;
}

}  // namespace sluice::levels_tool
