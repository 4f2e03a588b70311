#pragma once
// Locale-independent case folding for codes and keywords ("Bool", "EN").

#include <string>
#include <string_view>

namespace sluice {

inline std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace sluice
