#pragma once
// Values that a log entry can show: absent, any JSON value, and tables with identity, which may
// be shared or cyclic (their rendering is depth-limited and guarded against cycles).

#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/json.h"

namespace sluice {

class LogValue;

// A table with reference identity: the same table may be held by several tables, or by itself.
// A table that holds itself is a shared_ptr cycle: clear() it when done to free it.
class LogTable {
public:
    // Adds the member, or replaces the value of an existing key; returns the table.
    LogTable& set(Json key, LogValue value);
    void clear();
    const std::vector<std::pair<Json, LogValue>>& members() const { return members_; }

private:
    std::vector<std::pair<Json, LogValue>> members_;
};

using LogTablePtr = std::shared_ptr<LogTable>;
inline LogTablePtr makeLogTable() { return std::make_shared<LogTable>(); }

class LogValue {
public:
    LogValue() = default;           // absent
    explicit LogValue(Json value);  // a JSON null counts as absent
    explicit LogValue(LogTablePtr table);

    bool absent() const { return std::holds_alternative<std::monostate>(value_); }
    const Json* json() const { return std::get_if<Json>(&value_); }
    const LogTable* table() const {
        const auto* t = std::get_if<LogTablePtr>(&value_);
        return t ? t->get() : nullptr;
    }

private:
    std::variant<std::monostate, Json, LogTablePtr> value_;
};

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace detail

// Any value a caller hands to the log, as a LogValue.
template <class T>
LogValue toLogValue(const T& v) {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<D, LogValue>) {
        return v;
    } else if constexpr (std::is_same_v<D, std::nullopt_t> || std::is_same_v<D, std::nullptr_t> ||
                         std::is_same_v<D, std::monostate>) {
        return {};
    } else if constexpr (detail::IsOptional<D>::value) {
        return v ? toLogValue(*v) : LogValue{};
    } else if constexpr (std::is_same_v<D, LogTablePtr>) {
        return v ? LogValue(v) : LogValue{};
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        return v ? LogValue(Json(v)) : LogValue{};
    } else if constexpr (std::is_base_of_v<std::exception, D>) {
        return LogValue(Json(v.what()));
    } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
        return LogValue(Json(std::string(std::string_view(v))));
    } else {
        static_assert(std::is_constructible_v<Json, const D&>, "this value cannot be logged");
        return LogValue(Json(v));
    }
}

inline constexpr int LOG_DEPTH_LIMIT = 3;

// The text of one value: "nil" for absent, the rendering of an object (a JSON object or array,
// or a table), or the plain text form of anything else.
std::string logValueText(const LogValue& value);
// The message of an entry: each kept value's text followed by a tab. The first value is always
// kept; trailing absent values are dropped, earlier ones are written "nil".
std::string logMessage(std::span<const LogValue> values);

}  // namespace sluice
