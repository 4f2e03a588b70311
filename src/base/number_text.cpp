#include "base/number_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace sluice {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lowerCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// True when [at, last) starts with word, ignoring case.
bool startsWith(const char* at, const char* last, const char* word) {
    for (; *word != '\0'; ++word, ++at) {
        if (at == last || lowerCase(*at) != *word) return false;
    }
    return true;
}

// The end of the number that starts at first ("inf", "infinity", "nan", "nan(chars)", or
// digits with an optional point and exponent); first when there is none.
const char* numberEnd(const char* first, const char* last) {
    const char* at = first;
    if (at != last && *at == '-') ++at;
    if (startsWith(at, last, "infinity")) return at + 8;
    if (startsWith(at, last, "inf")) return at + 3;
    if (startsWith(at, last, "nan")) {
        at += 3;
        if (at != last && *at == '(') {
            const char* inside = at + 1;
            while (inside != last && (isDigit(*inside) || std::isalpha(static_cast<unsigned char>(*inside)) || *inside == '_')) ++inside;
            if (inside != last && *inside == ')') return inside + 1;
        }
        return at;
    }
    bool digits = false;
    while (at != last && isDigit(*at)) { ++at; digits = true; }
    if (at != last && *at == '.') {
        ++at;
        while (at != last && isDigit(*at)) { ++at; digits = true; }
    }
    if (!digits) return first;
    // An exponent counts only with digits after it; "1e" is the number 1 followed by "e".
    if (at != last && (*at == 'e' || *at == 'E')) {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
        if (exponent != last && isDigit(*exponent)) {
            while (exponent != last && isDigit(*exponent)) ++exponent;
            at = exponent;
        }
    }
    return at;
}

}  // namespace

std::from_chars_result readGeneralDouble(const char* first, const char* last, double& value) {
    const char* end = numberEnd(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    // strtod reads a copy that holds the number alone, so it cannot take more than was checked.
    const std::string text(first, end);
    errno = 0;
    char* stop = nullptr;
    const double parsed = std::strtod(text.c_str(), &stop);
    if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
    // strtod also reports a subnormal result as out of range; from_chars only what cannot be
    // held at all (too large, or so small that nothing but zero is left).
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

}  // namespace sluice
