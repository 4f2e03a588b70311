#include "platform/files/file_areas.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "base/file_bytes.h"
#include "platform/core/sdl_handles.h"

namespace fs = std::filesystem;

namespace sluice::platform {
namespace {

fs::path executableFolder() {
    const SdlTextPtr base(SDL_GetBasePath());
    if (!base) return fs::current_path();
    return fs::path(base.get());
}

// The folder that holds res/: the installed share folder, next to the binary (a build tree), or
// the working folder.
fs::path findResourceRoot() {
    const fs::path exe = executableFolder();
    const fs::path candidates[] = {exe / ".." / "share" / "sluice", exe, fs::current_path()};
    std::error_code ec;
    for (const auto& c : candidates) {
        if (fs::is_directory(c / "res", ec)) return fs::weakly_canonical(c, ec);
    }
    return exe;
}

// Absolute, without "." or ".." parts or a trailing separator.
fs::path normalFolder(const fs::path& folder) {
    fs::path p = fs::absolute(folder).lexically_normal();
    if (p.filename().empty()) p = p.parent_path();
    return p;
}

fs::path envPath(const char* name) {
    const char* value = std::getenv(name);
    return (value && *value) ? fs::path(value) : fs::path();
}

fs::path userFolder(const char* xdgVar, const char* fallbackBelowHome) {
    fs::path base = envPath(xdgVar);
    if (base.empty()) {
        fs::path home = envPath("HOME");
        base = home.empty() ? fs::temp_directory_path() : home / fallbackBelowHome;
    }
    return base / "sluice";
}

}  // namespace

FileAreaPaths FileAreas::resolve(const std::optional<fs::path>& resFolder,
                                 const std::optional<fs::path>& homeOverride) {
    FileAreaPaths p;
    if (resFolder && !resFolder->empty()) {
        // --res names res/ itself; the resource area is the folder that holds it.
        p.resource = normalFolder(*resFolder).parent_path();
    } else {
        p.resource = findResourceRoot();
    }

    fs::path home = homeOverride ? *homeOverride : envPath("SLUICE_HOME");
    if (!home.empty()) {
        p.documents = home / "documents";
        p.caches = home / "caches";
    } else {
        p.documents = userFolder("XDG_DATA_HOME", ".local/share");
        p.caches = userFolder("XDG_CACHE_HOME", ".cache");
    }
    // The game's own, not the system's shared folder, where anyone may put a link under a name
    // the game is about to write.
    p.temporary = p.caches / "tmp";

    std::error_code ec;
    fs::create_directories(p.documents, ec);
    fs::create_directories(p.caches, ec);
    fs::create_directories(p.temporary, ec);
    fs::permissions(p.temporary, fs::perms::owner_all, fs::perm_options::replace, ec);
    return p;
}

FileAreas::FileAreas(FileAreaPaths paths, const fs::path& resFolder)
    : paths_(std::move(paths)), resFolder_(resFolder.empty() ? fs::path() : normalFolder(resFolder)) {}

const fs::path& FileAreas::root(FileArea area) const {
    switch (area) {
        case FileArea::Resource: return paths_.resource;
        case FileArea::Documents: return paths_.documents;
        case FileArea::Caches: return paths_.caches;
        case FileArea::Temporary: break;
    }
    return paths_.temporary;
}

fs::path FileAreas::pathFor(FileArea area, const std::string& name) const {
    // A resource folder given by name need not be called res.
    if (area == FileArea::Resource && !resFolder_.empty() && name.rfind("res/", 0) == 0) {
        return resFolder_ / name.substr(4);
    }
    return root(area) / name;
}

std::optional<std::string> FileAreas::readFile(const fs::path& path) { return readFileBytes(path); }

namespace {

bool writeBytes(const fs::path& path, const std::string& bytes, std::ios::openmode mode) {
    std::ofstream out(path, std::ios::binary | mode);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

bool FileAreas::writeFile(const fs::path& path, const std::string& bytes) { return writeBytes(path, bytes, std::ios::trunc); }

bool FileAreas::appendFile(const fs::path& path, const std::string& bytes) { return writeBytes(path, bytes, std::ios::app); }

}  // namespace sluice::platform
