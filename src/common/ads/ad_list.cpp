#include "common/ads/ad_list.h"

#include <algorithm>

#include "base/data_file.h"
#include "base/json.h"
#include "base/stored_number.h"
#include "platform/web/url_kind.h"

namespace sluice {
namespace {

std::optional<std::string> textField(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<std::string> webUrlField(const Json& object, const char* key) {
    auto text = textField(object, key);
    if (!text || platform::classifyUrl(*text) != platform::UrlKind::Web) return std::nullopt;
    return text;
}

std::optional<AdEntry> entryFrom(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    auto icon = webUrlField(value, "icon");
    auto name = textField(value, "name");
    auto url = webUrlField(value, "url");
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
    out.list.reserve(list->size());
    for (const Json& value : *list) out.list.push_back(entryFrom(value));
    if (auto ver = doc.find("ver"); ver != doc.end()) out.ver = storedNumber(*ver);
    out.newver_url = webUrlField(doc, "newver_url");
    out.newver_msg = textField(doc, "newver_msg").value_or("");
    if (auto msg = textField(doc, "ad_msg"); msg && !msg->empty()) out.ad_msg = std::move(msg);
    out.ad_url = webUrlField(doc, "ad_url");
    return out;
}

}  // namespace sluice
