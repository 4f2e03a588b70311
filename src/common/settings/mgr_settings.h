#pragma once
// The player's persistent values (switches, progress, remembered pages). Values set by the game
// live in settings.jsn in the documents area, which is rewritten durably after every change;
// keys never set fall back to the shipped defaults in res/dat/defsettings.jsn. Several copies of
// the game may share the file: each save merges what the others saved (see Merge).

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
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
    // Under a lock on the documents folder, merges what settings.jsn holds now into the stored
    // values and writes them to it (through a link to the linked file): plain in debug mode,
    // scrambled when the switch settings_compressed is on. False (with an error entry) when the
    // file cannot be written; the old file then stays as it was.
    bool save();

    const Json& settings() const { return settings_; }
    const Json& defaults() const { return defsettings_; }
    // Where settings.jsn lives; nothing without a platform.
    std::optional<std::filesystem::path> settingsPath() const;

    // Forgets every value, the merge rule too.
    void reset();

    // How a key's value in this process (mine) and the value another copy of the game saved in
    // the file since this process last read or wrote it (theirs) combine at a save; nullptr
    // where one has no value. A value is kept as the key's; nothing leaves the key to the usual
    // rule: a key this process changed since its last save keeps its own value (or stays
    // removed), any other takes the file's. Keys no other copy saved keep this process's value.
    using Merge = std::function<std::optional<Json>(std::string_view key, const Json* mine, const Json* theirs)>;
    void setMerge(Merge merge) { merge_ = std::move(merge); }

private:
    // Takes in what settings.jsn holds now (another copy may have saved since this one read it);
    // a file that does not decode is kept aside as on loading.
    void mergeSaved(const std::filesystem::path& file);

    Json settings_ = Json::object();
    Json defsettings_ = Json::object();
    Json onDisk_ = Json::object();                // the file's values as last read or written
    std::set<std::string, std::less<>> changed_;  // keys set since the last load or save
    Merge merge_;
};

inline MgrSettings mgr_settings;

}  // namespace sluice
