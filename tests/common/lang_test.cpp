/*
 * Exercises text lookup through mgr_lang: which language is picked, how the tables are layered key
 * by key, how placeholders are filled, and what is left when tables are missing or unusable. The
 * fixture writes four small tables as resources, and startWith then builds a platform with the
 * wanted device languages and initialises the services. Tests that need other content overwrite or
 * remove resources between those two steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/data_file.h"
#include "core_test_env.h"

namespace sluice {
namespace {

using testing::CoreEnv;

class Strings : public CoreEnv {
protected:
    void SetUp() override {
        CoreEnv::SetUp();
        quietConfig();
        writeRes("lang/lang.jsn", R"({"hello":"Hello","both":"base","count":"{1} of {2}",
                                      "twice":"{1}+{1}","rate":"Rate {app_name} {1}"})");
        writeRes("lang/clang.jsn", R"({"only_c":"from clang"})");
        writeRes("lang/lang_de.jsn", R"({"both":"Basis","hello":"Hallo"})");
        // This table goes through wrapDataFile while the other three are plain JSON, so a lookup
        // that answers "Servus" shows that both forms are read.
        writeRes("lang/clang_de.jsn", wrapDataFile(R"({"hello":"Servus"})"));
    }
    // Call it once the resources are in place. The platform comes first because the language may
    // be taken from its device profile, and the settings come before the language because a "lang"
    // setting outranks the device.
    void startWith(const std::string& locale, const std::string& interfaceLanguage = "") {
        platform::DeviceProfile device;
        device.localeLanguage = locale;
        device.interfaceLanguage = interfaceLanguage;
        makePlatform(device);
        mgr_settings.init();
        mgr_lang.init();
    }
};

TEST_F(Strings, LaterTablesOverrideEarlierOnesKeyByKey) {
    startWith("de");
    EXPECT_EQ(mgr_lang.getLang(), "de");
    EXPECT_EQ(mgr_lang.getString("both"), "Basis");
    EXPECT_EQ(mgr_lang.getString("hello"), "Servus");  // the scrambled clang_de wins
    EXPECT_EQ(mgr_lang.getString("only_c"), "from clang");
    EXPECT_EQ(mgr_lang.files(), (std::vector<std::string>{"lang/lang.jsn", "lang/clang.jsn",
                                                          "lang/lang_de.jsn", "lang/clang_de.jsn"}));
    // No table exists for "fr", so the German values must be gone and "both" falls back from
    // "Basis" to "base".
    mgr_lang.useLanguage("fr");
    EXPECT_EQ(mgr_lang.getString("both"), "base");
    EXPECT_EQ(mgr_lang.getString("only_c"), "from clang");
}

TEST_F(Strings, LanguageChoice) {
    struct Case {
        const char* what;
        std::string setting, config, locale, interfaceLanguage, expected;
    } cases[] = {
        {"device locale, any case", "", "", "DE", "en", "de"},
        {"interface when no locale", "", "", "", "De", "de"},
        {"setting before the device", "fr", "", "de", "de", "fr"},
        {"configuration wins", "fr", "IT", "de", "de", "it"},
        {"nothing known", "", "", "", "", "en"},
        {"unsafe codes are passed over", "../../x", "", "de/../y", "pt", "pt"},
    };
    for (const auto& c : cases) {
        // All cases share one fixture, so the settings, the defaults file and the configuration
        // are written again even when empty; otherwise "fr" or "IT" from an earlier row would
        // decide a later one.
        mgr_settings.reset();
        writeRes("dat/defsettings.jsn", c.setting.empty() ? "{}" : Json({{"lang", c.setting}}).dump());
        cfg.set("lang", c.config);
        startWith(c.locale, c.interfaceLanguage);
        EXPECT_EQ(mgr_lang.getLang(), c.expected) << c.what;
    }
    EXPECT_NE(errorLog().find("not a language code"), std::string::npos);
}

TEST_F(Strings, PlaceholdersAreFilledOnce) {
    startWith("en");
    EXPECT_EQ(mgr_lang.getString("count", 3, 5), "3 of 5");
    EXPECT_EQ(mgr_lang.getString("count", 3), "3 of {2}");
    // An absent argument leaves its placeholder standing but keeps its position, so "five" still
    // goes to {2}.
    EXPECT_EQ(mgr_lang.getString("count", std::nullopt, "five"), "{1} of five");
    EXPECT_EQ(mgr_lang.getString("count", 2.5, 3.0), "2.5 of 3");
    EXPECT_EQ(mgr_lang.getString("twice", "x"), "x+x");
    EXPECT_EQ(mgr_lang.getString("count", "{2}", "b"), "{2} of b");  // a value is not read again
    EXPECT_EQ(mgr_lang.getString("rate", Json{{"app_name", "Sluice"}}), "Rate Sluice {1}");
    // With an object as first argument, placeholders are filled by name and the positional values
    // after it are not used.
    EXPECT_EQ(mgr_lang.getString("rate", Json{{"app_name", "Sluice"}}, "ignored"), "Rate Sluice {1}");
}

TEST_F(Strings, MissingKeysAndKeyLists) {
    startWith("en");
    EXPECT_EQ(mgr_lang.getString("share_title"), "(MISSING)share_title");
    EXPECT_EQ(mgr_lang.getString({"share_title_level_fb", "share_title_level", "count"}, 1, 2), "1 of 2");
    // A list with no known key gives an empty text, unlike a single unknown key, which gives the
    // "(MISSING)" marker.
    EXPECT_EQ(mgr_lang.getString({"nope", "nada"}), "");
    EXPECT_TRUE(mgr_lang.stringExists("hello"));
    EXPECT_FALSE(mgr_lang.stringExists("nope"));
}

TEST_F(Strings, UnusableTablesAndValuesAreSkipped) {
    writeRes("lang/lang.jsn", R"({"hello":"Hello","n":5,"list":["a"],"flag":true})");
    writeRes("lang/clang.jsn", R"(["not", "an", "object"])");
    writeRes("lang/lang_de.jsn", "{broken");
    startWith("de");
    // clang_de.jsn still comes from SetUp: the broken table before it in the order does not stop
    // it from being loaded.
    EXPECT_EQ(mgr_lang.getString("hello"), "Servus");
    EXPECT_EQ(mgr_lang.getString("n"), "(MISSING)n");
    EXPECT_EQ(mgr_lang.getString("only_c"), "(MISSING)only_c");
    const std::string entries = errorLog();
    EXPECT_NE(entries.find("values that are not texts skipped for\tn, list, flag\t"), std::string::npos)
        << entries;
    EXPECT_NE(entries.find("Error in safe_call :safeJsnDecode"), std::string::npos);
}

TEST_F(Strings, NoTablesAtAll) {
    std::filesystem::remove_all(root_ / "res" / "lang");
    startWith("en");
    EXPECT_EQ(mgr_lang.getString("hello"), "(MISSING)hello");
}

}  // namespace
}  // namespace sluice
