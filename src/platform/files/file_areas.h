#pragma once
// The file areas of the platform: read-only resources, writable documents and caches, and
// temporary files. Paths are plain filesystem paths; nothing here knows game file names.

#include <filesystem>
#include <optional>
#include <string>

namespace sluice::platform {

enum class FileArea { Resource, Documents, Caches, Temporary };

struct FileAreaPaths {
    std::filesystem::path resource;   // the folder that holds res/ (so "res/x" resolves inside it)
    std::filesystem::path documents;
    std::filesystem::path caches;
    std::filesystem::path temporary;
};

class FileAreas {
public:
    // Resolves the areas for this run. resFolder: --res, the resource folder itself (any name);
    // without it res/ is looked for in the installed share folder (../share/sluice beside the
    // binary's folder), beside the binary (a build tree), then in the working folder.
    // homeOverride: --home, else $SLUICE_HOME; when set, documents and caches live below it.
    // The temporary area is the folder tmp below the caches, for this user alone. Creates the
    // writable folders when missing.
    static FileAreaPaths resolve(const std::optional<std::filesystem::path>& resFolder,
                                 const std::optional<std::filesystem::path>& homeOverride);

    // resFolder: when not empty (--res), the folder that resource names starting with "res/"
    // resolve in, whatever its own name is.
    explicit FileAreas(FileAreaPaths paths, const std::filesystem::path& resFolder = {});

    // Full path of a file in an area; name is relative ("res/dat/x.jsn", "settings.jsn").
    std::filesystem::path pathFor(FileArea area, const std::string& name) const;
    const std::filesystem::path& root(FileArea area) const;
    const FileAreaPaths& paths() const { return paths_; }

    // Whole file as bytes; nothing when it cannot be opened.
    static std::optional<std::string> readFile(const std::filesystem::path& path);
    // Creates or truncates the file and writes the bytes; false when that fails (a full disk
    // included: the bytes are flushed before the answer).
    static bool writeFile(const std::filesystem::path& path, const std::string& bytes);
    // The same, adding the bytes at the end of the file (created when missing).
    static bool appendFile(const std::filesystem::path& path, const std::string& bytes);

private:
    FileAreaPaths paths_;
    std::filesystem::path resFolder_;
};

}  // namespace sluice::platform
