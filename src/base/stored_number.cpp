#include "base/stored_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "base/number_text.h"

namespace sluice {

std::optional<double> storedNumber(const Json& value) {
    double out = 0;
    if (value.is_number()) {
        out = value.get<double>();
    } else if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        const auto [end, error] = fromChars(text.data(), text.data() + text.size(), out);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // from_chars reads "inf" and "nan"; neither is a usable count or time.
    if (!std::isfinite(out)) return std::nullopt;
    return out;
}

std::optional<double> storedNumber(const std::optional<Json>& value) {
    return value ? storedNumber(*value) : std::nullopt;
}

std::optional<int> storedWholeNumber(const Json& value) {
    const auto number = storedNumber(value);
    // Every int is exact as a double, so the range test and the cast lose nothing.
    if (!number || *number != std::floor(*number)) return std::nullopt;
    if (*number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*number);
}

bool storedOne(const std::optional<Json>& value) {
    const auto number = storedNumber(value);
    return number && *number == 1;
}

}  // namespace sluice
