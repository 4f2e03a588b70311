// Reading the ad server's list, and choosing the apps the bar shows.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>

#include "base/json.h"
#include "common/ads/ad_choice.h"
#include "common/ads/ad_list.h"
#include "platform/core/utf8.h"

namespace sluice {
namespace {

// An entry that passes the checks as it stands, so a test can spoil one field and know what
// emptied the slot.
Json goodEntry(const std::string& name) {
    return {{"icon", "https://maker.test/" + name + ".png"}, {"name", name}, {"url", "https://maker.test/" + name}};
}

TEST(ParseAdList, KeepsWellFormedFieldsAndEmptiesBrokenSlotsInPlace) {
    Json badIcon = goodEntry("b");
    badIcon["icon"] = "file:///etc/passwd";
    Json noName = goodEntry("c");
    noName.erase("name");
    Json scriptUrl = goodEntry("d");
    scriptUrl["url"] = "javascript:alert(1)";
    Json numberName = goodEntry("e");
    numberName["name"] = 5;
    // Slots 0 and 7 are good. The six between are spoiled each in its own way: icon scheme,
    // missing name, link scheme, a name that is a number, an entry that is text, and null. They
    // must stay as empty slots, so that the last entry is still found at position 7.
    const Json doc = {{"list", {goodEntry("a"), badIcon, noName, scriptUrl, numberName, "text", nullptr, goodEntry("f")}},
                      {"ver", "2.5"},
                      {"newver_url", "https://maker.test/new"},
                      {"newver_msg", "New!"},
                      {"ad_msg", "Hello"},
                      {"ad_url", "http://maker.test/hello"}};
    const auto list = parseAdList(doc.dump());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->list.size(), 8u);
    EXPECT_EQ(list->usableCount(), 2u);
    ASSERT_TRUE(list->list[0]);
    EXPECT_EQ(list->list[0]->name, "a");
    EXPECT_EQ(list->list[0]->icon, "https://maker.test/a.png");
    for (std::size_t i = 1; i <= 6; ++i) EXPECT_FALSE(list->list[i]) << i;
    ASSERT_TRUE(list->list[7]);
    EXPECT_EQ(list->list[7]->url, "https://maker.test/f");
    // The version came as the text "2.5" and is read as a number.
    EXPECT_EQ(list->ver, 2.5);
    EXPECT_EQ(list->newver_url, "https://maker.test/new");
    EXPECT_EQ(list->newver_msg, "New!");
    EXPECT_EQ(list->ad_msg, "Hello");
    EXPECT_EQ(list->ad_url, "http://maker.test/hello");
}

TEST(ParseAdList, OptionalFieldsThatAreMissingOrMalformedAreLeftOut) {
    struct Case {
        Json extra;
        bool hasVer;
        bool hasNewverUrl;
        bool hasNotice;
    };
    // A version may be a number or a text that is wholly one: 3 counts, while "abc", true and " 2"
    // with its leading space do not. The notice needs both halves, so an empty message with a good
    // link fails, as does a good message with an ftp link.
    const Case cases[] = {
        {Json::object(), false, false, false},
        {{{"ver", 3}}, true, false, false},
        {{{"ver", "abc"}}, false, false, false},
        {{{"ver", true}}, false, false, false},
        {{{"ver", " 2"}}, false, false, false},
        {{{"newver_url", "mailto:x@maker.test"}}, false, false, false},
        {{{"newver_url", "https://maker.test/new"}}, false, true, false},
        {{{"ad_msg", ""}, {"ad_url", "https://maker.test"}}, false, false, false},
        {{{"ad_msg", "Hi"}, {"ad_url", "ftp://maker.test"}}, false, false, false},
        {{{"ad_msg", "Hi"}, {"ad_url", "https://maker.test"}}, false, false, true},
    };
    for (const Case& c : cases) {
        Json doc = c.extra;
        doc["list"] = Json::array({goodEntry("a")});
        const auto list = parseAdList(doc.dump());
        ASSERT_TRUE(list) << doc.dump();
        EXPECT_EQ(list->ver.has_value(), c.hasVer) << doc.dump();
        EXPECT_EQ(list->newver_url.has_value(), c.hasNewverUrl) << doc.dump();
        EXPECT_EQ(list->ad_msg.has_value() && list->ad_url.has_value(), c.hasNotice) << doc.dump();
        // A malformed optional field must not cost the document its list.
        EXPECT_EQ(list->usableCount(), 1u);
    }
}

TEST(ParseAdList, RefusesWhatIsNotAListDocument) {
    // Well-formed JSON whose padding alone fills the cap, so its size is the only reason to refuse
    // it.
    const std::string big = R"({"list": [], "pad": ")" + std::string(AD_LIST_MAX_BYTES, 'x') + "\"}";
    // Nesting this deep could exhaust the stack of a parser that calls itself for each bracket;
    // the test wants a plain refusal.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    const std::string cases[] = {"", "null", "[]", "{}", R"({"list": {}})", R"({"list": 3})", R"({"list": [)",
                                 "<html>500</html>", "\xFF\xFE{}", big, deep};
    // Two of the texts are huge, so a failure prints only the first 40 bytes.
    for (const std::string& text : cases) EXPECT_FALSE(parseAdList(text)) << text.substr(0, 40);

    EXPECT_TRUE(parseAdList("\xEF\xBB\xBF{\"list\": []}")) << "a byte-order mark is allowed";
}

