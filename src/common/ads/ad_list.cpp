/*
 * Turns the ad server's answer into an AdList, dropping bad parts one by one instead of rejecting
 * the whole. parseAdList checks the size, decodes the text and requires an object with a list
 * array; past that point nothing makes it fail. It then runs each entry and top-level field
 * through the small field readers, which return nothing for unusable input and share one cuts
 * vector that gathers notes in reading order.
 */
#include "common/ads/ad_list.h"

#include <algorithm>
#include <string>

#include "base/data_file.h"
#include "base/json.h"
#include "base/stored_number.h"
#include "platform/core/utf8.h"
#include "platform/web/url_kind.h"

namespace sluice {
namespace {

// An absent key and a value that is not text look the same to callers: both give nothing, and
// neither is noted in cuts.
std::optional<std::string> textField(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// A text field no longer than maxBytes; a longer one is left out and noted.
std::optional<std::string> cappedField(const Json& object, const char* key, std::size_t maxBytes,
                                       const std::string& owner, std::vector<std::string>& cuts) {
    auto text = textField(object, key);
    // The limit is inclusive: a name of 256 bytes stays, one of 257 goes, noted for entry 3 as
    // "app 3: its name is longer than 256 bytes; left out".
    if (text && text->size() > maxBytes) {
        cuts.push_back(owner + key + " is longer than " + std::to_string(maxBytes) + " bytes; left out");
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> webUrlField(const Json& object, const char* key, const std::string& owner,
                                       std::vector<std::string>& cuts) {
    auto text = cappedField(object, key, AD_URL_MAX_BYTES, owner, cuts);
    // Only the length cap leaves a note; a URL of another kind is dropped silently.
    if (!text || platform::classifyUrl(*text) != platform::UrlKind::Web) return std::nullopt;
    return text;
}

// A message no longer than AD_MESSAGE_MAX_BYTES: a longer one ends, after its last whole
// character that fits, in an ellipsis.
std::optional<std::string> messageField(const Json& object, const char* key, std::vector<std::string>& cuts) {
    auto text = textField(object, key);
    if (!text || text->size() <= AD_MESSAGE_MAX_BYTES) return text;
    const std::size_t room = AD_MESSAGE_MAX_BYTES - platform::ELLIPSIS.size();
    std::size_t end = 0;
    // end moves by whole characters, so the cut never splits one; stopping at room leaves space
    // for the ellipsis within the cap.
    while (end < text->size()) {
        const std::size_t next = end + platform::decodeUtf8(*text, end).length;
        if (next > room) break;
        end = next;
    }
    // Noted before the resize, while size() still gives the original length.
    cuts.push_back(std::string(key) + " is " + std::to_string(text->size()) + " bytes long; cut to " +
             std::to_string(AD_MESSAGE_MAX_BYTES));
    text->resize(end);
    *text += platform::ELLIPSIS;
    return text;
}

std::optional<AdEntry> entryFrom(const Json& value, std::size_t position, std::vector<std::string>& cuts) {
    if (!value.is_object()) return std::nullopt;
    const std::string owner = "app " + std::to_string(position) + ": its ";
    auto icon = webUrlField(value, "icon", owner, cuts);
    auto name = cappedField(value, "name", AD_NAME_MAX_BYTES, owner, cuts);
    auto url = webUrlField(value, "url", owner, cuts);
    // Tested only after all three reads, so every overlong field of a rejected entry is noted.
    if (!icon || !name || !url) return std::nullopt;
    return AdEntry{std::move(*icon), std::move(*name), std::move(*url)};
}

}  // namespace

std::size_t AdList::usableCount() const {
    return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [](const auto& e) { return e.has_value(); }));
}

std::optional<AdList> parseAdList(std::string_view text) {
    if (text.size() > AD_LIST_MAX_BYTES) return std::nullopt;
    // A malformed answer is an ordinary outcome here, not an error: nothing goes to the log.
    const auto decoded = decodeJsonText(text, [](std::string_view, std::string_view) {});
    if (!decoded || !decoded->is_object()) return std::nullopt;
    const Json& doc = *decoded;
    auto list = doc.find("list");
    if (list == doc.end() || !list->is_array()) return std::nullopt;

    AdList out;
    auto& cuts = out.cuts;
    const std::size_t kept = std::min(list->size(), AD_LIST_MAX_ENTRIES);
    if (kept < list->size()) {
        cuts.push_back("names " + std::to_string(list->size()) + " apps; only the first " + std::to_string(kept) +
                 " are used");
    }
    out.list.reserve(kept);
    // Rejected entries are pushed too: a bad entry 1 of three gives app, empty, app, and
    // usableCount() is 2.
    for (std::size_t i = 0; i < kept; ++i) out.list.push_back(entryFrom((*list)[i], i, cuts));
    if (auto ver = doc.find("ver"); ver != doc.end()) out.ver = storedNumber(*ver);
    const std::string top;
    out.newver_url = webUrlField(doc, "newver_url", top, cuts);
    out.newver_msg = messageField(doc, "newver_msg", cuts).value_or("");
    // An empty notice counts as absent, whereas newver_msg falls back to empty text.
    if (auto msg = messageField(doc, "ad_msg", cuts); msg && !msg->empty()) out.ad_msg = std::move(msg);
    out.ad_url = webUrlField(doc, "ad_url", top, cuts);
    return out;
}

}  // namespace sluice
