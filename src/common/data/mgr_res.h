#pragma once
// The resource manager: resource names ("images/x.png", "dat/levels/12.jsn") are paths below
// res/ in the platform's resource area. This file holds the naming rule and the reading of data
// files; pictures, sprites and audio handles are built elsewhere on the same class.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/toolkit/json.h"
#include "platform/files/file_areas.h"

namespace sluice {

// Where a resource lies, in the form the platform takes: a name inside an area.
struct ResourceLocation {
    std::string fn;          // "res/" + resource name
    platform::FileArea dir;  // always the resource area
};

class MgrRes {
public:
    // "res/" + name.
    std::string getFileName(std::string_view name) const;
    // getFileName(name) together with the resource area.
    ResourceLocation getFileNameArray(std::string_view name) const;
    // The full filesystem path of the resource (needs a current platform).
    std::filesystem::path pathOf(std::string_view name) const;
    // The whole file as bytes; nothing when it cannot be opened (no log entry).
    std::optional<std::string> getResString(std::string_view name) const;
    // The decoded JSON value of a data file, plain or scrambled; nothing when the file cannot be
    // read (no log entry) or does not decode (the two safe_call error entries).
    std::optional<Json> readObjfromFile(std::string_view name) const;

    // Parsed layout documents by resource name, kept for the whole run by the layout loader.
    std::unordered_map<std::string, Json> tuistoredResource;

    // Forgets every cache hung on the manager.
    void reset() { tuistoredResource.clear(); }
};

inline MgrRes mgr_res;

}  // namespace sluice
