/*
 * Turns resource names into paths below res/ in the resource area and reads the files found there,
 * either as raw bytes or as decoded JSON.
 */
#include "base/data_file.h"
#include "common/data/mgr_res.h"
#include "common/toolkit/safe_call.h"
#include "platform/app/platform.h"

namespace sluice {

std::string MgrRes::getFileName(std::string_view name) const {
    std::string path = "res/";
    path += name;
    return path;
}

ResourceLocation MgrRes::getFileNameArray(std::string_view name) const {
    return ResourceLocation{getFileName(name), platform::FileArea::Resource};
}

std::filesystem::path MgrRes::pathOf(std::string_view name) const {
    return platform::current().files().pathFor(platform::FileArea::Resource, getFileName(name));
}

std::optional<std::string> MgrRes::getResString(std::string_view name) const {
    // pathOf needs a current platform, so this check has to come first; without one the caller
    // gets the same empty result as for an unreadable file.
    if (!platform::hasCurrent()) return std::nullopt;
    return platform::FileAreas::readFile(pathOf(name));
}

std::optional<Json> MgrRes::readObjfromFile(std::string_view name) const {
    if (!platform::hasCurrent()) return std::nullopt;
    return readDataFile(pathOf(name), failureLogSink());
}

}  // namespace sluice
