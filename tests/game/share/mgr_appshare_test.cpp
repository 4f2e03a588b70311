/*
 * Drives the share manager through its text building, its report parameters and its choice of a
 * channel. The wording and the parameters are checked on returned values, with string tables
 * either written by the test or shipped. A whole share is checked by its traces: the recorded
 * logins and mails, the analytics events, the error log and the callback counters. The share popup
 * is replaced by a scene that copies its parameters into the fixture, so a test can call the
 * popup's callbacks by hand.
 */
#include "game/share/mgr_appshare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/popup/mgr_popup.h"
#include "common/social/share_env.h"

namespace sluice::game {
namespace {

using sluice::testing::ShareEnv;
using sluice::testing::withVersion;

// A stand-in for the share popup that keeps what it was opened with.
class SeenPopup : public DlgScene {
public:
    explicit SeenPopup(std::optional<SharePopupParams>& seen) : seen_(seen) {}
    void onCreate(const std::any& params) override {
        // The pointer form of any_cast gives null for another type instead of throwing, so wrong
        // parameters leave seen_ empty and the test's check of it fails.
        if (const auto* p = std::any_cast<SharePopupParams>(&params)) seen_ = *p;
    }

private:
    // Refers to the fixture's member, which must outlive the popup.
    std::optional<SharePopupParams>& seen_;
};

class AppshareTest : public ShareEnv {
protected:
    void SetUp() override {
        ShareEnv::SetUp();
        cfg.set("shortUrl", "https://sluice.test/s");
        mgr_popup.init();
        mgr_popup.registerPopup(POP_SHARE, [this] { return std::make_unique<SeenPopup>(seen); });
    }
    // The English table is left empty, so every text a test gets back comes from the base table.
    // Both files are written before the language is chosen.
    void useStrings(const std::string& table) {
        writeRes("lang/lang.jsn", table);
        writeRes("lang/lang_en.jsn", "{}");
        mgr_lang.useLanguage("en");
    }

