#pragma once
// Reading a floating-point number from text as std::from_chars does (chars_format::general: no
// leading blank or '+', no hexadecimal, "inf" and "nan" allowed). Some standard libraries (the
// browser build's) have std::from_chars for integers only; there the reading falls back to
// readGeneralDouble, which gives the same results.

#include <charconv>

namespace sluice {

// Like std::from_chars(first, last, value): on success value is set and ptr points past the
// number; invalid_argument (ptr == first) when no number starts at first; result_out_of_range
// (value unchanged) when it does not fit a double.
std::from_chars_result readGeneralDouble(const char* first, const char* last, double& value);

inline std::from_chars_result fromChars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    return readGeneralDouble(first, last, value);
#endif
}

}  // namespace sluice
