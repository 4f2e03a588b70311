/*
 * Builds the scratch folder, headless platform and configuration that one fuzzer process reuses
 * for its inputs, and takes them down at exit. keepPictures searches the scratch res/, so
 * linkTestResources has to fill it first. The runtime and the renderer are made on first use, and
 * render draws whatever that shared runtime holds. clearWritableAreas empties folders on disk
 * only: the runtime, renderer and kept pictures carry over from input to input.
 */
#include "support/fuzz_home.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "common/config/mgr_cfg.h"
#include "platform/app/platform.h"
#include "platform/device/device_profile.h"
#include "platform/files/file_areas.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/runtime/runtime.h"

namespace sluice::fuzz {

FuzzHome& FuzzHome::instance() {
    static FuzzHome home;
    return home;
}

FuzzHome::FuzzHome() {
    // Memory-backed where the machine has it: the settings store syncs every save to disk,
    // which on a real disk costs more than the rest of an input.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                              ? fs::path("/dev/shm")
                              : fs::temp_directory_path();
    std::string pattern = (base / "sluice-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X's in the string itself, so pattern names the new folder
    // afterwards.
    if (!::mkdtemp(pattern.data())) {
        std::perror("sluice fuzz: no scratch folder");
        std::abort();
    }
    root_ = pattern;
    for (const char* area : {"res", "documents", "caches", "tmp"}) fs::create_directories(root_ / area);
    platform::FileAreaPaths paths{root_, root_ / "documents", root_ / "caches", root_ / "tmp"};
    platform_ = std::make_unique<platform::Platform>(platform::FileAreas(paths), platform::DeviceProfile{}, true);
    // Errors still go to the error log (cleared between inputs), so entry formatting is fuzzed
    // too; nothing reaches the console.
    cfg.build(std::nullopt, "google");
    cfg.set("errorprint", false);
    cfg.set("errorlog", true);
}

FuzzHome::~FuzzHome() {
    // What was built on the platform goes before it, and the folder goes last, when none of these
    // objects is left to use it.
    keptPictures_.clear();
    renderer_.reset();
    runtime_.reset();
    platform_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void FuzzHome::linkTestResources(std::initializer_list<std::string_view> entries) const {
    for (const std::string_view entry : entries) {
        const fs::path target = fs::path(SLUICE_TEST_RES) / entry;
        const fs::path link = res(entry);
        std::error_code ec;
        // symlink_status looks at the link itself, so a repeated entry is skipped even when its
        // target is gone.
        if (fs::exists(fs::symlink_status(link, ec))) continue;
        // An entry such as "a/b.png" needs the folder a in the scratch res/ before the link can be
        // made.
        fs::create_directories(link.parent_path());
        fs::create_symlink(target, link, ec);
        if (ec) {
            std::fprintf(stderr, "sluice fuzz: cannot link %s: %s\n", target.c_str(), ec.message().c_str());
            std::abort();
        }
    }
}

void FuzzHome::keepPictures(std::initializer_list<std::string_view> folders) {
    for (const std::string_view folder : folders) {
        std::error_code ec;
        size_t kept = 0;
        // A missing folder sets ec and gives an empty walk, which the count below catches. The
        // start may itself be a link, but linked folders deeper down are not entered.
        for (const auto& entry : fs::recursive_directory_iterator(res(folder), ec)) {
            if (entry.path().extension() != ".png") continue;
            if (auto picture = platform::Texture::load(entry.path().string())) {
                keptPictures_.push_back(std::move(picture));
                ++kept;
            }
        }
        if (kept == 0) {
            std::fprintf(stderr, "sluice fuzz: no pictures in %s (is the build's test-res/ made?)\n", res(folder).c_str());
            std::abort();
        }
    }
}

void FuzzHome::write(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "sluice fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
}

void FuzzHome::clearWritableAreas() const {
    std::error_code ec;
    for (const char* area : {"documents", "caches"}) {
        // Only the contents go: both folders stay for the next input, and res/ and tmp/ are left
        // alone.
        for (const auto& entry : fs::directory_iterator(root_ / area, ec)) fs::remove_all(entry.path(), ec);
    }
}

platform::Runtime& FuzzHome::runtime() {
    if (!runtime_) runtime_ = std::make_unique<platform::Runtime>(platform::RuntimeOptions{640, 960});
    return *runtime_;
}

void FuzzHome::render() {
    // Without an offscreen renderer nothing is drawn, and the next call tries to make one again.
    if (!renderer_) renderer_ = platform::Renderer::createOffscreen(160, 240);
    if (renderer_) renderer_->render(runtime(), false);
}

}  // namespace sluice::fuzz
