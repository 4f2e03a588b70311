#include "common/settings/mgr_settings.h"

#include <ctime>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "base/data_file.h"
#include "base/durable_write.h"
#include "base/folder_lock.h"
#include "common/config/mgr_cfg.h"
#include "common/data/mgr_res.h"
#include "common/log/log.h"
#include "common/settings/settings_limits.h"
#include "common/toolkit/safe_call.h"
#include "platform/app/platform.h"
#include "platform/files/file_areas.h"

namespace sluice {
namespace {

constexpr JsonLimits SETTINGS_LIMITS{SETTINGS_MAX_VALUES, SETTINGS_MAX_TEXT_BYTES};

// A free name beside the bad file: settings.jsn.bad-<unix time>, with -2, -3 ... on a clash.
std::filesystem::path quarantineName(const std::filesystem::path& file) {
    const std::string base = file.string() + ".bad-" + std::to_string(std::time(nullptr));
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

// Moves an undecodable settings file out of the way, so a save cannot overwrite progress that a
// person might still recover by hand. The error entry starts with operation and ends with what
// happens next.
void quarantine(const std::filesystem::path& file, std::string_view reason, std::string_view operation,
                std::string_view next) {
    const auto kept = quarantineName(file);
    const std::string what = std::string(operation) + " " + file.string() + " " + std::string(reason);
    std::error_code ec;
    std::filesystem::rename(file, kept, ec);
    if (ec) {
        log.error(what + "; it could not be moved aside (" + ec.message() + "), " + std::string(next));
        return;
    }
    log.error(what + "; kept as " + kept.string() + ", " + std::string(next));
}

// What settings.jsn holds: its object, or why it has none.
struct StoredSettings {
    enum class State { Missing, Unreadable, Unusable, Read } state = State::Missing;
    Json values = Json::object();
    std::string problem;
};

StoredSettings readStored(const std::filesystem::path& file) {
    using State = StoredSettings::State;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    // A file beyond the limit is not even read.
    if (std::filesystem::file_size(file, ec) > SETTINGS_MAX_BYTES && !ec) {
        return {State::Unusable, Json::object(), "is larger than " + std::to_string(SETTINGS_MAX_BYTES) + " bytes"};
    }
    auto bytes = std::filesystem::is_regular_file(file, ec) ? platform::FileAreas::readFile(file) : std::nullopt;
    if (!bytes) return {State::Unreadable, Json::object(), "cannot be read"};
    std::string fault;
    const auto keepFault = [&fault](std::string_view name, std::string_view message) {
        fault = message;
        failureLogSink()(name, message);
    };
    auto value = decodeJsonText(unwrapDataFile(std::move(*bytes)), keepFault, SETTINGS_LIMITS);
    if (!value) return {State::Unusable, Json::object(), "does not decode (" + fault + ")"};
    if (!value->is_object()) return {State::Unusable, Json::object(), "does not hold a JSON object"};
    return {State::Read, std::move(*value), {}};
}

// The members of an object by key: the ordered object finds a key by walking its members, and
// a merge looks up every key of three objects.
using MemberIndex = std::unordered_map<std::string_view, const Json*>;

MemberIndex indexOf(const Json& object) {
    MemberIndex index;
    index.reserve(object.size());
    for (const auto& [key, value] : object.get_ref<const Json::object_t&>()) index.emplace(key, &value);
    return index;
}

const Json* memberOf(const MemberIndex& index, const std::string& key) {
    const auto it = index.find(key);
    return it == index.end() ? nullptr : it->second;
}

}  // namespace

std::optional<std::filesystem::path> MgrSettings::settingsPath() const {
    if (!platform::hasCurrent()) return std::nullopt;
    return platform::current().files().pathFor(platform::FileArea::Documents, std::string(FILE_NAME));
}

void MgrSettings::load() {
    settings_ = Json::object();
    changed_.clear();
    onDisk_ = Json::object();
    if (const auto path = settingsPath()) {
        StoredSettings stored = readStored(*path);
        if (stored.state == StoredSettings::State::Read) {
            settings_ = std::move(stored.values);
        } else if (stored.state != StoredSettings::State::Missing) {
            quarantine(*path, stored.problem, "mgr_settings.load", "starting with empty settings");
        }
    }
    onDisk_ = settings_;

    auto defaults = mgr_res.readObjfromFile(DEFAULTS_NAME);
    if (defaults && defaults->is_object()) {
        defsettings_ = std::move(*defaults);
    } else {
        log.error("mgr_settings.load no res/dat/defsettings.jsn is nil");
        defsettings_ = Json::object();
    }
}

std::optional<Json> MgrSettings::get(std::string_view key) const {
    if (const auto it = settings_.find(key); it != settings_.end()) return *it;
    return getDefault(key);
}

std::optional<Json> MgrSettings::getDefault(std::string_view key) const {
    if (const auto it = defsettings_.find(key); it != defsettings_.end()) return *it;
    return std::nullopt;
}

void MgrSettings::set(std::string_view key, std::optional<Json> value) {
    if (!value || value->is_null()) {
        if (const auto it = settings_.find(key); it != settings_.end()) settings_.erase(it);
    } else {
        settings_[std::string(key)] = std::move(*value);
    }
    changed_.insert(std::string(key));
    save();
}

void MgrSettings::mergeSaved(const std::filesystem::path& file) {
    using State = StoredSettings::State;
    StoredSettings stored = readStored(file);
    // Nothing to take in: no file (this copy writes what it has), or one it cannot read, which
    // the durable write replaces as it always did. One that does not decode is kept aside.
    if (stored.state == State::Unusable) quarantine(file, stored.problem, "mgr_settings.save", "saving the settings in memory");
    if (stored.state != State::Read) return;
    const Json& theirs = stored.values;
    const MemberIndex mineByKey = indexOf(settings_), theirsByKey = indexOf(theirs), knownByKey = indexOf(onDisk_);
    Json merged = Json::object();
    const auto decide = [&](const std::string& key) {
        const Json* mine = memberOf(mineByKey, key);
        const Json* saved = memberOf(theirsByKey, key);
        const Json* known = memberOf(knownByKey, key);
        const bool savedSince = saved && known ? *saved != *known : saved != known;
        std::optional<Json> value;
        if (!savedSince) {
            if (mine) value = *mine;
        } else {
            if (merge_) value = merge_(key, mine, saved);
            if (!value) {
                const Json* kept = changed_.contains(key) ? mine : saved;
                if (kept) value = *kept;
            }
        }
        // Each key comes up once: no need to look for it among the merged ones.
        if (value) appendNewMember(merged, key, std::move(*value));
    };
    for (const auto& [key, v] : settings_.items()) decide(key);
    for (const auto& [key, v] : theirs.items()) {
        if (!mineByKey.contains(key)) decide(key);
    }
    settings_ = std::move(merged);
    onDisk_ = theirs;
}

bool MgrSettings::save() {
    const auto path = settingsPath();
    if (!path) return false;
    // Copies of the game on one documents folder take turns, and each save first takes in what
    // the others saved since, so no copy overwrites another's progress.
    const FolderLock lock(path->parent_path());
    mergeSaved(*path);
    std::string text = settings_.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (!cfg.flag("debug") && cfg.flag("settings_compressed")) text = wrapDataFile(text);
    // A player may keep settings.jsn in another folder through a link: the link stays.
    if (writeFileDurably(*path, text, FollowLinks::Yes)) {
        changed_.clear();
        onDisk_ = settings_;
        return true;
    }
    log.error("mgr_settings.save cannot write " + path->string() + "; the change is kept in memory only");
    return false;
}

void MgrSettings::reset() {
    settings_ = Json::object();
    defsettings_ = Json::object();
    changed_.clear();
    onDisk_ = Json::object();
    merge_ = nullptr;
}

}  // namespace sluice
