#pragma once
// The player's persistent values (switches, progress, remembered pages). Values set by the game
// live in settings.jsn in the documents area, which is rewritten durably after every change;
// keys never set fall back to the shipped defaults in res/dat/defsettings.jsn.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace sluice {

class MgrSettings {
public:
    static constexpr std::string_view FILE_NAME = "settings.jsn";
    static constexpr std::string_view DEFAULTS_NAME = "dat/defsettings.jsn";

    void init() { load(); }
    // Reads settings.jsn (plain or scrambled) and the defaults. A settings file that exists but
    // does not decode to an object is kept beside it as settings.jsn.bad-<unix time>, an error
    // entry names it, and the store starts empty.
    void load();
    // The stored value (a stored false counts), else the default, else nothing.
    std::optional<Json> get(std::string_view key) const;
    // Stores the value and saves at once; nothing (or a JSON null) removes the key, so get falls
    // back to the default.
    void set(std::string_view key, std::optional<Json> value);
    // The shipped default of key; nothing when it has none.
    std::optional<Json> getDefault(std::string_view key) const;
    // Writes the stored values to settings.jsn: plain in debug mode, scrambled when the switch
    // settings_compressed is on. False (with an error entry) when the file cannot be written;
    // the old file then stays as it was.
    bool save();

    const Json& settings() const { return settings_; }
    const Json& defaults() const { return defsettings_; }
    // Where settings.jsn lives; nothing without a platform.
    std::optional<std::filesystem::path> settingsPath() const;

    void reset();

private:
    Json settings_ = Json::object();
    Json defsettings_ = Json::object();
};

inline MgrSettings mgr_settings;

}  // namespace sluice
