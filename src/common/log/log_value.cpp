/*
 * Turns the values of a log entry into text. logMessage renders each value through logValueText,
 * which prints scalars directly and gives each top-level object, array or table a new
 * ObjectRenderer. The renderer walks nested members recursively and keeps the set of addresses it
 * has visited, so tables that refer to each other still end.
 */
#include "common/log/log_value.h"

#include <cstdio>
#include <unordered_set>

#include "common/toolkit/json_text.h"

namespace sluice {

LogValue::LogValue(Json value) {
    // A null JSON value is not stored, so it counts as absent just like a null table pointer, and
    // logMessage can drop it from the end of an entry.
    if (!value.is_null()) value_ = std::move(value);
}

LogValue::LogValue(LogTablePtr table) {
    if (table) value_ = std::move(table);
}

LogTable& LogTable::set(Json key, LogValue value) {
    // A linear search keeps members in the order they were first set; setting an existing key
    // replaces its value without moving it.
    for (auto& member : members_) {
        if (member.first == key) {
            member.second = std::move(value);
            return *this;
        }
    }
    members_.emplace_back(std::move(key), std::move(value));
    return *this;
}

void LogTable::clear() { members_.clear(); }

namespace {

std::string scalarText(const Json& value) { return value.is_null() ? "nil" : jsonPlainText(value); }

std::string identity(const void* address) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "table: %p", address);
    return buffer;
}

bool isContainer(const Json& value) { return value.is_object() || value.is_array(); }

// Renders objects in the shape: identity {, one "[key] => value" line per member with nested
// objects indented by their key's length, "}" and a blank line.
class ObjectRenderer {
public:
    // Exactly one of json and table is set, and id is the address of that one. The root is marked
    // as seen first, so a member pointing back to it is not expanded again.
    std::string render(const void* id, const Json* json, const LogTable* table) {
        seen_.insert(id);
        out_ = identity(id) + " {\n";
        members(json, table, "  ", 1);
        out_ += "}\n\n";
        return std::move(out_);
    }

private:
    void members(const Json* json, const LogTable* table, const std::string& indent, int depth) {
        if (table) {
            for (const auto& [key, value] : table->members()) member(indent, scalarText(key), value, depth);
            return;
        }
        if (json->is_object()) {
            for (const auto& [key, value] : json->items()) member(indent, key, value, depth);
        } else {
            // Array elements are labelled from 0, so [10, 20] prints as "[0] => 10" and "[1] =>
            // 20".
            std::size_t index = 0;
            for (const auto& value : *json) member(indent, std::to_string(index++), value, depth);
        }
    }

    void member(const std::string& indent, const std::string& key, const LogValue& value, int depth) {
        if (const LogTable* table = value.table()) return nested(indent, key, table, nullptr, table, depth);
        if (const Json* json = value.json()) return member(indent, key, *json, depth);
        out_ += indent + "[" + key + "] => nil\n";
    }

    void member(const std::string& indent, const std::string& key, const Json& value, int depth) {
        if (isContainer(value)) return nested(indent, key, &value, &value, nullptr, depth);
        out_ += indent + "[" + key + "] => ";
        // Texts inside a container are quoted, so "5" and 5 can be told apart; a text logged on
        // its own has no quotes.
        out_ += value.is_string() ? "\"" + value.get<std::string>() + "\"" : scalarText(value);
        out_ += "\n";
    }

    void nested(const std::string& indent, const std::string& key, const void* id, const Json* json,
                const LogTable* table, int parentDepth) {
        const int depth = parentDepth + 1;
        // "[key] => " takes the key's length plus 6 characters. Members go two further in and the
        // closing brace sits under the identity: for key "pos" at indent 2, members start at
        // column 13 and the brace at 11, counting from 0.
        const std::string inner = indent + std::string(key.size() + 8, ' ');
        out_ += indent + "[" + key + "] => " + identity(id) + " {\n";
        // Addresses are never removed from the set, so a table shared by two members is expanded
        // once and afterwards shown as a starred identity, even without a cycle.
        if (seen_.count(id)) {
            // The root's members are depth 1, so containers are expanded only up to one level
            // below LOG_DEPTH_LIMIT.
            out_ += inner + "*" + identity(id) + "\n";
        } else if (depth >= LOG_DEPTH_LIMIT) {
            out_ += indent + "more than " + std::to_string(LOG_DEPTH_LIMIT) + " level\n";
        } else {
            seen_.insert(id);
            members(json, table, inner, depth);
        }
        out_ += indent + std::string(key.size() + 6, ' ') + "}\n";
    }

    std::string out_;
    std::unordered_set<const void*> seen_;
};

}  // namespace

std::string logValueText(const LogValue& value) {
    if (const LogTable* table = value.table()) return ObjectRenderer().render(table, nullptr, table);
    const Json* json = value.json();
    if (!json) return "nil";
    if (isContainer(*json)) return ObjectRenderer().render(json, json, nullptr);
    return scalarText(*json);
}

std::string logMessage(std::span<const LogValue> values) {
    // Trailing absent values are dropped, but the first is kept even if absent, and gaps print as
    // "nil". The values "a", null, 3, null become "a", "nil" and "3", each followed by a tab.
    std::size_t kept = values.empty() ? 0 : 1;
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (!values[i].absent()) kept = i + 1;
    }
    std::string message;
    for (std::size_t i = 0; i < kept; ++i) {
        message += logValueText(values[i]);
        message += '\t';
    }
    return message;
}

}  // namespace sluice
