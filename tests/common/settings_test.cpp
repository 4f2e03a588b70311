/*
 * Drives mgr_settings against a documents folder on disk and checks both what it answers and what
 * it leaves there. The fixture writes a small defaults table before each test; a test then plants
 * or damages settings.jsn, calls init or load, changes keys through set and reads the file back. A
 * set saves at once, and a save first reads the file again, so each set may also merge in or put
 * aside what was written since the last read. The error log is part of the expected outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "base/data_file.h"
#include "common/settings/settings_limits.h"
#include "core_test_env.h"

namespace sluice {
namespace {

using testing::CoreEnv;
namespace fs = std::filesystem;

class Settings : public CoreEnv {
protected:
    void SetUp() override {
        CoreEnv::SetUp();
        quietConfig();
        // The table has to be in place before a test calls init or load, because that is when the
        // defaults are read.
        writeRes("dat/defsettings.jsn", R"({"Settings.Music":1,"Settings.Sound":1,"lang":"de"})");
    }
    // The files in the documents folder, other than the logs.
    std::vector<std::string> documents() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(root_ / "documents")) {
            const std::string name = e.path().filename().string();
            if (name != "error.log" && name != "debug.log") names.push_back(name);
        }
        // directory_iterator promises no order, so the names are sorted to make indexes usable.
        // "settings.jsn" comes before "settings.jsn.bad-...", so when both exist names[1] is the
        // file put aside.
        std::sort(names.begin(), names.end());
        return names;
    }
    // settings.jsn as decoded; null when it does not decode.
    Json onDisk() const { return readDataFile(docPath("settings.jsn"), ignoreFailure).value_or(Json()); }
    // Does nothing with the failure report: the tests judge a bad read by the missing value.
    static void ignoreFailure(std::string_view, std::string_view) {}
    // Member order aside.
    static nlohmann::json unordered(const Json& value) { return nlohmann::json::parse(value.dump()); }
};

TEST_F(Settings, StoredValuesWinOverDefaultsAndFalseCounts) {
    mgr_settings.init();
    EXPECT_EQ(mgr_settings.get("Settings.Music"), Json(1));
    EXPECT_EQ(mgr_settings.get("nothing"), std::nullopt);

    // 0 and false are values, not absences: get has to return them and not fall back to the
    // default 1 or to nothing. getDefault still sees the 1 that lies under the stored 0.
    mgr_settings.set("Settings.Music", 0);
    mgr_settings.set("stagemaker_on", false);
    EXPECT_EQ(mgr_settings.get("Settings.Music"), Json(0));
    EXPECT_EQ(mgr_settings.get("stagemaker_on"), Json(false));
    EXPECT_EQ(mgr_settings.getDefault("Settings.Music"), Json(1));

    // Both nullopt and a null Json take the stored value away. Settings.Music then shows its
    // default 1 again, while stagemaker_on has no default and becomes absent.
    mgr_settings.set("Settings.Music", std::nullopt);
    EXPECT_EQ(mgr_settings.get("Settings.Music"), Json(1));
    mgr_settings.set("stagemaker_on", Json());
    EXPECT_EQ(mgr_settings.get("stagemaker_on"), std::nullopt);
    EXPECT_EQ(errorLog(), "");
}

TEST_F(Settings, EverySetIsOnDiskAndDefaultsNeverAre) {
    mgr_settings.init();
    mgr_settings.set("_37", true);
    mgr_settings.set("37_rec", 21);

    // A reset followed by init plays a restart, so the two values set above have to come back from
    // the file.
    mgr_settings.reset();
    writeRes("dat/defsettings.jsn", R"({"Settings.Music":0})");  // a newer build's defaults
    mgr_settings.init();
    EXPECT_EQ(mgr_settings.get("_37"), Json(true));
    EXPECT_EQ(mgr_settings.get("37_rec"), Json(21));
    // The old default 1 was not saved, so the 0 of the new table shows through. Had the defaults
    // been written with the changes, they would hide each later table.
    EXPECT_EQ(mgr_settings.get("Settings.Music"), Json(0));
    EXPECT_EQ(mgr_settings.settings(), Json::parse(R"({"_37":true,"37_rec":21})"));
    EXPECT_EQ(documents(), std::vector<std::string>{"settings.jsn"});  // no temporary files left
}

TEST_F(Settings, FileFormFollowsDebugAndCompression) {
    mgr_settings.init();
    struct Case {
        // Debug decides first: with it on, the file is plain text even when compression is on.
        // With it off, settings_compressed decides, so just the last case is scrambled.
        bool debug, compressed, scrambled;
    } cases[] = {{true, true, false}, {true, false, false}, {false, false, false}, {false, true, true}};
    for (const auto& c : cases) {
        cfg.set("debug", c.debug);
        cfg.set("settings_compressed", c.compressed);
        // From the second round on the value is already 3, yet the save must still happen. In the
        // last round the file has to turn from plain to scrambled although no setting changed.
        mgr_settings.set("last_stage_page", 3);
        const std::string bytes = readDoc("settings.jsn");
        EXPECT_EQ(isScrambled(bytes), c.scrambled) << c.debug << c.compressed;
        EXPECT_EQ(Json::parse(unwrapDataFile(bytes)), Json::parse(R"({"last_stage_page":3})"));
    }
}

TEST_F(Settings, EitherFormIsReadWhateverTheCurrentSwitches) {
    const std::string text = R"({"_1":true,"1_rec":9})";
    for (bool compressed : {false, true}) {
        cfg.set("settings_compressed", compressed);
        // The switch steers writing, while reading goes by the bytes found. In the third form the
        // byte-order mark sits inside the wrapper and has to be dropped after unwrapping; a mark
        // in front of the wrapper makes the file undecodable, as the next test shows.
        for (const std::string& bytes : {text, wrapDataFile(text), wrapDataFile("\xEF\xBB\xBF" + text)}) {
            writeDoc("settings.jsn", bytes);
            mgr_settings.load();
            EXPECT_EQ(mgr_settings.get("1_rec"), Json(9));
        }
    }
}

// Such a file may still hold a player's progress, so load moves it to a new name with its bytes
// unchanged and starts with an empty store.
TEST_F(Settings, AnUndecodableSettingsFileIsKeptAsideNotOverwritten) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated", R"({"_1":true,"1_re)"},
        {"not UTF-8", "{\"ad_msg\":\"\xff\xfe\"}"},
        {"nz then garbage", "nz\x05\x06garbage"},
        {"byte-order mark before nz", "\xEF\xBB\xBF" + wrapDataFile("{}")},
        {"a list", "[1,2,3]"},
        {"a number", "42"},
        // Loaded, it would overflow the stack on the first save.
        {"nested far too deep", "{\"x\":" + std::string(200000, '[') + std::string(200000, ']') + "}"},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty folder, so the one name found after load has to be the
        // file put aside. The error log lies in the same folder and goes too, so the entries
        // belong to this case.
        std::filesystem::remove_all(root_ / "documents");
        std::filesystem::create_directories(root_ / "documents");
        writeDoc("settings.jsn", c.bytes);
        mgr_settings.load();
        // settings() holds the stored values alone, so it is empty even though the defaults are
        // loaded.
        EXPECT_TRUE(mgr_settings.settings().empty()) << c.what;

        const auto names = documents();
        ASSERT_EQ(names.size(), 1u) << c.what;
        // rfind starting at 0 is a prefix test. What follows "bad-" is left open, since the test
        // can't know it.
        EXPECT_EQ(names[0].rfind("settings.jsn.bad-", 0), 0u) << names[0];
        EXPECT_EQ(readDoc(names[0]), c.bytes) << c.what;
        const std::string entries = errorLog();
        EXPECT_NE(entries.find("kept as " + docPath(names[0]).string()), std::string::npos) << entries;

        // The first save afterwards has to create a fresh settings.jsn beside the kept file, which
        // makes two files, and must leave the kept bytes alone.
        mgr_settings.set("Settings.Sound", 0);
        EXPECT_EQ(readDoc(names[0]), c.bytes) << c.what;
        EXPECT_EQ(documents().size(), 2u) << c.what;
    }
}

// A file beyond what the game ever writes is kept aside with the reason, not read into the store.
TEST_F(Settings, AFileBeyondItsLimitsIsKeptAsideWithTheReason) {
    // Builds an object with n distinct keys, k0, k1 and so on, each holding one number, so n is
    // the count that the limit is held against.
    const auto withKeys = [](std::size_t n) {
        Json doc = Json::object();
        for (std::size_t i = 0; i < n; ++i) doc["k" + std::to_string(i)] = 1;
        return doc;
    };
    // One key holds a list of exactly 10000 numbers. The list is itself a value and takes the
    // count over the limit, so this case fails if just the top-level keys or just the list items
    // are counted.
    Json nestedValues = Json::object();
    nestedValues["list"] = Json::array();
    for (std::size_t i = 0; i < SETTINGS_MAX_VALUES; ++i) nestedValues["list"].push_back(i);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // The reasons spell the limits out as numbers, so they have to stay in step with the constants
    // in settings_limits.h. The oversized file is valid JSON with a single key: 10 bytes, 1048576
    // spaces and the closing brace make 1048587 bytes, so its size alone is against it.
    const Case cases[] = {
        {"one key too many", withKeys(SETTINGS_MAX_VALUES + 1).dump(), "more than 10000 values"},
        {"too many values inside one key", nestedValues.dump(), "more than 10000 values"},
        {"a text too long", Json{{"ad_msg", std::string(SETTINGS_MAX_TEXT_BYTES + 1, 'x')}}.dump(),
         "a text longer than 65536 bytes"},
        {"a key too long", Json{{std::string(SETTINGS_MAX_TEXT_BYTES + 1, 'k'), 1}}.dump(),
         "a text longer than 65536 bytes"},
        {"a file too large", "{\"_1\":true" + std::string(SETTINGS_MAX_BYTES, ' ') + "}", "larger than 1048576 bytes"},
        {"scrambled, too many keys", wrapDataFile(withKeys(SETTINGS_MAX_VALUES + 1).dump()), "more than 10000 values"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(root_ / "documents");
        std::filesystem::create_directories(root_ / "documents");
        writeDoc("settings.jsn", c.bytes);
        mgr_settings.load();
        EXPECT_TRUE(mgr_settings.settings().empty());
        const auto names = documents();
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("settings.jsn.bad-", 0), 0u) << names[0];
        EXPECT_EQ(readDoc(names[0]), c.bytes);
        const std::string entries = errorLog();
        EXPECT_NE(entries.find(c.reason), std::string::npos) << entries.substr(0, 2000);
    }

    // Right at the limits the file is read.
    std::filesystem::remove_all(root_ / "documents");
    std::filesystem::create_directories(root_ / "documents");
    // 9999 generated keys plus ad_msg make exactly 10000 values, and the text has exactly 65536
    // bytes: both limits are inclusive. The file as a whole stays well below the size limit.
    Json full = withKeys(SETTINGS_MAX_VALUES - 1);
    full["ad_msg"] = std::string(SETTINGS_MAX_TEXT_BYTES, 'x');
    writeDoc("settings.jsn", full.dump());
    mgr_settings.load();
    EXPECT_EQ(mgr_settings.settings(), full);
    EXPECT_EQ(documents(), std::vector<std::string>{"settings.jsn"});
}

// Two loads in quick succession have to choose different names. A name made from a coarse clock
// alone could repeat, and the second file would then replace the first.
TEST_F(Settings, AQuarantineNeverReplacesAnEarlierOne) {
    writeDoc("settings.jsn", "broken one");
    mgr_settings.load();
    writeDoc("settings.jsn", "broken two");
    mgr_settings.load();
    const auto names = documents();
    ASSERT_EQ(names.size(), 2u);
    // Compared as a set, because nothing here says which of the two names sorts first.
    std::set<std::string> contents{readDoc(names[0]), readDoc(names[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"broken one", "broken two"}));
}

TEST_F(Settings, MissingOrUnusableDefaultsGiveOneErrorEntry) {
    for (const std::optional<std::string>& defaults :
         {std::optional<std::string>(), std::optional<std::string>("{oops"),
          std::optional<std::string>("[1]")}) {
        // The log is removed as well, so the single entry counted below belongs to this load. The
        // same entry is expected for no file, for text that does not parse and for a list in place
        // of an object.
        std::filesystem::remove(docPath("error.log"));
        std::filesystem::remove(resPath("dat/defsettings.jsn"));
        if (defaults) writeRes("dat/defsettings.jsn", *defaults);
        mgr_settings.load();
        EXPECT_TRUE(mgr_settings.defaults().empty());
        EXPECT_EQ(mgr_settings.getDefault("Settings.Music"), std::nullopt);
        EXPECT_EQ(countOf(errorLog(), "mgr_settings.load no res/dat/defsettings.jsn is nil\t"), 1u);
    }
}

TEST_F(Settings, AFailedSaveKeepsTheChangeInMemoryAndSaysSo) {
    mgr_settings.init();
    // A folder in place of settings.jsn: the new content cannot be renamed over it.
    std::filesystem::create_directories(docPath("settings.jsn") / "inside");
    // This set tries to save and fails, and the explicit save fails again, which gives the two log
    // entries counted below. The value stays in memory, so the change is not lost with the failed
    // write.
    mgr_settings.set("_5", true);
    EXPECT_FALSE(mgr_settings.save());
    EXPECT_EQ(mgr_settings.get("_5"), Json(true));
    EXPECT_EQ(countOf(errorLog(), "mgr_settings.save cannot write"), 2u);
    EXPECT_EQ(documents(), std::vector<std::string>{"settings.jsn"});  // the temporary is gone
}

// Another copy of the game on the same documents folder saves between this copy's saves (it is
// played here by writing the file). A save keeps what this copy changed and takes the rest
// from the file, so neither copy's work is lost; the result is also what this copy now holds.
TEST_F(Settings, ASaveKeepsWhatAnotherCopySavedForKeysThisCopyDidNotChange) {
    writeDoc("settings.jsn", R"({"Settings.Music": 1, "gone": 1, "both": "old", "mine_gone": 1})");
    mgr_settings.init();
    writeDoc("settings.jsn", R"({"Settings.Music": 0, "both": "theirs", "theirs": 2, "mine_gone": 1})");
    // This set already merges and saves. Settings.Music 0 and "theirs" come from the file; "gone",
    // removed there and untouched here, disappears; "both" keeps "mine" because it was changed
    // here.
    mgr_settings.set("both", "mine");
    // A removal counts as a change too: the file still has mine_gone as 1, and the merge must not
    // bring it back.
    mgr_settings.set("mine_gone", std::nullopt);
    mgr_settings.set("new", 3);

    const auto expected = nlohmann::json::parse(R"({"Settings.Music": 0, "both": "mine", "new": 3, "theirs": 2})");
    EXPECT_EQ(unordered(onDisk()), expected);
    EXPECT_EQ(unordered(mgr_settings.settings()), expected);
    EXPECT_EQ(errorLog(), "");

    // Once saved, a change of this copy is no longer newer than the file: another copy's later
    // value of it is kept at the next save.
    writeDoc("settings.jsn", R"({"Settings.Music": 0, "both": "theirs again", "new": 3, "theirs": 2})");
    // The only unsaved change now is "other". "both" was saved earlier, so the file's value wins
    // and also replaces the one in memory.
    mgr_settings.set("other", 1);
    EXPECT_EQ(mgr_settings.get("both"), Json("theirs again"));
}

// A file that stopped decoding since it was read is kept aside, never overwritten.
TEST_F(Settings, AFileBrokenSinceItWasReadIsKeptAsideAtTheNextSave) {
    mgr_settings.init();
    writeDoc("settings.jsn", "{\"_1\": tr");
    // The save inside set reads the file again and finds the broken text there, so the log entry
    // names save and not load. The new file holds x alone, as nothing could be taken from the
    // broken one.
    mgr_settings.set("x", 1);
    EXPECT_EQ(unordered(onDisk()), nlohmann::json::parse(R"({"x": 1})"));
    const auto names = documents();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(readDoc(names[1]), "{\"_1\": tr") << names[1];
    EXPECT_NE(errorLog().find("mgr_settings.save"), std::string::npos) << errorLog();
}

// A merge rule lets the keys that only grow combine both copies' values, changed or not.
TEST_F(Settings, AMergeRuleDecidesTheKeysItKnows) {
    mgr_settings.init();
    // Each side's value comes as a pointer that is null when that side lacks the key, which counts
    // as 0 here. Returning nullopt leaves the key to the ordinary merge.
    mgr_settings.setMerge([](std::string_view key, const Json* mine, const Json* theirs) -> std::optional<Json> {
        if (key != "count") return std::nullopt;
        return std::max(mine ? mine->get<int>() : 0, theirs ? theirs->get<int>() : 0);
    });
    mgr_settings.set("count", 5);
    writeDoc("settings.jsn", R"({"count": 9, "x": 1})");
    // This copy changed the key to 7 and the file has 9, so the rule gives max(7, 9) = 9 where the
    // ordinary merge would keep 7. Next the file says 2 and just x is changed here: max(9, 2) = 9,
    // where the ordinary merge would take the 2.
    mgr_settings.set("count", 7);
    EXPECT_EQ(mgr_settings.get("count"), Json(9));
    writeDoc("settings.jsn", R"({"count": 2, "x": 1})");
    mgr_settings.set("x", 2);
    EXPECT_EQ(mgr_settings.get("count"), Json(9));
    EXPECT_EQ(unordered(onDisk()), nlohmann::json::parse(R"({"count": 9, "x": 2})"));
}

// The progress of a player who keeps settings.jsn in another folder through a link stays there.
TEST_F(Settings, ALinkedSettingsFileIsWrittenThroughTheLink) {
    fs::create_directories(root_ / "synced");
    write(root_ / "synced" / "settings.jsn", R"({"_1": true})");
    fs::create_symlink(root_ / "synced" / "settings.jsn", docPath("settings.jsn"));
    mgr_settings.init();
    // Renaming a temporary file over the link would turn it into a plain file and leave the copy
    // in the other folder out of date. The write therefore has to reach the file the link points
    // to.
    mgr_settings.set("_2", true);
    EXPECT_TRUE(fs::is_symlink(docPath("settings.jsn")));
    const auto saved = readDataFile(root_ / "synced" / "settings.jsn", ignoreFailure);
    EXPECT_EQ(unordered(saved.value_or(Json())), nlohmann::json::parse(R"({"_1": true, "_2": true})"));
}

}  // namespace
}  // namespace sluice
