/*
 * Checks how configuration values are chosen, read and reported. Some tests hand records straight
 * to cfg.build() with a store name; others write dat/cfgex.jsn and run cfg.load(), which also
 * prints the keys to the console. A record offers a value per store and a default, which is used
 * when the store's value is empty. All tests work on the shared cfg object, so each fills it
 * before reading.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/data_file.h"
#include "core_test_env.h"

namespace sluice {
namespace {

using testing::CoreEnv;

// Makes one key's record. Without an amazon value the field is still there but empty, which
// build() treats as no value for that store.
Json record(Json type, Json def, Json google, std::optional<Json> amazon = std::nullopt) {
    Json r = {{"type", std::move(type)}, {"default", std::move(def)}, {"google", std::move(google)}};
    r["amazon"] = amazon.value_or(Json(""));
    return r;
}

class Config : public CoreEnv {
protected:
    // Writes the file and makes a platform for the store first, so both are in place when load()
    // runs. Only load() is captured, so failure messages printed later still reach the console.
    void loadWith(const std::string& bytes, const std::string& store = "none") {
        writeRes("dat/cfgex.jsn", bytes);
        platform::DeviceProfile device;
        device.targetStore = store;
        makePlatform(device);
        ::testing::internal::CaptureStdout();
        cfg.load();
        console_ = ::testing::internal::GetCapturedStdout();
    }
    std::string console_;
};

TEST_F(Config, SwitchesReadTrueInAnyCaseAndNothingElse) {
    const Json cfgex = {
        {"debug", record("Bool", "false", "TRUE")},  {"debuglog", record("bool", "false", "yes")},
        {"debugfps", record("BOOL", "true", "")},    {"debuglabel", record("bool", "", "")},
        {"errorlog", record("bool", "false", true)}, {"debugprint", record("bool", "true", 1)},
    };
    cfg.build(cfgex, "google");
    EXPECT_TRUE(cfg.flag("debug"));
    EXPECT_FALSE(cfg.flag("debuglog"));
    EXPECT_TRUE(cfg.flag("debugfps"));     // empty store value: the default
    EXPECT_FALSE(cfg.flag("debuglabel"));  // empty default too: off
    EXPECT_TRUE(cfg.flag("errorlog"));     // a JSON true counts as well
    // The default here is "true", so reading false shows that a store value of the wrong kind is
    // not replaced by the default.
    EXPECT_FALSE(cfg.flag("debugprint"));  // a number is no switch value
    EXPECT_EQ(cfg.value("debug"), Json(true));
}

TEST_F(Config, ValuesAreChosenForTheTargetStore) {
    const Json cfgex = {
        {"appName", record("string", "Sluice", "", Json("Sluice HD"))},
        {"ver", record("number", "1.0", 2.5)},
        {"lang", {{"type", "string"}, {"google", ""}, {"amazon", ""}}},  // no default at all
        {"adserver", record("string", "", "http://127.0.0.1:1")},        // a key the code does not know
    };
    // The store "none" is served as google: ver takes google's 2.5, while the empty google appName
    // falls to the default "Sluice".
    cfg.build(cfgex, "none");
    EXPECT_EQ(cfg.targetappstore(), "google");
    EXPECT_EQ(cfg.text("appName"), "Sluice");
    EXPECT_EQ(cfg.number("ver"), 2.5);
    EXPECT_EQ(cfg.text("lang"), "");
    ASSERT_NE(cfg.lookup("adserver"), nullptr);
    EXPECT_EQ(*cfg.lookup("adserver"), "http://127.0.0.1:1");
    EXPECT_EQ(cfg.lookup("nosuchkey"), nullptr);
    EXPECT_EQ(cfg.cfgex(), cfgex);

    // A second build on the same object must replace the first choice: google's 2.5 is gone and
    // ver comes from the default text "1.0".
    cfg.build(cfgex, "amazon");
    EXPECT_EQ(cfg.targetappstore(), "amazon");
    EXPECT_EQ(cfg.text("appName"), "Sluice HD");
    EXPECT_EQ(cfg.number("ver"), 1.0);  // empty amazon value: the numeric-text default
}

TEST_F(Config, ValuesOfTheWrongKindAreKeptAndReportedWhereTheyMatter) {
    const Json cfgex = {
        {"appName", record("string", "x", 7)},          // a number where a text is expected
        {"productid", record("number", "0", "abc")},    // a text that is no number
        {"debug", record("string", "false", "false")},  // a switch key that is not "bool"
        {"errorlog", "true"},                           // not a record
    };
    cfg.build(cfgex, "google");
    EXPECT_EQ(cfg.text("appName"), "7");
    EXPECT_EQ(cfg.number("productid"), std::nullopt);
    EXPECT_FALSE(cfg.flag("debug"));    // the text "false" never turns a switch on
    EXPECT_TRUE(cfg.flag("errorlog"));  // unusable record: the built-in default
    const auto& problems = cfg.problems();
    auto mentions = [&](const std::string& text) {
        for (const auto& p : problems) {
            if (p.find(text) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(mentions("debug has the wrong type"));
    EXPECT_TRUE(mentions("errorlog is not an object"));
    // The records above leave out debuglog, and an absent key is reported just like an unusable
    // one.
    EXPECT_TRUE(mentions("key debuglog is missing"));
}

TEST_F(Config, RunTimeChangesAreSeenByEveryReader) {
    useDefaultConfig();
    EXPECT_FALSE(cfg.flag("debug"));
    cfg.set("debug", true);
    cfg.set("debuglog", "True");
    EXPECT_TRUE(cfg.flag("debug"));
    EXPECT_TRUE(cfg.flag("debuglog"));
    // Equal addresses show that lookup() and value() reach one stored object, so a change by set()
    // cannot be seen by one and missed by the other.
    EXPECT_EQ(cfg.lookup("debug"), &cfg.value("debug"));
}

TEST_F(Config, LoadReadsPlainOrScrambledAndPrintsEveryKey) {
    const Json cfgex = {{"appName", record("string", "Sluice", "FromFile")}};
    // The second form also has a UTF-8 byte order mark inside the wrapping, which must not stop
    // the text from decoding.
    for (const std::string& bytes : {cfgex.dump(), wrapDataFile("\xEF\xBB\xBF" + cfgex.dump())}) {
        loadWith(bytes);
        EXPECT_EQ(cfg.text("appName"), "FromFile");
        EXPECT_NE(console_.find("M.key\tappName\tFromFile\n"), std::string::npos) << console_;
        // errorlog is not in the file, so this line shows that built-in keys are printed too, with
        // their fallback values.
        EXPECT_NE(console_.find("M.key\terrorlog\ttrue\n"), std::string::npos);
    }
}

TEST_F(Config, SecretValuesAreUsedButNeverPrinted) {
    const Json cfgex = {{"admincode_debug", record("string", "tracein", "s3cret-code")}};
    loadWith(cfgex.dump());
    EXPECT_EQ(cfg.text("admincode_debug"), "s3cret-code");
    EXPECT_NE(console_.find("M.key\tadmincode_debug\t(hidden)\n"), std::string::npos) << console_;
    for (const char* secret : {"s3cret-code", "qjoff"}) EXPECT_EQ(console_.find(secret), std::string::npos) << secret;
}

TEST_F(Config, AnUnusableFileFallsBackToTheBuiltInKeysWithAnErrorEntry) {
    struct Case {
        const char* what;
        std::optional<std::string> bytes;
        const char* problem;
    } cases[] = {
        {"missing", std::nullopt, "is missing"},
        {"empty", "", "does not decode: [json.exception.parse_error"},
        {"truncated", R"({"debug":{"type":"bool")", "does not decode"},
        {"nz then garbage", "nz\x01\x02\x03garbage", "does not decode"},
        {"a list", "[1,2]", "is not a JSON object"},
    };
    for (const auto& c : cases) {
        // Both files go before each case: a log left from the case before would break the count of
        // one entry, and a leftover configuration would spoil the missing case.
        std::filesystem::remove(resPath("dat/cfgex.jsn"));
        std::filesystem::remove(docPath("error.log"));
        if (c.bytes) {
            loadWith(*c.bytes);
        } else {
            // loadWith() would create the file, so the missing case repeats its steps without the
            // write and throws the console output away.
            makePlatform(platform::DeviceProfile{});
            ::testing::internal::CaptureStdout();
            cfg.load();
            ::testing::internal::GetCapturedStdout();
        }
        for (std::size_t i = 0; i < CONFIG_KEYS.size(); ++i) {
            const auto& spec = CONFIG_KEYS[i];
            const Json& v = cfg.value(ConfigKey::at(i));
            if (spec.kind == ConfigKind::Switch) {
                // Switches are stored after conversion, so the fallback goes through switchValue()
                // first; other kinds keep it as written.
                EXPECT_EQ(v, Json(MgrCfg::switchValue(Json(spec.fallback)))) << c.what << " " << spec.name;
            } else {
                EXPECT_EQ(v, Json(spec.fallback)) << c.what << " " << spec.name;
            }
        }
        const std::string entries = errorLog();
        // One bad file gives one log entry, not one for each key that fell back.
        EXPECT_EQ(countOf(entries, " Line:"), 1u) << c.what << "\n" << entries;
        EXPECT_NE(entries.find(c.problem), std::string::npos) << c.what << "\n" << entries;
    }
}

TEST_F(Config, ShippedConfigurationMatchesTheBuiltInKeys) {
    const auto bytes = platform::FileAreas::readFile(std::string(SLUICE_BUILD_RES) + "/dat/cfgex.jsn");
    ASSERT_TRUE(bytes) << "the build copies res/ to " << SLUICE_BUILD_RES;
    const auto shipped = decodeJsonText(unwrapDataFile(*bytes), nullptr);
    ASSERT_TRUE(shipped && shipped->is_object());

    // Collected while checking that the file has each built-in key; the second loop then finds
    // file keys that the code lacks.
    std::set<std::string> inCode;
    for (const auto& spec : CONFIG_KEYS) {
        inCode.insert(std::string(spec.name));
        ASSERT_TRUE(shipped->contains(spec.name)) << spec.name;
        const Json& r = (*shipped)[std::string(spec.name)];
        const bool isBool = r.value("type", "") == "bool";
        EXPECT_EQ(isBool, spec.kind == ConfigKind::Switch) << spec.name;
        for (const char* store : {"google", "amazon", "none", "test"})
            EXPECT_TRUE(r.contains(store)) << spec.name << " " << store;
    }
    for (const auto& [key, value] : shipped->items())
        EXPECT_TRUE(inCode.count(key)) << key << " is not in CONFIG_KEYS";

    // What the shipped build runs with, for every store.
    for (const char* store : {"none", "google", "amazon", "test"}) {
        cfg.build(*shipped, store);
        // front() needs a non-empty list; the message is evaluated only when the check fails, and
        // then there is a problem to show.
        EXPECT_TRUE(cfg.problems().empty()) << store << ": " << cfg.problems().front();
        EXPECT_FALSE(cfg.flag("debug")) << store;
        EXPECT_TRUE(cfg.flag("errorlog")) << store;
        for (const char* address : {"supportemail", "websiteurl", "facebookurl", "twitterurl", "weibourl",
                                    "shareImageUrl", "shortUrl"}) {
            EXPECT_EQ(cfg.lookup(address)->get<std::string>(), "") << store << " " << address;
        }
        for (const auto& [key, value] : cfg.cfgex().items()) {
            // The dumped record holds the default and the values for all stores, so an address is
            // found even in a value not chosen here.
            const std::string text = value.dump();
            EXPECT_EQ(text.find("://"), std::string::npos) << key;
            EXPECT_EQ(text.find('@'), std::string::npos) << key;
        }
    }
}

}  // namespace
}  // namespace sluice
