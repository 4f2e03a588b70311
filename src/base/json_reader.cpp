#include "base/json_reader.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sluice {
namespace {

// Objects up to this many members are searched member by member, which is quicker than an
// index for the small objects that most files are made of.
constexpr std::size_t INDEX_FROM_MEMBERS = 8;

// Builds the value from the parser's events. Pointers to the open containers stay valid: only
// the innermost open container grows, and each open one is the last value added to its parent.
class Builder {
public:
    explicit Builder(const JsonLimits& limits) : limits_(limits) {}

    bool null() { return add(Json(nullptr)) != nullptr; }
    bool boolean(bool value) { return add(Json(value)) != nullptr; }
    bool number_integer(Json::number_integer_t value) { return add(Json(value)) != nullptr; }
    bool number_unsigned(Json::number_unsigned_t value) { return add(Json(value)) != nullptr; }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return add(Json(value)) != nullptr; }
    bool string(Json::string_t& value) { return withinText(value) && add(Json(std::move(value))) != nullptr; }
    bool binary(Json::binary_t& value) { return add(Json::binary(std::move(value))) != nullptr; }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(Json::string_t& key) {
        if (!withinText(key)) return false;
        open_.back().key = std::move(key);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        fail(error.what());
        return false;
    }

    Json take() { return std::move(root_); }
    const std::string& error() const { return error_; }

private:
    struct Open {
        Json* value = nullptr;
        std::string key;  // of the member whose value comes next (objects only)
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;  // key to position
    };

    bool open(Json container) {
        if (open_.size() >= static_cast<std::size_t>(MAX_JSON_DEPTH)) {
            fail("JSON nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
            return false;
        }
        Json* placed = add(std::move(container));
        if (!placed) return false;
        open_.push_back(Open{placed, {}, nullptr});
        return true;
    }

    bool close() {
        open_.pop_back();
        return true;
    }

    // Places a value under the innermost open container (or as the document); where it went,
    // or nullptr past a limit.
    Json* add(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        if (++values_ > limits_.maxValues) {
            fail("the document holds more than " + std::to_string(limits_.maxValues) + " values");
            return nullptr;
        }
        Open& parent = open_.back();
        if (parent.value->is_array()) {
            auto& items = parent.value->get_ref<Json::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        auto& members = parent.value->get_ref<Json::object_t&>();
        if (auto at = find(parent, members)) {
            Json& slot = (members.begin() + static_cast<std::ptrdiff_t>(*at))->second;
            slot = std::move(value);
            return &slot;
        }
        if (parent.index) parent.index->emplace(parent.key, members.size());
        appendNewMember(*parent.value, std::move(parent.key), std::move(value));
        if (!parent.index && members.size() >= INDEX_FROM_MEMBERS) {
            parent.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
            std::size_t position = 0;
            for (const auto& member : members) parent.index->emplace(member.first, position++);
        }
        return &members.back().second;
    }

    // The position of the pending key among the members, when it is there already.
    static std::optional<std::size_t> find(const Open& parent, const Json::object_t& members) {
        if (parent.index) {
            const auto found = parent.index->find(parent.key);
            if (found == parent.index->end()) return std::nullopt;
            return found->second;
        }
        for (std::size_t i = 0; i < members.size(); ++i) {
            if ((members.begin() + static_cast<std::ptrdiff_t>(i))->first == parent.key) return i;
        }
        return std::nullopt;
    }

    bool withinText(const std::string& text) {
        if (text.size() <= limits_.maxTextBytes) return true;
        fail("the document holds a text longer than " + std::to_string(limits_.maxTextBytes) + " bytes");
        return false;
    }

    void fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }

    const JsonLimits& limits_;
    Json root_;
    std::vector<Open> open_;
    std::size_t values_ = 0;
    std::string error_;
};

}  // namespace

void appendNewMember(Json& object, std::string key, Json value) {
    auto& members = object.get_ref<Json::object_t&>();
    members.Json::object_t::Container::emplace_back(std::move(key), std::move(value));
}

Json readJson(std::string_view text, const JsonLimits& limits) {
    Builder builder(limits);
    if (!Json::sax_parse(text, &builder)) {
        throw std::runtime_error(builder.error().empty() ? std::string("JSON text does not decode") : builder.error());
    }
    return builder.take();
}

}  // namespace sluice
