#pragma once
// A throw-away platform for the tests of the game's services: documents, caches and temporary
// files in a fresh scratch folder; resources from the test's own res/ there, or the build's
// res/ as shipped, or the build's test resource folder (res/ with the test fixtures); and every
// process-wide service reset before and after each test.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/config/mgr_cfg.h"
#include "common/data/mgr_res.h"
#include "common/lang/mgr_lang.h"
#include "common/log/log.h"
#include "common/settings/mgr_settings.h"
#include "common/toolkit/sptools.h"
#include "game/app/startup.h"
#include "platform/app/platform.h"
#include "platform/files/file_areas.h"
#include "support/scratch_folder.h"

namespace sluice::testing {

namespace fs = std::filesystem;

// Where a test's resources come from.
enum class Resources {
    Scratch,   // res/ in the scratch folder, written by the test (writeRes)
    Shipped,   // the build's res/, as players get it
    Fixtures,  // the build's test-res/: res/ with the test fixtures laid over it
};

// The language codes of the shipped string tables (lang/lang_C.jsn), in order.
inline std::vector<std::string> shippedLanguages() {
    std::vector<std::string> codes;
    for (const auto& entry : fs::directory_iterator(fs::path(SLUICE_BUILD_RES) / "lang")) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("lang_") && name.ends_with(".jsn")) codes.push_back(name.substr(5, name.size() - 9));
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

class CoreEnv : public ::testing::Test {
protected:
    void SetUp() override {
        game::resetServicesForTests();
        root_ = scratch_.path();
        ASSERT_FALSE(root_.empty());
        for (const char* area : {"res", "documents", "caches"}) fs::create_directories(root_ / area);
        makePlatform(platform::DeviceProfile{});
    }

    // Environments that own a runtime call this first and let their runtime go afterwards.
    void TearDown() override {
        game::resetServicesForTests();
        platform_.reset();
    }

    // Replaces the platform, e.g. to run as another device; the services keep their state.
    void makePlatform(const platform::DeviceProfile& device) {
        platform_.reset();
        platform::FileAreaPaths paths{root_, root_ / "documents", root_ / "caches", root_ / "tmp"};
        platform_ = std::make_unique<platform::Platform>(platform::FileAreas(paths, resourceFolder()), device, true);
    }
    // Takes the resources from elsewhere (a new platform for the same device kind).
    void useResources(Resources resources, const platform::DeviceProfile& device = {}) {
        resources_ = resources;
        makePlatform(device);
    }
    // A new process over the same folders: every service back to its start, a new platform.
    void startNewProcess(const platform::DeviceProfile& device = {}) {
        game::resetServicesForTests();
        makePlatform(device);
    }

    struct ConfigChange {
        ConfigKey key;
        Json value;
    };
    // The configuration of CONFIG_KEYS' defaults, with the given values changed.
    static void useDefaultConfig(std::initializer_list<ConfigChange> changes = {}) {
        cfg.build(std::nullopt, "google");
        for (const auto& change : changes) cfg.set(change.key, change.value);
    }
    // No console output, error entries to the error log, debug entries nowhere.
    static void quietConfig() {
        useDefaultConfig({{"errorprint", false}, {"errorlog", true}, {"debug", false}});
    }

    fs::path resPath(const std::string& name) const { return root_ / "res" / name; }
    fs::path docPath(const std::string& name) const { return root_ / "documents" / name; }

    // Writes into the test's own res/ (never into the build's).
    void writeRes(const std::string& name, const std::string& bytes) const {
        ASSERT_EQ(resources_, Resources::Scratch) << "the build's resources are not written by tests: " << name;
        write(resPath(name), bytes);
    }
    void writeDoc(const std::string& name, const std::string& bytes) const { write(docPath(name), bytes); }
    // Copies a file of the build's res/ into the test's own res/.
    void copyShipped(const std::string& name) const {
        const auto bytes = platform::FileAreas::readFile(fs::path(SLUICE_BUILD_RES) / name);
        ASSERT_TRUE(bytes) << "not shipped: " << name;
        writeRes(name, *bytes);
    }
    std::string readDoc(const std::string& name) const {
        return platform::FileAreas::readFile(docPath(name)).value_or("");
    }
    // The error log's content ("" when there is none).
    std::string errorLog() const { return readDoc("error.log"); }
    std::string debugLog() const { return readDoc("debug.log"); }

    static void write(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(platform::FileAreas::writeFile(path, bytes)) << path;
    }

    static std::size_t countOf(const std::string& text, const std::string& needle) {
        std::size_t n = 0;
        for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
        return n;
    }

    fs::path root_;
    std::unique_ptr<platform::Platform> platform_;

private:
    fs::path resourceFolder() const {
        switch (resources_) {
            case Resources::Shipped: return SLUICE_BUILD_RES;
            case Resources::Fixtures: return SLUICE_TEST_RES;
            case Resources::Scratch: break;
        }
        return root_ / "res";
    }

    ScratchFolder scratch_{"core"};
    Resources resources_ = Resources::Scratch;
};

}  // namespace sluice::testing
