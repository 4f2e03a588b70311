// The core services depend on one another in the order they are brought up at start-up: the
// configuration before the log, the log before everything that writes entries, the settings
// before the strings.
#include <gtest/gtest.h>

#include <string>

#include "core_test_env.h"

namespace sluice {
namespace {

using testing::CoreEnv;

class StartupOrder : public CoreEnv {};

TEST_F(StartupOrder, EachServiceSeesTheOnesBroughtUpBeforeIt) {
    Json cfgex = Json::object();
    for (const auto& spec : CONFIG_KEYS) {
        cfgex[std::string(spec.name)] = {{"type", spec.kind == ConfigKind::Switch ? "bool" : "string"},
                                         {"default", spec.fallback},
                                         {"google", ""}};
    }
    cfgex["debug"]["google"] = "true";
    cfgex["debuglog"]["google"] = "true";
    cfgex["errorprint"]["google"] = "false";
    writeRes("dat/cfgex.jsn", cfgex.dump());
    writeRes("dat/defsettings.jsn", R"({"lang":"de"})");
    writeRes("lang/lang_de.jsn", R"({"hello":"Hallo"})");
    writeDoc("debug.log", "previous run\r\n");

    // Before the configuration exists the log writes nothing at all.
    log.error("too early");
    EXPECT_EQ(errorLog(), "");

    ::testing::internal::CaptureStdout();
    cfg.load();           // 4: reads its file at once
    log.initInFileEnd();  // 5: consults the configuration: debug mode starts a new debug log
    log.debug("init begin");
    mgr_settings.init();  // 9: its defaults decide the language
    mgr_lang.init();      // 11
    log.debug("init finished");
    const std::string console = ::testing::internal::GetCapturedStdout();

    EXPECT_TRUE(cfg.problems().empty());
    EXPECT_EQ(debugLog().rfind("logstart:", 0), 0u);
    EXPECT_NE(debugLog().find("init begin\t"), std::string::npos);
    EXPECT_NE(debugLog().find("init finished\t"), std::string::npos);
    EXPECT_EQ(debugLog().find("previous run"), std::string::npos);
    EXPECT_NE(console.find("M.key\tdebug\ttrue\n"), std::string::npos);
    EXPECT_EQ(mgr_lang.getLang(), "de");
    EXPECT_EQ(mgr_lang.getString("hello"), "Hallo");
}

TEST_F(StartupOrder, ConfigurationProblemsReachTheErrorLog) {
    writeRes("dat/cfgex.jsn", "{not json");
    ::testing::internal::CaptureStdout();
    cfg.load();
    ::testing::internal::GetCapturedStdout();
    // The built-in defaults keep error logging on, so the problem itself is recorded.
    EXPECT_NE(errorLog().find("mgr_cfg.load res/dat/cfgex.jsn does not decode"), std::string::npos)
        << errorLog();
    mgr_settings.init();
    EXPECT_NE(errorLog().find("mgr_settings.load no res/dat/defsettings.jsn is nil"), std::string::npos);
}

TEST_F(StartupOrder, TheShippedResourcesStartCleanly) {
    useResources(testing::Resources::Shipped);

    ::testing::internal::CaptureStdout();
    cfg.load();
    log.initInFileEnd();
    mgr_settings.init();
    mgr_lang.useLanguage("en");
    ::testing::internal::GetCapturedStdout();

    EXPECT_TRUE(cfg.problems().empty());
    EXPECT_EQ(errorLog(), "");  // every shipped file was found and decoded
    EXPECT_EQ(mgr_settings.get("Settings.Music"), Json(1));
    EXPECT_EQ(mgr_settings.get("Settings.Sound"), Json(1));
    for (const char* table : {"lang/lang.jsn", "lang/lang_en.jsn"}) {
        const auto value = mgr_res.readObjfromFile(table);
        ASSERT_TRUE(value) << table;
        EXPECT_TRUE(value->is_object()) << table;
    }
    EXPECT_TRUE(mgr_lang.stringExists("app_name"));
}

}  // namespace
}  // namespace sluice
