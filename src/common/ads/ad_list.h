#pragma once
// The ad list that the maker's ad server sends: the maker's apps (the entry at index p is the
// app with product id p), the newest version of this app with its update prompt, and an
// optional notice. The server is outside input: this reader keeps only what is well formed.
//
//   {"list": [{"icon": "https://...", "name": "Brook", "url": "https://..."}, ...],
//    "ver": 1.2, "newver_url": "https://...", "newver_msg": "...",
//    "ad_msg": "...", "ad_url": "https://..."}

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sluice {

// Larger answers are not read at all.
inline constexpr std::size_t AD_LIST_MAX_BYTES = 1024 * 1024;
// Apps past this many are left out: the maker has far fewer, and each costs a download.
inline constexpr std::size_t AD_LIST_MAX_ENTRIES = 64;
// An app whose name or URLs are longer is an empty slot.
inline constexpr std::size_t AD_NAME_MAX_BYTES = 256;
inline constexpr std::size_t AD_URL_MAX_BYTES = 2048;
// Longer messages are cut short, at a character, with an ellipsis.
inline constexpr std::size_t AD_MESSAGE_MAX_BYTES = 2048;

struct AdEntry {
    std::string icon;  // http(s) URL of the icon picture
    std::string name;  // caption under the icon
    std::string url;   // http(s) URL opened by the icon
};

struct AdList {
    // One slot per product id; an entry without a text name or an http(s) icon and url is
    // kept as an empty slot, so the positions of the others stay right.
    std::vector<std::optional<AdEntry>> list;
    std::optional<double> ver;              // a number, or a text holding one
    std::optional<std::string> newver_url;  // only an http(s) URL
    std::string newver_msg;
    std::optional<std::string> ad_msg;  // only a text that is not empty
    std::optional<std::string> ad_url;  // only an http(s) URL
    // What went past the caps above and was left out or cut, one sentence each.
    std::vector<std::string> cuts;

    std::size_t usableCount() const;
};

// The list in text (plain JSON, a leading byte-order mark allowed), read in time linear in its
// length; nothing when the text is larger than AD_LIST_MAX_BYTES, is not JSON, is not an object
// or has no `list` array. Every other field that is missing or malformed is left out as
// described above; what goes past the caps is left out or cut, as they say, and noted in cuts.
std::optional<AdList> parseAdList(std::string_view text);

}  // namespace sluice
