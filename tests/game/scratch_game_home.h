#pragma once
// What the in-process game tests stand on: a platform over the build's resources whose documents
// and caches live in a scratch folder, and the configuration of the "google" store with error
// entries printed nowhere (written to error.log only when asked). All of it goes with the object.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/config/mgr_cfg.h"
#include "common/log/log.h"
#include "platform/app/platform.h"
#include "support/audio_test_support.h"

namespace sluice::game::testing {

class ScratchGameHome {
public:
    explicit ScratchGameHome(bool errorLog) {
        const std::filesystem::path home = folder_.path();
        const std::filesystem::path resRoot = std::filesystem::path(SLUICE_BUILD_RES).parent_path();
        platform::FileAreaPaths paths{resRoot, home / "documents", home / "caches", home};
        std::filesystem::create_directories(paths.documents);
        platform_ = std::make_unique<platform::Platform>(platform::FileAreas(paths), platform::DeviceProfile{}, true);
        cfg.build(std::nullopt, "google");
        cfg.set("errorprint", false);
        cfg.set("errorlog", errorLog);
    }
    ~ScratchGameHome() {
        platform_.reset();
        cfg.reset();
        log.reset();
    }
    ScratchGameHome(const ScratchGameHome&) = delete;
    ScratchGameHome& operator=(const ScratchGameHome&) = delete;

    platform::Platform& platform() { return *platform_; }
    std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

private:
    platform::testing::ScratchFolder folder_;
    std::unique_ptr<platform::Platform> platform_;
};

}  // namespace sluice::game::testing