// What the server may send is capped; what goes past a cap is left out or cut, and said.
TEST(ParseAdList, HoldsNoMoreThanItsCapsAndSaysWhatItCut) {
    Json many = Json::array();
    for (int i = 0; i < 9000; ++i) many.push_back(goodEntry("app" + std::to_string(i)));
    const auto capped = parseAdList(Json{{"list", many}}.dump());
    ASSERT_TRUE(capped);
    EXPECT_EQ(capped->list.size(), AD_LIST_MAX_ENTRIES);
    EXPECT_EQ(capped->usableCount(), AD_LIST_MAX_ENTRIES);
    // Names count from app0, so app63 at the end shows that the first 64 entries were kept in
    // order.
    EXPECT_EQ(capped->list.back()->name, "app63");
    // The whole overflow is told in one message that gives the number sent, not one message for
    // each entry dropped.
    ASSERT_EQ(capped->cuts.size(), 1u);
    EXPECT_NE(capped->cuts[0].find("9000 apps"), std::string::npos) << capped->cuts[0];

    Json longName = goodEntry("b");
    // One byte over the cap empties the slot, while longestName below, at exactly the cap, is
    // kept: the limit is inclusive.
    longName["name"] = std::string(AD_NAME_MAX_BYTES + 1, 'n');
    Json longIcon = goodEntry("c");
    longIcon["icon"] = "https://maker.test/" + std::string(AD_URL_MAX_BYTES, 'i');
    Json longestName = goodEntry("d");
    longestName["name"] = std::string(AD_NAME_MAX_BYTES, 'n');
    // Two-byte characters, so a cut in the middle of one would show.
    std::string message;
    while (message.size() < 100000) message += "\xC3\xA9";
    // The x in front of ad_msg shifts its two-byte characters by one byte. A cut at the same byte
    // offset in both messages would therefore split a character in one of them, whether the cap is
    // odd or even.
    const Json doc = {{"list", {goodEntry("a"), longName, longIcon, longestName}},
                      {"newver_msg", message},
                      {"ad_msg", "x" + message},
                      {"ad_url", "https://maker.test/" + std::string(AD_URL_MAX_BYTES, 'u')},
                      {"newver_url", "https://maker.test/new"}};
    const auto list = parseAdList(doc.dump());
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->list[0]);
    EXPECT_FALSE(list->list[1]);
    EXPECT_FALSE(list->list[2]);
    EXPECT_TRUE(list->list[3]);
    // A link cut short would lead elsewhere, so one that is too long is left out whole, while the
    // messages are shortened.
    EXPECT_FALSE(list->ad_url);
    for (const std::string& cut : {list->newver_msg, list->ad_msg.value_or("")}) {
        EXPECT_LE(cut.size(), AD_MESSAGE_MAX_BYTES);
        // The lower bound catches a cut that throws away more than it must: the ellipsis takes
        // three bytes and keeping characters whole can cost one more. It also fails if ad_msg is
        // missing, since the empty fallback is too short.
        EXPECT_GT(cut.size(), AD_MESSAGE_MAX_BYTES - 8);
        EXPECT_TRUE(cut.ends_with("\xE2\x80\xA6")) << cut.substr(cut.size() - 8);
        EXPECT_EQ(platform::utf8Valid(cut), cut) << "cut between characters";
    }
    // One each for the long name, the long icon, newver_msg, ad_msg and ad_url.
    EXPECT_EQ(list->cuts.size(), 5u);

    // Any number of keys of no meaning, up to the size cap, are read once and left aside.
    std::string padded = R"({"list":[)" + goodEntry("a").dump() + "]";
    // A key adds six bytes and its digits, so stopping within 20 bytes of the cap leaves room for
    // the last key and the closing brace. The document stays under the cap and must be accepted.
    for (int i = 0; padded.size() < AD_LIST_MAX_BYTES - 20; ++i) padded += ",\"k" + std::to_string(i) + "\":0";
    padded += "}";
    const auto keys = parseAdList(padded);
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->usableCount(), 1u);
    EXPECT_TRUE(keys->cuts.empty());
}

