#pragma once
// The world one fuzzer process runs in: a scratch folder with res/, documents/, caches/ and
// tmp/ (removed when the process ends), a headless platform on it, and the default
// configuration with console output off. Resources of the build's test resource folder (its
// res/ with the test fixtures) are linked into the scratch res/ on demand, so readers find
// pictures and defaults beside the fuzzed file while nothing is ever written into the build's
// own folders.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sluice::platform {
class Platform;
class Texture;
class Renderer;
class Runtime;
}  // namespace sluice::platform

namespace sluice::fuzz {

namespace fs = std::filesystem;

class FuzzHome {
public:
    // The process's home, made on first use.
    static FuzzHome& instance();
    ~FuzzHome();
    FuzzHome(const FuzzHome&) = delete;
    FuzzHome& operator=(const FuzzHome&) = delete;

    const fs::path& root() const { return root_; }
    fs::path res(std::string_view name) const { return root_ / "res" / name; }
    fs::path documents(std::string_view name) const { return root_ / "documents" / name; }
    fs::path caches(std::string_view name) const { return root_ / "caches" / name; }

    // Links <entry> of the build's test resource folder (files or folders) into the scratch res/.
    void linkTestResources(std::initializer_list<std::string_view> entries) const;
    // Loads every PNG picture below res/<folder> and keeps it for the run, so the readers'
    // own loads are served from the texture cache instead of decoding files for each input.
    // Aborts when a folder holds none: the build's pictures are missing.
    void keepPictures(std::initializer_list<std::string_view> folders);
    // Writes bytes to path, making its folder first.
    static void write(const fs::path& path, std::string_view bytes);
    // Empties documents/ and caches/ (settings, logs, moved-aside files, cached icons) between
    // inputs, so that no input depends on what an earlier one left.
    void clearWritableAreas() const;

    platform::Platform& platform() { return *platform_; }
    // A 640 by 960 headless runtime, made on first use.
    platform::Runtime& runtime();
    // Draws the stage into a small offscreen picture, so drawing code sees the fuzzed tree.
    void render();

private:
    FuzzHome();

    fs::path root_;
    std::unique_ptr<platform::Platform> platform_;
    std::unique_ptr<platform::Runtime> runtime_;
    std::unique_ptr<platform::Renderer> renderer_;
    std::vector<std::shared_ptr<platform::Texture>> keptPictures_;
};

// The fuzzer's bytes as a text.
inline std::string_view bytesOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace sluice::fuzz
