/*
 * Checks the two steps towards a rating page: ratingStore picks the store, and ratePageURL turns
 * the store and its identifier into a link or into nothing.
 */
#include "common/social/rate_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sluice {
namespace {

TEST(RatePage, StoreFollowsTheSystemAndTheTargetStore) {
    // On iOS the target store plays no part, so even "amazon" leads to Apple.
    EXPECT_EQ(ratingStore(true, "amazon"), AppStore::Apple);
    EXPECT_EQ(ratingStore(false, "amazon"), AppStore::Amazon);
    EXPECT_EQ(ratingStore(false, "google"), AppStore::Google);
    EXPECT_EQ(ratingStore(false, "test"), AppStore::Google);
    EXPECT_EQ(ratingStore(false, "Amazon"), AppStore::Google);  // store names are exact
}

TEST(RatePage, LinksOnlyWellFormedIdentifiers) {
    struct Case {
        AppStore store;
        const char* appId;
        const char* package;
        // No value means no link at all: a bad identifier is refused whole, not escaped or cut to
        // fit.
        std::optional<std::string> url;
    };
    // Apple reads appId and the other two read package, so a row that fills just the wrong field
    // yields nothing. A package needs at least two segments, as in com.example.sluice.
    const std::vector<Case> cases{
        {AppStore::Apple, "284882215", "", "https://apps.apple.com/app/id284882215?action=write-review"},
        {AppStore::Google, "", "com.example.sluice_2", "https://play.google.com/store/apps/details?id=com.example.sluice_2"},
        {AppStore::Amazon, "", "com.example.sluice", "https://www.amazon.com/gp/mas/dl/android?p=com.example.sluice"},
        {AppStore::Apple, "", "com.example.sluice", std::nullopt},
        {AppStore::Apple, "id284882215", "", std::nullopt},
        {AppStore::Apple, "28488 2215", "", std::nullopt},
        {AppStore::Google, "284882215", "", std::nullopt},
        {AppStore::Google, "", "sluice", std::nullopt},            // one segment
        {AppStore::Google, "", "com..sluice", std::nullopt},
        {AppStore::Google, "", "com.example.", std::nullopt},
        {AppStore::Google, "", "com.1example", std::nullopt},     // a segment starts with a letter
        {AppStore::Amazon, "", "com.example&x=1", std::nullopt},  // nothing can reach the query
        {AppStore::Amazon, "", "com.example/../x", std::nullopt},
    };
    for (const Case& c : cases) {
        // The rows have no names, so the trace is put together from their inputs.
        SCOPED_TRACE(std::string(appStoreName(c.store)) + " " + c.appId + " " + c.package);
        EXPECT_EQ(ratePageURL(c.store, c.appId, c.package), c.url);
    }
}

}  // namespace
}  // namespace sluice
