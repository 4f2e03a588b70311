#pragma once
// A throw-away platform for the core services: resource, documents and caches folders in a
// fresh temporary folder, and every shared service reset before and after each test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/config/mgr_cfg.h"
#include "common/data/mgr_res.h"
#include "common/lang/mgr_lang.h"
#include "common/log/log.h"
#include "common/settings/mgr_settings.h"
#include "common/toolkit/sptools.h"
#include "platform/app/platform.h"
#include "platform/files/file_areas.h"

namespace sluice::testing {

namespace fs = std::filesystem;

inline void resetCoreServices() {
    cfg.reset();
    log.reset();
    mgr_settings.reset();
    mgr_lang.reset();
    mgr_res.reset();
}

class CoreEnv : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sluice-core-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "res");
        fs::create_directories(root_ / "documents");
        fs::create_directories(root_ / "caches");
        resetCoreServices();
        makePlatform(platform::DeviceProfile{});
    }

    void TearDown() override {
        platform_.reset();
        resetCoreServices();
        std::error_code ec;
        fs::permissions(root_ / "documents", fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }

    // Replaces the platform, e.g. to run as another device.
    void makePlatform(const platform::DeviceProfile& device) {
        platform_.reset();
        platform::FileAreaPaths paths{root_, root_ / "documents", root_ / "caches", root_ / "tmp"};
        platform_ = std::make_unique<platform::Platform>(platform::FileAreas(paths), device, true);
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

    void writeRes(const std::string& name, const std::string& bytes) const { write(resPath(name), bytes); }
    void writeDoc(const std::string& name, const std::string& bytes) const { write(docPath(name), bytes); }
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
};

}  // namespace sluice::testing
