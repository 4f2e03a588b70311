#pragma once
// Localised strings: one language chosen at start-up, the string tables for it merged into one
// map, and lookups that fill "{1}".."{6}" or named "{name}" placeholders.

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/json.h"

namespace sluice {

// One key, or a list of keys tried in order (the most specific first).
class LangKeys {
public:
    LangKeys(std::string_view key) : keys_{std::string(key)}, single_(true) {}
    LangKeys(const std::string& key) : LangKeys(std::string_view(key)) {}
    LangKeys(const char* key) : LangKeys(std::string_view(key)) {}
    LangKeys(std::initializer_list<std::string_view> keys) : keys_(keys.begin(), keys.end()) {}
    LangKeys(std::vector<std::string> keys) : keys_(std::move(keys)) {}

    const std::vector<std::string>& keys() const { return keys_; }
    bool single() const { return single_; }

private:
    std::vector<std::string> keys_;
    bool single_ = false;
};

// The values of a lookup: either one object of named values, or up to six positional values,
// each of which may be absent (its placeholder then stays).
struct LangValues {
    std::optional<Json> named;
    std::array<std::optional<std::string>, 6> positional;
};

class MgrLang {
public:
    static constexpr std::string_view MISSING_MARKER = "(MISSING)";

    // Chooses the language (settings "lang", else the device's locale language, else its
    // interface language; a non-empty configuration "lang" wins; "en" when none is known),
    // builds the table names and loads them.
    void init();
    // Reads lang/lang.jsn, lang/clang.jsn, lang/lang_<code>.jsn and lang/clang_<code>.jsn in
    // that order, later tables replacing earlier ones key by key. Missing tables are skipped;
    // a table member that is not a text is skipped with an error entry.
    void load();
    // Sets the language directly (lower-cased) and loads its tables.
    void useLanguage(std::string_view code);

    const std::string& getLang() const { return language_; }
    const std::vector<std::string>& files() const { return files_; }
    bool stringExists(std::string_view key) const;

    // The text of a key ("(MISSING)" + key when absent) or of the first existing key of a list
    // (the empty text when none exists), with placeholders filled:
    //   getString("level_title", 3, 5);                        // "{1}" -> 3, "{2}" -> 5
    //   getString("reminder", Json{{"app_name", "Sluice"}});   // "{app_name}" -> Sluice
    template <class... V>
    std::string getString(const LangKeys& keys, const V&... values) const {
        static_assert(sizeof...(V) <= 6, "a lookup takes up to six values");
        LangValues filled;
        std::size_t n = 0;
        (place(filled, n++, values), ...);
        return lookup(keys, filled);
    }

    std::string lookup(const LangKeys& keys, const LangValues& values) const;
    // The text form of a placeholder value: texts as they are, numbers and booleans as JSON.
    static std::string valueText(const Json& value);

    void reset();

private:
    template <class V>
    static void place(LangValues& out, std::size_t index, const V& value) {
        using D = std::remove_cvref_t<V>;
        if constexpr (std::is_same_v<D, std::nullopt_t>) {
            return;
        } else if constexpr (std::is_same_v<D, std::optional<Json>>) {
            if (value) place(out, index, *value);
        } else if constexpr (std::is_same_v<D, Json>) {
            if (index == 0 && value.is_object())
                out.named = value;
            else if (!value.is_null())
                out.positional[index] = valueText(value);
        } else {
            place(out, index, Json(value));
        }
    }

    std::string language_;
    std::vector<std::string> files_;
    std::unordered_map<std::string, std::string> strings_;
};

inline MgrLang mgr_lang;

}  // namespace sluice
