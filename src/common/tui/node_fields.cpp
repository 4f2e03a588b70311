/*
 * Reads typed values out of one JSON node. The readers share one contract: an absent field
 * succeeds and leaves the output alone, a good one is stored, and a malformed one returns false
 * with a message. All of them look fields up through get, so a node that is not an object reads as
 * having no fields. The node is held by reference and must outlive the reader.
 */
#include "common/tui/node_fields.h"

#include <cmath>

#include "common/toolkit/json_text.h"
#include "common/widgets/ui_color.h"

namespace sluice {
namespace {

bool finiteNumber(const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); }


}  // namespace

const Json* NodeFields::get(const char* key) const {
    if (!node_.is_object()) return nullptr;
    auto it = node_.find(key);
    if (it == node_.end() || it->is_null()) return nullptr;
    return &*it;
}

bool NodeFields::fail(const std::string& message) {
    // The first message stays, so error() names the earliest problem even if reading goes on. The
    // constant false lets callers return the result directly.
    if (error_.empty()) error_ = message;
    return false;
}

bool NodeFields::wrongType(const char* key, const char* expected) {
    const Json* v = get(key);
    return fail(std::string("field \"") + key + "\" must be " + expected + ", not " + (v ? v->dump() : "absent"));
}

bool NodeFields::require(const char* key) {
    if (has(key)) return true;
    return fail(std::string("field \"") + key + "\" is required");
}

bool NodeFields::text(const char* key, std::string& out) {
    const Json* v = get(key);
    if (!v) return true;
    if (!v->is_string()) return wrongType(key, "a text");
    out = v->get<std::string>();
    return true;
}

bool NodeFields::textOrNumber(const char* key, std::string& out) {
    const Json* v = get(key);
    if (!v) return true;
    if (!v->is_string() && !finiteNumber(*v)) return wrongType(key, "a text");
    out = jsonPlainText(*v);
    return true;
}

bool NodeFields::number(const char* key, double& out) {
    const Json* v = get(key);
    if (!v) return true;
    if (!finiteNumber(*v)) return wrongType(key, "a number");
    out = v->get<double>();
    return true;
}

bool NodeFields::boolean(const char* key, bool& out) {
    const Json* v = get(key);
    if (!v) return true;
    if (!v->is_boolean()) return wrongType(key, "true or false");
    out = v->get<bool>();
    return true;
}

bool NodeFields::numbers(const char* key, size_t min, std::vector<double>& out) {
    const Json* v = get(key);
    if (!v) return true;
    const std::string expected = "a list of " + std::to_string(min) + " numbers";
    if (!v->is_array() || v->size() < min) return wrongType(key, expected.c_str());
    // Collected apart from out, so a bad element halfway leaves the caller's list as it was.
    std::vector<double> read;
    for (size_t i = 0; i < min; ++i) {
        if (!finiteNumber((*v)[i])) return wrongType(key, expected.c_str());
        read.push_back((*v)[i].get<double>());
    }
    // Extras end at the first one that is not a finite number, so later values never shift into
    // its place: with min 3, [1, 2, 3, "x", 5] gives 1, 2, 3.
    for (size_t i = min; i < v->size(); ++i) {
        if (finiteNumber((*v)[i])) read.push_back((*v)[i].get<double>());
        else break;
    }
    out = std::move(read);
    return true;
}

bool NodeFields::booleans(const char* key, size_t min, std::vector<bool>& out) {
    const Json* v = get(key);
    if (!v) return true;
    const std::string expected = "a list of " + std::to_string(min) + " booleans";
    if (!v->is_array() || v->size() < min) return wrongType(key, expected.c_str());
    std::vector<bool> read;
    // Unlike in numbers, extra elements are dropped: with min 2, three booleans give two.
    for (size_t i = 0; i < min; ++i) {
        if (!(*v)[i].is_boolean()) return wrongType(key, expected.c_str());
        read.push_back((*v)[i].get<bool>());
    }
    out = std::move(read);
    return true;
}

bool NodeFields::size(const char* key, bool withMode, std::optional<LayoutSize>& out) {
    std::vector<double> n;
    const Json* v = get(key);
    // Needed before numbers, which also succeeds for an absent field but leaves n empty, and n[0]
    // would then be out of range.
    if (!v) return true;
    if (!numbers(key, withMode ? 3 : 2, n)) return false;
    // A missing mode means 0, absolute units, not the percent default of LayoutSize.
    out = LayoutSize{n[0], n[1], n.size() > 2 ? n[2] : 0};
    return true;
}

bool NodeFields::color(const char* key, platform::Color& out) {
    std::vector<double> n;
    if (!numbers(key, 3, n)) return false;
    // Empty can only mean absent here, since a successful read yields at least three numbers.
    if (n.empty()) return true;
    out = colorFromComponents(n[0], n[1], n[2], n.size() > 3 ? ColorComponent(n[3]) : std::nullopt);
    return true;
}

}  // namespace sluice