// Builds a list with an entry where the flag is true and an empty slot where it is false, so
// positions in the list match positions in the flags.
AdList listOf(std::initializer_list<bool> usable) {
    AdList list;
    int n = 0;
    for (bool u : usable) {
        const std::string name = std::to_string(n++);
        list.list.push_back(u ? std::optional<AdEntry>(AdEntry{"https://maker.test/i" + name, name, "https://maker.test/" + name})
                              : std::nullopt);
    }
    return list;
}

TEST(ChooseAdPositions, ShowsUpToThreeOtherUsableAppsWithoutRepeatsOrEndlessLoops) {
    struct Case {
        AdList list;
        std::optional<std::size_t> own;
        std::set<std::size_t> candidates;
    };
    // With flags true, true, false, true and own position 1, the app itself and the empty slot 2
    // drop out, which leaves 0 and 3. With no own position, or with 7 in a list of three, nothing
    // is excluded.
    const Case cases[] = {
        {listOf({}), 1, {}},
        {listOf({true}), 0, {}},
        {listOf({true, true}), 0, {1}},
        {listOf({true, true, false, true}), 1, {0, 3}},
        {listOf({true, true, true, true}), 1, {0, 2, 3}},
        {listOf({true, true, true, true, true, false, true}), 1, {0, 2, 3, 4, 6}},
        {listOf({true, true, true}), std::nullopt, {0, 1, 2}},
        {listOf({true, true, true}), 7, {0, 1, 2}},
    };
    // The fixed seed makes a run repeatable with the same standard library; the distribution may
    // map the engine's numbers differently in another.
    std::mt19937_64 engine(7);
    const RandomBetween random = [&engine](std::int64_t lo, std::int64_t hi) {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(engine);
    };
    for (const Case& c : cases) {
        std::map<std::size_t, int> seen;
        // One draw shows at most three positions, so it takes many to see that the larger
        // candidate sets are covered. With five candidates and an even choice, one is missed in a
        // single round two times in five, but hardly ever in 200.
        for (int round = 0; round < 200; ++round) {
            const auto chosen = chooseAdPositions(c.list, c.own, random);
            EXPECT_EQ(chosen.size(), std::min<std::size_t>(3, c.candidates.size()));
            // A set drops duplicates, so it is smaller than the choice if a position came twice.
            EXPECT_EQ(std::set<std::size_t>(chosen.begin(), chosen.end()).size(), chosen.size()) << "a repeat";
            for (std::size_t p : chosen) {
                EXPECT_TRUE(c.candidates.count(p)) << "position " << p;
                ++seen[p];
            }
        }
        // Every candidate gets its turn.
        EXPECT_EQ(seen.size(), c.candidates.size());
    }
}

}  // namespace
}  // namespace sluice
