/*
 * Turns an optional JSON value, a number or a text that spells one, into a finite double, and
 * gives nothing for a missing value or any other kind; the test for exactly 1 rests on the same
 * reading.
 */
#include "common/toolkit/stored_number.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/number_text.h"

namespace sluice {

std::optional<double> storedNumber(const std::optional<Json>& value) {
    if (!value) return std::nullopt;
    double out = 0;
    if (value->is_number()) {
        out = value->get<double>();
    } else if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        const auto [end, error] = platform::fromChars(text.data(), text.data() + text.size(), out);
        // The whole text must be used up: "12" gives 12, while "12px" stops at the p and gives
        // nothing.
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // from_chars reads "inf" and "nan"; neither is a usable count or time.
    if (!std::isfinite(out)) return std::nullopt;
    return out;
}

bool storedOne(const std::optional<Json>& value) {
    const auto number = storedNumber(value);
    return number && *number == 1;
}

}  // namespace sluice
