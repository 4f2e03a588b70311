// The shipped string tables: every language table holds exactly the keys of the English one (a
// translation misses no text and keeps no key that English dropped), the base table holds every
// English key (a language without a table of its own still reads whole texts), and every layout
// key (document.root.node...) names a node that its document builds.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/core_test_env.h"
#include "common/data/mgr_res.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "platform/runtime/runtime.h"

namespace sluice::game {
namespace {

namespace fs = std::filesystem;
using Keys = std::set<std::string>;

// "a, b and c" for the failure messages.
std::string listed(const Keys& keys) {
    std::string text;
    for (const std::string& key : keys) text += (text.empty() ? "" : ", ") + key;
    return text;
}

Keys without(const Keys& keys, const Keys& others) {
    Keys rest;
    std::set_difference(keys.begin(), keys.end(), others.begin(), others.end(), std::inserter(rest, rest.end()));
    return rest;
}

// The names of the shipped files below the build's res/ folder whose name passes the test.
std::vector<std::string> shippedFiles(const std::string& folder, const std::function<bool(const std::string&)>& test) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(SLUICE_BUILD_RES) / folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && test(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class StringTables : public sluice::testing::CoreEnv {
protected:
    void SetUp() override {
        CoreEnv::SetUp();
        useResources(sluice::testing::Resources::Shipped);
        quietConfig();
    }

    // The keys of a shipped table, read as the game reads it (plain or scrambled).
    Keys keysOf(const std::string& name) const {
        Keys keys;
        const auto table = mgr_res.readObjfromFile("lang/" + name);
        EXPECT_TRUE(table && table->is_object()) << name << " does not read as a string table";
        if (table && table->is_object()) {
            for (const auto& [key, text] : table->items()) {
                EXPECT_TRUE(text.is_string()) << name << ": " << key << " is not a text";
                keys.insert(key);
            }
        }
        return keys;
    }
};

// lang_C.jsn and its second table clang_C.jsn, each against the English table of its family.
TEST_F(StringTables, EveryLanguageTableHoldsExactlyTheEnglishKeys) {
    const std::vector<std::string> languages = sluice::testing::shippedLanguages();
    ASSERT_NE(std::find(languages.begin(), languages.end(), "en"), languages.end()) << "no English table";
    ASSERT_GT(languages.size(), 1u) << "no translation is shipped";
    for (const std::string family : {"lang_", "clang_"}) {
        const bool shipsEnglish = fs::exists(fs::path(SLUICE_BUILD_RES) / "lang" / (family + "en.jsn"));
        const Keys english = shipsEnglish ? keysOf(family + "en.jsn") : Keys{};
        for (const std::string& name : shippedFiles("lang", [&](const std::string& n) { return n.starts_with(family); })) {
            SCOPED_TRACE(name);
            if (!shipsEnglish) {
                ADD_FAILURE() << name << " has no English table " << family << "en.jsn to follow";
                continue;
            }
            const Keys keys = keysOf(name);
            EXPECT_EQ(listed(without(english, keys)), "") << "keys of the English table missing";
            EXPECT_EQ(listed(without(keys, english)), "") << "keys the English table does not have";
        }
    }
}

TEST_F(StringTables, TheBaseTablesHoldEveryEnglishKey) {
    const Keys english = keysOf("lang_en.jsn");
    Keys base = keysOf("lang.jsn");
    if (fs::exists(fs::path(SLUICE_BUILD_RES) / "lang" / "clang.jsn")) base.merge(keysOf("clang.jsn"));
    EXPECT_EQ(listed(without(english, base)), "") << "English keys a language without a table would show as missing";
}

// Every key with a dot is a layout key: the full id of a label that takes its text from the
// table. Each must be the full id of a node that some shipped document builds.
TEST_F(StringTables, EveryLayoutKeyNamesANodeOfItsDocument) {
    platform::Runtime runtime(platform::RuntimeOptions{640, 1136});
    Keys fullIds, documents;
    std::function<void(const platform::DisplayObject&)> collect = [&](const platform::DisplayObject& object) {
        if (!object.id.empty()) fullIds.insert(get_full_id(object));
        if (const platform::Group* group = object.asGroup()) {
            for (const auto& child : group->children()) collect(*child);
        }
    };
    for (const std::string& name : shippedFiles(".", [](const std::string& n) { return n.ends_with(".tui"); })) {
        documents.insert(MgrTui::documentName(name));
        platform::DisplayObject* root = mgr_tui.loadtui(name);
        ASSERT_NE(root, nullptr) << name << " does not build: " << errorLog();
        collect(*root);
        tui_removeSelf(*root);
    }
    ASSERT_FALSE(fullIds.empty());

    std::vector<std::string> tables = shippedFiles("lang", [](const std::string& n) { return n.ends_with(".jsn"); });
    for (const std::string& table : tables) {
        Keys unknownDocument, unknownNode;
        for (const std::string& key : keysOf(table)) {
            const auto dot = key.find('.');
            if (dot == std::string::npos) continue;
            if (!documents.contains(key.substr(0, dot))) {
                unknownDocument.insert(key);
            } else if (!fullIds.contains(key)) {
                unknownNode.insert(key);
            }
        }
        EXPECT_EQ(listed(unknownDocument), "") << table << ": keys of no shipped document";
        EXPECT_EQ(listed(unknownNode), "") << table << ": keys of no node of their document";
    }
}

}  // namespace
}  // namespace sluice::game
