#pragma once
// The build configuration: one value per key of res/dat/cfgex.jsn, chosen for the app store the
// build targets. Loaded once at start-up, before the log; readers look values up when they need
// them, because a few switches (debug, debuglog) may be changed at run time.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "common/config/config_keys.h"

namespace sluice {

class MgrCfg {
public:
    // Reads res/dat/cfgex.jsn from the resource area (plain or scrambled) and builds the record
    // for the platform's target store ("none" means "google"). A missing or undecodable file, or
    // keys missing from it, fall back to CONFIG_KEYS; each problem becomes an error entry.
    void load();
    // Builds the record from an already decoded cfgex value (nothing: the file was unusable),
    // without printing it or reporting problems.
    void build(const std::optional<Json>& cfgex, std::string_view targetStore);

    // A switch: true only for a value that is boolean true.
    bool flag(ConfigKey key) const {
        const Json& v = values_[key.index()];
        return v.is_boolean() && v.get<bool>();
    }
    // The value as text: texts as they are, numbers and booleans in their JSON form, else "".
    std::string text(ConfigKey key) const;
    // A number, or a text that reads as one; nothing otherwise.
    std::optional<double> number(ConfigKey key) const;
    const Json& value(ConfigKey key) const { return values_[key.index()]; }
    // Changes a value for the rest of the run; a switch takes the switch reading of value.
    void set(ConfigKey key, Json value);

    // Any key by a name known only at run time, including keys of cfgex.jsn outside
    // CONFIG_KEYS; null when the key does not exist.
    const Json* lookup(std::string_view name) const;

    // The decoded cfgex.jsn (an empty object when it was unusable) and the store used.
    const Json& cfgex() const { return cfgex_; }
    const std::string& targetappstore() const { return targetappstore_; }
    // What went wrong in the last load, one line per problem.
    const std::vector<std::string>& problems() const { return problems_; }

    // Back to the state before load: every value null.
    void reset();

    // The switch reading of a configuration value: boolean true, or the text "true" in any case.
    static bool switchValue(const Json& value);

private:
    void storeValue(std::string_view key, Json value);
    // One console line per key: "M.key", the key and its value, separated by tabs.
    void printRecord() const;

    std::array<Json, CONFIG_KEYS.size()> values_{};
    Json extra_ = Json::object();  // keys of cfgex.jsn that the code does not know
    Json cfgex_ = Json::object();
    std::string targetappstore_;
    std::vector<std::string> problems_;
};

inline MgrCfg cfg;

}  // namespace sluice