    std::optional<SharePopupParams> seen;
};

// The search goes from key_type_channel to key_type to the bare key. For clear on twitter the
// message has its own channel string, while the title falls back to share_title_clear. For daily
// only share_title exists, so the message is empty.
TEST_F(AppshareTest, ContentTakesTheMostSpecificStringAndFillsItFromTheShareParameters) {
    useStrings(R"({
        "share_title": "Sluice",
        "share_title_clear": "Level {level} cleared",
        "share_message_clear": "I cleared {level} in {time} {unknown}",
        "share_message_clear_twitter": "#Sluice {level} in {time}, {level}!",
        "share_image_clear_email": "images/clear_mail.png"
    })");
    // The time is a number on purpose: it must come out as the text 12. A placeholder without a
    // parameter stays as written, and one that occurs twice is filled twice.
    const Json clear{{"level", "1 - 3"}, {"time", 12}};
    struct Case {
        const char* type;
        const char* channel;
        Json params;
        ShareContent want;
    };
    const std::vector<Case> cases{
        {"clear", "twitter", clear, {"https://sluice.test/s", "", "Level 1 - 3 cleared", "#Sluice 1 - 3 in 12, 1 - 3!"}},
        {"clear", "email", clear,
         {"https://sluice.test/s", "images/clear_mail.png", "Level 1 - 3 cleared", "I cleared 1 - 3 in 12 {unknown}"}},
        {"daily", "facebook", clear, {"https://sluice.test/s", "", "Sluice", ""}},
        {"clear", "facebook", Json(), {"https://sluice.test/s", "", "Level {level} cleared", "I cleared {level} in {time} {unknown}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " on " + c.channel);
        const ShareContent got = MgrAppshare::content(c.type, c.channel, c.params);
        EXPECT_EQ(got.link, c.want.link);
        EXPECT_EQ(got.image, c.want.image);
        EXPECT_EQ(got.title, c.want.title);
        EXPECT_EQ(got.message, c.want.message);
    }
}

TEST_F(AppshareTest, TheShippedStringsGiveEveryShareATitleAMessageAndAPicture) {
    for (const std::string& lang : sluice::testing::shippedLanguages()) {
        mgr_lang.useLanguage(lang);
        for (const char* type : {"clear", "anything"}) {
            for (std::string_view channel : SHARE_CHANNELS) {
                SCOPED_TRACE(lang + " " + type + " " + std::string(channel));
                // Only level and time are supplied, so a shipped text with any other placeholder
                // keeps its brace and fails below.
                const ShareContent got = MgrAppshare::content(type, std::string(channel), Json{{"level", "2 - 7"}, {"time", "00:31"}});
                EXPECT_FALSE(got.title.empty());
                EXPECT_FALSE(got.message.empty());
                EXPECT_EQ(got.message.find('{'), std::string::npos) << got.message;
                EXPECT_EQ(got.image, "images/share.png");
                EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(SLUICE_BUILD_RES) / got.image));
            }
        }
    }
}

TEST_F(AppshareTest, OnlyTheAnswerTravelsWithTheReport) {
    EXPECT_EQ(MgrAppshare::extraParams(Json{{"answer", "7"}, {"level", 3}}), (Json{{"answer", "7"}}));
    EXPECT_EQ(MgrAppshare::extraParams(Json{{"level", 3}}), Json::object());
    // A bare string is not an object, and must give an empty object even though its text is the
    // wanted key.
    EXPECT_EQ(MgrAppshare::extraParams(Json("answer")), Json::object());
}

TEST_F(AppshareTest, TheChannelIsAskedForOnlyWhenThereIsAChoice) {
    // The desktop offers only Facebook: no popup.
    mgr_appshare.share("", "clear", Json::object(), countSuccess(), countFailure());
    EXPECT_EQ(mgr_popup.loadedCount(), 0u);
    EXPECT_EQ(facebook.logins.size(), 1u);
    // Nothing has answered the login started above, so the manager is reset before the next share.
    mgr_facebook.reset();

    // A named channel is used as it is, reported with the answer.
    mgr_appshare.share("email", "clear", Json{{"answer", 5}}, countSuccess(), countFailure());
    ASSERT_EQ(composers.mails.size(), 1u);
    rt.advance(100);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(analyticsEvents().back()["params"], (Json{{"answer", 5}, {"platform", "email"}}));

    // An iPhone can also tweet: the player chooses, over a half-dark modal backdrop.
    shareOn(withVersion(testing::iosDevice(), "12"));
    // Counters of its own, because the fixture's success count is already 1 from the mail.
    int completed = 0, errors = 0;
    mgr_appshare.share("", "clear", Json{{"level", "1 - 2"}}, [&] { ++completed; }, [&] { ++errors; });
    DlgScene* popup = mgr_popup.loaded(POP_SHARE);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->shareType, "clear");
    EXPECT_EQ(seen->shareParams, (Json{{"level", "1 - 2"}}));
    seen->onComplete();
    seen->onError();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(errors, 1);
    ASSERT_EQ(popup->bg().numChildren(), 1u);
    EXPECT_DOUBLE_EQ(popup->bg().child(0)->alpha, 0.5);
    // The one login is still that of the desktop share at the top.
    EXPECT_EQ(facebook.logins.size(), 1u) << "nothing is shared before the player chooses";
}

TEST_F(AppshareTest, APopupThatCannotOpenIsAnError) {
    // Two channels make the popup necessary; with a single one the share would go ahead without
    // it.
    shareOn(withVersion(testing::iosDevice(), "12"));
    mgr_popup.reset();  // nothing registered
    mgr_appshare.share("", "clear", Json::object(), countSuccess(), countFailure());
    // Checked without advancing the clock: the failure must be reported before share returns.
    EXPECT_EQ(failures, 1);
    EXPECT_NE(errorLog().find("the share popup cannot be shown"), std::string::npos) << errorLog();
}

}  // namespace
}  // namespace sluice::game
