/*
 * Builds the configuration from a JSON file in which each record holds values by app store and a
 * default, and fills known keys the file does not supply from the fallbacks in CONFIG_KEYS. load
 * reads the file, passes it to build, prints the result and then logs the problems gathered on the
 * way. Known keys live in values_ by their table position and other keys in extra_; the accessors
 * work on these. An unreadable file does not stop the start, as build then uses the fallbacks
 * alone.
 */
#include "common/config/mgr_cfg.h"

#include "base/stored_number.h"

#include <algorithm>
#include <bitset>
#include <cstdio>

#include "base/data_file.h"
#include "common/log/log.h"
#include "base/ascii_text.h"
#include "common/toolkit/json_text.h"
#include "platform/app/platform.h"
#include "platform/files/file_areas.h"

namespace sluice {
namespace {

constexpr std::string_view CFGEX_NAME = "res/dat/cfgex.jsn";

bool isEmptyText(const Json& value) {
    return value.is_string() && value.get_ref<const std::string&>().empty();
}

// Reads the file with the loader's own guarded decode: the log is not up yet, so a decoding
// error is kept as a problem and reported once the record exists.
std::optional<Json> readCfgex(std::vector<std::string>& problems) {
    if (!platform::hasCurrent()) {
        problems.push_back("mgr_cfg.load no platform to read " + std::string(CFGEX_NAME) + " from");
        return std::nullopt;
    }
    const auto path =
        platform::current().files().pathFor(platform::FileArea::Resource, std::string(CFGEX_NAME));
    auto bytes = platform::FileAreas::readFile(path);
    if (!bytes) {
        problems.push_back("mgr_cfg.load " + std::string(CFGEX_NAME) + " is missing or unreadable");
        return std::nullopt;
    }
    std::string decodeError;
    // Keeps only the message, which is joined to the file name in the problem below; a later error
    // would replace an earlier one.
    const FailureSink keep = [&decodeError](std::string_view, std::string_view message) {
        decodeError = message;
    };
    auto value = decodeJsonText(unwrapDataFile(std::move(*bytes)), keep);
    if (!value) {
        problems.push_back("mgr_cfg.load " + std::string(CFGEX_NAME) + " does not decode: " + decodeError);
        return std::nullopt;
    }
    // An array or a bare number decodes well but holds no named records.
    if (!value->is_object()) {
        problems.push_back("mgr_cfg.load " + std::string(CFGEX_NAME) + " is not a JSON object");
        return std::nullopt;
    }
    return value;
}

}  // namespace

// Text counts in any letter case, so "TRUE" is true; "1", the number 1 and null are all false.
bool MgrCfg::switchValue(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    return value.is_string() && asciiLower(value.get_ref<const std::string&>()) == "true";
}

void MgrCfg::load() {
    std::vector<std::string> readProblems;
    const auto file = readCfgex(readProblems);
    build(file, platform::hasCurrent() ? platform::current().device().targetStore : "");
    // build clears problems_, so the reading problems wait in a list of their own and are put in
    // front afterwards.
    problems_.insert(problems_.begin(), readProblems.begin(), readProblems.end());
    printRecord();
    for (const auto& problem : problems_) log.error(problem);
}

// Starts from an empty record each time, so nothing from an earlier build or set survives. An
// empty store name or "none" selects the "google" values.
void MgrCfg::build(const std::optional<Json>& file, std::string_view targetStore) {
    problems_.clear();
    values_.fill(Json());
    extra_ = Json::object();
    cfgex_ = (file && file->is_object()) ? *file : Json::object();
    targetappstore_ = (targetStore.empty() || targetStore == "none") ? "google" : std::string(targetStore);

    // Marks the known keys that the file supplied; the second loop fills in the others.
    std::bitset<CONFIG_KEYS.size()> given;
    for (const auto& [key, record] : cfgex_.items()) {
        const auto known = findConfigKey(key);
        if (!record.is_object()) {
            problems_.push_back("mgr_cfg.load record " + key + " is not an object");
            continue;
        }
        Json value;
        const auto field = record.find(targetappstore_);
        if (field == record.end() || field->is_null()) {
            problems_.push_back("mgr_cfg.load record " + key + " has no value for store " + targetappstore_);
        } else {
            value = *field;
        }
        // An empty store value falls back to the record's default without a problem being noted.
        // For store google, {"type":"bool","google":"","default":"TRUE"} takes "TRUE" here, and
        // switchValue then makes it true.
        if (value.is_null() || isEmptyText(value)) value = record.value("default", Json(""));
        const auto type = record.find("type");
        const bool isSwitch = type != record.end() && type->is_string() &&
                              asciiLower(type->get_ref<const std::string&>()) == "bool";
        // The record's own type decides whether the value is turned into a boolean; a disagreement
        // with CONFIG_KEYS is reported and the value is still stored.
        if (known && (CONFIG_KEYS[*known].kind == ConfigKind::Switch) != isSwitch) {
            problems_.push_back("mgr_cfg.load record " + key + " has the wrong type for this key");
        }
        if (isSwitch) value = switchValue(value);
        storeValue(key, std::move(value));
        if (known) given.set(*known);
    }

    for (std::size_t i = 0; i < CONFIG_KEYS.size(); ++i) {
        if (given.test(i)) continue;
        const auto& spec = CONFIG_KEYS[i];
        // Without a file its one reading problem is enough, so the keys are not reported singly. A
        // key whose record was not an object has been reported above and just takes its fallback.
        if (file && !cfgex_.contains(spec.name)) {
            problems_.push_back("mgr_cfg.load key " + std::string(spec.name) +
                                " is missing; using its built-in default");
        }
        Json value(spec.fallback);
        if (spec.kind == ConfigKind::Switch) value = switchValue(value);
        storeValue(spec.name, std::move(value));
    }
}

void MgrCfg::storeValue(std::string_view key, Json value) {
    if (const auto known = findConfigKey(key)) {
        values_[*known] = std::move(value);
    } else {
        extra_[std::string(key)] = std::move(value);
    }
}

// Goes straight to stdout as one block, known keys first in table order, with the secret ones
// masked.
void MgrCfg::printRecord() const {
    std::string lines;
    const auto add = [&lines](std::string_view key, const Json& value) {
        lines += "M.key\t" + std::string(key) + "\t" + jsonPlainText(value) + "\n";
    };
    for (std::size_t i = 0; i < CONFIG_KEYS.size(); ++i) {
        add(CONFIG_KEYS[i].name, CONFIG_KEYS[i].kind == ConfigKind::Secret ? Json("(hidden)") : values_[i]);
    }
    for (const auto& [key, value] : extra_.items()) add(key, value);
    std::fputs(lines.c_str(), stdout);
}

std::string MgrCfg::text(ConfigKey key) const { return jsonPlainText(values_[key.index()]); }

std::optional<double> MgrCfg::number(ConfigKey key) const { return storedNumber(values_[key.index()]); }

// Switch keys are converted as in build, so setting one to the text "true" stores a boolean.
void MgrCfg::set(ConfigKey key, Json value) {
    if (key.spec().kind == ConfigKind::Switch) value = switchValue(value);
    values_[key.index()] = std::move(value);
}

// The pointer leads to the stored value itself, so a later set shows through it. One into extra_
// must not be kept across build or reset, which replace that object.
const Json* MgrCfg::lookup(std::string_view name) const {
    if (const auto known = findConfigKey(name)) return &values_[*known];
    const auto it = extra_.find(name);
    return it == extra_.end() ? nullptr : &*it;
}

// Known keys become null here, not their fallbacks; those return with the next build.
void MgrCfg::reset() {
    values_.fill(Json());
    extra_ = Json::object();
    cfgex_ = Json::object();
    targetappstore_.clear();
    problems_.clear();
}

}  // namespace sluice
