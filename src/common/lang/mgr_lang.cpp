/*
 * Picks the language, merges its string tables into one map and answers lookups from that map.
 * init gathers candidate codes and hands the winner to useLanguage, which sets the table names and
 * calls load; lookup then reads only the merged strings. The configuration must be loaded before
 * init, because it supplies one of the candidates and also decides whether errors are logged.
 */
#include "common/lang/mgr_lang.h"

#include "common/toolkit/placeholders.h"

#include <algorithm>
#include <cctype>

#include "common/config/mgr_cfg.h"
#include "common/data/mgr_res.h"
#include "common/log/log.h"
#include "common/settings/mgr_settings.h"
#include "base/ascii_text.h"
#include "common/toolkit/json_text.h"
#include "platform/app/platform.h"

namespace sluice {
namespace {

constexpr std::string_view FALLBACK_LANGUAGE = "en";

// A language code becomes part of a resource name, so only letters, digits, "-" and "_" pass:
// a value like "../x" must not reach the file system.
bool usableCode(std::string_view code) {
    // The empty code is refused here because all_of is true for an empty range and would let it
    // through.
    if (code.empty() || code.size() > 16) return false;
    return std::all_of(code.begin(), code.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

// A missing setting and one that is not a text both read as empty, which init skips without an
// error entry.
std::string textOf(const std::optional<Json>& value) {
    return (value && value->is_string()) ? value->get<std::string>() : std::string();
}

}  // namespace

void MgrLang::init() {
    std::vector<std::pair<std::string, std::string>> choices;  // source, code; best last
    if (platform::hasCurrent()) {
        const auto& device = platform::current().device();
        choices.emplace_back("interface language", device.interfaceLanguage);
        choices.emplace_back("locale language", device.localeLanguage);
    }
    choices.emplace_back("setting lang", textOf(mgr_settings.get("lang")));
    choices.emplace_back("configuration lang", cfg.text("lang"));

    std::string chosen(FALLBACK_LANGUAGE);
    // Walks from the best candidate down and stops at the first usable one. With configuration
    // "../x" and setting "De", the first is logged and passed over, "De" is chosen, and
    // useLanguage stores "de".
    for (auto it = choices.rbegin(); it != choices.rend(); ++it) {
        if (it->second.empty()) continue;
        if (usableCode(it->second)) {
            chosen = it->second;
            break;
        }
        log.error("mgr_lang.init ignores the " + it->first + " \"" + it->second + "\": not a language code");
    }
    useLanguage(chosen);
}

void MgrLang::useLanguage(std::string_view code) {
    language_ = asciiLower(code);
    // Checked again because callers can reach this method without going through init. It must
    // happen before the table names are built from the code.
    if (!usableCode(language_)) language_ = FALLBACK_LANGUAGE;
    files_ = {"lang/lang.jsn", "lang/clang.jsn", "lang/lang_" + language_ + ".jsn",
              "lang/clang_" + language_ + ".jsn"};
    load();
}

void MgrLang::load() {
    // Collected in a fresh map and moved into place at the end, so keys of the previous language
    // do not linger. The order of files_ decides which table wins: a key in both lang/lang.jsn and
    // lang/lang_de.jsn ends up with the German text.
    std::unordered_map<std::string, std::string> merged;
    for (const auto& file : files_) {
        const auto table = mgr_res.readObjfromFile(file);
        if (!table || !table->is_object()) continue;
        std::vector<std::string> skipped;
        for (const auto& [key, value] : table->items()) {
            if (value.is_string()) {
                merged[key] = value.get<std::string>();
            } else {
                skipped.push_back(key);
            }
        }
        // One entry per table lists all the skipped keys. A skipped member leaves the text from an
        // earlier table in force.
        if (!skipped.empty()) {
            std::string keys;
            for (const auto& key : skipped) keys += (keys.empty() ? "" : ", ") + key;
            log.error("mgr_lang.load " + file + ": values that are not texts skipped for", keys);
        }
    }
    strings_ = std::move(merged);
}

bool MgrLang::stringExists(std::string_view key) const { return strings_.count(std::string(key)) > 0; }

std::string MgrLang::valueText(const Json& value) { return jsonPlainText(value); }

std::string MgrLang::lookup(const LangKeys& keys, const LangValues& values) const {
    const std::string* text = nullptr;
    for (const auto& key : keys.keys()) {
        if (const auto it = strings_.find(key); it != strings_.end()) {
            text = &it->second;
            break;
        }
    }
    if (!text) {
        // A single key shows its own absence, so "title" gives "(MISSING)title"; a list yields the
        // empty text, which lets a caller test whether any variant exists.
        if (!keys.single() || keys.keys().empty()) return {};
        return std::string(MISSING_MARKER) + keys.keys().front();
    }

    return fillPlaceholders(*text, [&](std::string_view name) -> std::optional<std::string> {
        // Once named values are present the positional ones are not consulted, even if the caller
        // passed some after the object. A name that is not found yields nothing, so its
        // placeholder stays visible.
        if (values.named) {
            if (const auto it = values.named->find(name); it != values.named->end()) return valueText(*it);
            return std::nullopt;
        }
        return positionalValue(name, values.positional);
    });
}

void MgrLang::reset() {
    language_.clear();
    files_.clear();
    strings_.clear();
}

}  // namespace sluice
