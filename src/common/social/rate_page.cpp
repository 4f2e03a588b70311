/*
 * Turns a build's platform and target store into a link to the app's store page. ratingStore picks
 * the store, and ratePageURL then checks the one identifier that store needs before appending it
 * to a fixed address. The character tests accept ASCII only, so an accepted identifier needs no
 * URL escaping.
 */
#include "common/social/rate_page.h"

#include <algorithm>

namespace sluice {
namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool isAppleAppId(std::string_view id) {
    return !id.empty() && id.size() <= 20 && std::all_of(id.begin(), id.end(), isAsciiDigit);
}

// Android's rule: two or more segments separated by dots, each a letter followed by letters,
// digits or underscores.
bool isPackageName(std::string_view name) {
    // The loop below runs while start <= size, so a trailing dot still yields a last, empty
    // segment, which is refused. For "com.game" the segments start at 0 and 4, then start becomes
    // 9, past size 8, and the count is 2.
    if (name.empty() || name.size() > 255) return false;
    int segments = 0;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t dot = std::min(name.find('.', start), name.size());
        const std::string_view segment = name.substr(start, dot - start);
        if (segment.empty() || !isAsciiLetter(segment.front())) return false;
        for (char c : segment) {
            if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '_') return false;
        }
        ++segments;
        start = dot + 1;
    }
    return segments >= 2;
}

}  // namespace

std::string_view appStoreName(AppStore store) {
    switch (store) {
        case AppStore::Apple: return "apple";
        case AppStore::Amazon: return "amazon";
        // Google leaves the switch and shares the final return, so a value outside the enumerators
        // also gets an answer.
        case AppStore::Google: break;
    }
    return "google";
}

AppStore ratingStore(bool ios, std::string_view targetStore) {
    if (ios) return AppStore::Apple;
    return targetStore == "amazon" ? AppStore::Amazon : AppStore::Google;
}

std::optional<std::string> ratePageURL(AppStore store, std::string_view iosAppId, std::string_view packageName) {
    switch (store) {
        case AppStore::Apple:
            // Only the identifier of the chosen store is checked; packageName may be empty here.
            if (!isAppleAppId(iosAppId)) return std::nullopt;
            return "https://apps.apple.com/app/id" + std::string(iosAppId) + "?action=write-review";
        case AppStore::Amazon:
            if (!isPackageName(packageName)) return std::nullopt;
            return "https://www.amazon.com/gp/mas/dl/android?p=" + std::string(packageName);
        case AppStore::Google: break;
    }
    if (!isPackageName(packageName)) return std::nullopt;
    return "https://play.google.com/store/apps/details?id=" + std::string(packageName);
}

}  // namespace sluice
