/*
 * Splits paths, versions and separated text. dotVertoNumber filters the version, cuts it with
 * splitString and folds the pieces into one number through versionPiece.
 */
#include <charconv>

#include "common/toolkit/sptools.h"
#include "base/number_text.h"

namespace sluice {

std::optional<FileNameParts> SpTools::splitFileName(std::string_view path) const {
    // "/a/b/" gives "/a" and "b", and "/b" gives an empty folder. A second trailing slash is not
    // dropped, so "a//" gives nothing.
    if (!path.empty() && path.back() == '/') path.remove_suffix(1);
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos || slash + 1 == path.size()) return std::nullopt;
    return FileNameParts{std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
}

namespace {

bool ignoredInVersion(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_' || c == ' ' || c == '(' ||
           c == ')';
}

// A piece that is not a plain number (empty, or with stray characters) counts as 0.
double versionPiece(std::string_view piece) {
    double value = 0;
    const char* end = piece.data() + piece.size();
    const auto [stop, error] = fromChars(piece.data(), end, value);
    // Requiring stop == end refuses a piece that merely starts with a number, such as "1+2".
    return (error == std::errc() && stop == end) ? value : 0;
}

}  // namespace

double SpTools::dotVertoNumber(std::optional<std::string_view> version, double base) const {
    if (!version) return 0;
    std::string kept;
    for (char c : *version) {
        if (!ignoredInVersion(c)) kept += c;
    }
    if (kept.empty()) return 0;
    // The negated comparison also catches NaN.
    if (!(base > 0)) base = 10;  // a base of 0 or below would divide by zero or flip signs
    const auto pieces = splitString(kept, ".");
    double fraction = 0;
    // Folds from the last piece: "5.1.2" gives 2 / 10 = 0.2, then 1.2 / 10 = 0.12. The base must
    // exceed every later piece to keep versions in order, as "5.10" with base 10 gives 6. A
    // non-empty kept yields at least one piece, so size() - 1 cannot wrap.
    for (std::size_t i = pieces.size() - 1; i >= 1; --i)
        fraction = (fraction + versionPiece(pieces[i])) / base;
    return versionPiece(pieces[0]) + fraction;
}

bool SpTools::beginWith(std::string_view text, std::string_view prefix) const {
    // substr clamps the length, so a text shorter than prefix compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

std::vector<std::string> SpTools::splitString(std::string_view text, std::string_view separator,
                                              std::optional<int> max) const {
    const std::size_t limit = (max && *max >= 1) ? static_cast<std::size_t>(*max) : SIZE_MAX;
    std::vector<std::string> pieces;
    if (separator.empty()) {
        for (std::size_t i = 0; i < text.size() && pieces.size() < limit; ++i)
            pieces.emplace_back(1, text[i]);
        return pieces;
    }
    std::size_t start = 0;
    // Reaching the limit drops the rest: "a,b,c" with max 2 gives "a" and "b". Empty text gives
    // one empty piece here, but none with an empty separator.
    while (pieces.size() < limit) {
        const auto match = text.find(separator, start);
        if (match == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, match - start));
        start = match + separator.size();
    }
    return pieces;
}

}  // namespace sluice
