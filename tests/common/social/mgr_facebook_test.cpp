/*
 * Follows a single sharing command through mgr_facebook: the call stores it and asks for a login,
 * the login event turns it into a dialog or a request, and the answer or an error ends it through
 * the success or the failure callback. A recording fake plays the other side, so the tests fire
 * each event by hand and look at the state in between. While a command is pending, others are
 * refused. The counters for both callbacks add up within a test unless it sets them back.
 */
#include "common/social/mgr_facebook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "share_env.h"

namespace sluice {
namespace {

using testing::ShareEnv;
using Kind = MgrFacebook::CommandKind;

class FacebookTest : public ShareEnv {
protected:
    void SetUp() override {
        ShareEnv::SetUp();
        cfg.set("fbAppID", "4242");
        shareOn(testing::iosDevice());
    }
    // Starts the dialog that the tests share and returns false when the command is refused. The
    // description is a single space, which has to arrive unchanged.
    bool postDialog() {
        return mgr_facebook.postToWallDialog("https://sluice.test/s", "https://img.test/p.png", "Sluice", "Cleared!",
                                             " ", countSuccess(), countFailure());
    }
};

TEST_F(FacebookTest, DialogLogsInWithThePublishingPermissionThenRunsTheFeedDialog) {
    ASSERT_TRUE(postDialog());
    EXPECT_TRUE(mgr_facebook.busy());
    ASSERT_EQ(facebook.logins.size(), 1u);
    EXPECT_EQ(facebook.logins[0].appId, "4242");
    EXPECT_EQ(facebook.logins[0].permissions, std::vector<std::string>{"publish_actions"});
    EXPECT_TRUE(facebook.dialogs.empty()) << "nothing is posted before the login";

    facebook.session("login");
    ASSERT_EQ(facebook.dialogs.size(), 1u);
    EXPECT_EQ(facebook.dialogs[0].target, "feed");
    // On iOS the dialog returns to the shared link itself, so that address is expected twice, as
    // link and as redirect_uri.
    EXPECT_EQ(facebook.dialogs[0].params, (std::map<std::string, std::string>{{"link", "https://sluice.test/s"},
                                                                               {"picture", "https://img.test/p.png"},
                                                                               {"name", "Sluice"},
                                                                               {"caption", "Cleared!"},
                                                                               {"description", " "},
                                                                               {"redirect_uri", "https://sluice.test/s"}}));
    // The answer ends the command: one callback runs and the manager is free for the next one.
    facebook.dialogAnswer("fbconnect://success?post_id=1_2");
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(mgr_facebook.busy());

    // Off iOS the dialog returns to Facebook's own page.
    shareOn(testing::androidDevice());
    ASSERT_TRUE(postDialog());
    facebook.session("login");
    EXPECT_EQ(facebook.dialogs.back().params.at("redirect_uri"), MgrFacebook::CONNECT_SUCCESS_URL);
}

TEST_F(FacebookTest, DialogAnswersDecideTheOutcome) {
    struct Case {
        const char* answer;
        int successes, failures;
    };
    // All three answers begin with the same success address, so the address proves nothing. The
    // post_id is what tells a finished post from a closed or cancelled dialog.
    const std::vector<Case> cases{
        {"fbconnect://success?post_id=100_200", 1, 0},
        {"fbconnect://success", 0, 1},  // closed without posting
        {"fbconnect://success?error_code=4201&error_msg=User+canceled", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Set back for each answer, so the expected numbers describe one dialog.
        successes = failures = 0;
        ASSERT_TRUE(postDialog());
        facebook.session("login");
        facebook.dialogAnswer(c.answer);
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(failures, c.failures);
        EXPECT_FALSE(mgr_facebook.busy());
    }
}

TEST_F(FacebookTest, OneCommandAtATime) {
    ASSERT_TRUE(postDialog());
    EXPECT_FALSE(postDialog());
    EXPECT_FALSE(mgr_facebook.postToWallDirect("l", "p", "n", "c", "d", countSuccess(), countFailure()));
    // The photo exists, so the upload below is refused because another command is pending and not
    // because its file is missing.
    writeDoc("photo.png", "png");
    EXPECT_FALSE(mgr_facebook.uploadLocalImage("photo.png", platform::FileArea::Documents, "m", countSuccess(),
                                               countFailure()));
    EXPECT_FALSE(mgr_facebook.uploadScreenSnap("m", countSuccess(), countFailure()));
    // One entry for each refused call: the dialog, the direct post, the local image and the screen
    // image.
    EXPECT_EQ(countOf(errorLog(), "error mgr_facebook busy!"), 4u) << errorLog();
    EXPECT_EQ(facebook.logins.size(), 1u);
    EXPECT_EQ(successes + failures, 0) << "a refused command calls nothing back";
    EXPECT_EQ(mgr_facebook.pendingKind(), Kind::Dialog);

    // The answer goes to the first command, and a callback may start the next one at once.
    int chained = 0;
    // The first dialog is still pending, and without the reset the next command would be refused
    // as well.
    mgr_facebook.reset();
    // The success callback starts a dialog while the answer to this post is still being handled.
    // This works only if the finished command is cleared before the callback runs: cleared later,
    // it would cause a refusal or take the new command with it.
    ASSERT_TRUE(mgr_facebook.postToWallDirect("l", "p", "n", "c", "d", [&] {
        ++successes;
        if (postDialog()) ++chained;
    }, countFailure()));
    facebook.session("login");
    ASSERT_EQ(facebook.requests.size(), 1u);
    EXPECT_EQ(facebook.requests[0].target, "me/feed");
    EXPECT_EQ(facebook.requests[0].method, "POST");
    EXPECT_EQ(facebook.requests[0].params,
              (std::map<std::string, std::string>{{"link", "l"}, {"picture", "p"}, {"name", "n"}, {"caption", "c"},
                                                  {"description", "d"}}));
    facebook.requestAnswer();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(mgr_facebook.pendingKind(), Kind::Dialog);
}

TEST_F(FacebookTest, ErrorsAreShownAndFail) {
    struct Case {
        const char* error;
        std::string message;
    };
    // The second text differs from the first just by the missing full stop and is shown as it
    // came.
    const std::vector<Case> cases{
        {"The request timed out.", mgr_lang.getString("shareerror_message_facebook")},
        {"The request timed out", "The request timed out"},  // only the exact text is translated
        {"Session expired", "Session expired"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        failures = 0;
        ASSERT_TRUE(postDialog());
        // The error arrives while the login is still outstanding, so it has to end a command that
        // has not been carried out yet.
        facebook.error(c.error);
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alert()->title, mgr_lang.getString("shareerror_title_facebook"));
        EXPECT_EQ(alert()->message, c.message);
        EXPECT_EQ(alert()->buttons, std::vector<std::string>{mgr_lang.getString("shareerror_button_facebook")});
        EXPECT_EQ(failures, 1);
        EXPECT_FALSE(mgr_facebook.busy());
        // Closes the alert, so that the next round does not look at this one.
        rt.alerts().pressButton(1);
    }
    EXPECT_EQ(successes, 0);
    // The comparisons above would also hold if getString gave the same substitute text on both
    // sides, so the keys are checked separately.
    for (const char* key : {"shareerror_title_facebook", "shareerror_message_facebook", "shareerror_button_facebook"}) {
        EXPECT_TRUE(mgr_lang.stringExists(key)) << key;
    }
}

TEST_F(FacebookTest, StaleSessionLogsInAgainAndRepeatsTheDialog) {
    ASSERT_TRUE(postDialog());
    facebook.session("login");
    // Code 104 does not fail the command as 4201 does in the test of the dialog answers. It logs
    // out, keeps the command and logs in again.
    facebook.dialogAnswer("fbconnect://success?error_code=104&error_msg=Requires+valid+signature");
    EXPECT_EQ(facebook.logouts, 1);
    EXPECT_TRUE(mgr_facebook.busy()) << "the logout event must not drop the command";
    // The new login waits about 100 ms: after 90 ms there is still one login, after 110 ms there
    // are two.
    rt.advance(90);
    EXPECT_EQ(facebook.logins.size(), 1u);
    rt.advance(20);
    ASSERT_EQ(facebook.logins.size(), 2u);
    EXPECT_EQ(facebook.logins[1].permissions, std::vector<std::string>{"publish_actions"});

    facebook.session("login");
    ASSERT_EQ(facebook.dialogs.size(), 2u);
    // The repeated dialog has to carry the same values as the first, and the caller sees a single
    // success with no failure before it.
    EXPECT_EQ(facebook.dialogs[1].params, facebook.dialogs[0].params);
    facebook.dialogAnswer("fbconnect://success?post_id=7");
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
}

TEST_F(FacebookTest, OtherSessionEventsDropTheCommandSilently) {
    ASSERT_TRUE(postDialog());
    // A logout leaves the command pending, which the repeated login after a stale session depends
    // on. A cancelled login drops it, and neither callback is called.
    facebook.session("logout");
    EXPECT_TRUE(mgr_facebook.busy());
    facebook.session("loginCancelled");
    EXPECT_FALSE(mgr_facebook.busy());
    EXPECT_EQ(successes + failures, 0);
    EXPECT_TRUE(postDialog());
}

TEST_F(FacebookTest, SimulatorAsksWhetherTheShareWentThrough) {
    for (int button : {1, 2}) {
        SCOPED_TRACE(button);
        shareOn(platform::DeviceProfile{});
        // Takes the place of the recording fake and answers the login by itself, so the clock is
        // moved here instead of firing events.
        platform::SimulatedFacebook simulated(rt);
        platform_->setFacebook(&simulated);
        successes = failures = 0;

        ASSERT_TRUE(postDialog());
        // The two steps stop at 50 ms and 120 ms, on either side of the simulated login.
        rt.advance(50);
        EXPECT_EQ(alert(), nullptr);
        rt.advance(70);  // the simulated login comes 100 ms later
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alert()->title, "facebook share simulator");
        EXPECT_EQ(alert()->message, "share  succeed or not?");
        EXPECT_EQ(alert()->buttons, (std::vector<std::string>{"YES", "NO"}));
        EXPECT_TRUE(mgr_facebook.busy());
        // Buttons are counted from 1: 1 is YES and counts as a success, 2 is NO and counts as a
        // failure.
        rt.alerts().pressButton(button);
        EXPECT_EQ(successes, button == 1 ? 1 : 0);
        EXPECT_EQ(failures, button == 2 ? 1 : 0);
        EXPECT_FALSE(mgr_facebook.busy());
        // The simulator object ends with this round, so the platform has to let go of its pointer
        // first.
        platform_->setFacebook(nullptr);
    }
}

TEST_F(FacebookTest, UploadsSendTheImageFile) {
    writeDoc("photo.png", "png bytes");
    ASSERT_TRUE(mgr_facebook.uploadLocalImage("photo.png", platform::FileArea::Documents, "Look!", countSuccess(),
                                              countFailure()));
    facebook.session("login");
    ASSERT_EQ(facebook.requests.size(), 1u);
    EXPECT_EQ(facebook.requests[0].target, "me/photos");
    // The source is the full path, worked out from the file name and the area given in the call.
    EXPECT_EQ(facebook.requests[0].params,
              (std::map<std::string, std::string>{{"message", "Look!"}, {"source", docPath("photo.png").string()}}));
    facebook.requestAnswer();
    EXPECT_EQ(successes, 1);

    // The screen goes to the temporary area first.
    std::filesystem::create_directories(root_ / "tmp");
    // The capture writes a known text to the path it is given. Reading that text back from the
    // uploaded path shows that the capture and the upload use the same file.
    platform_->setScreenCapture([](const std::string& path) { return platform::FileAreas::writeFile(path, "shot"); });
    ASSERT_TRUE(mgr_facebook.uploadScreenSnap("My board", countSuccess(), countFailure()));
    facebook.session("login");
    ASSERT_EQ(facebook.requests.size(), 2u);
    const std::string snap = (root_ / "tmp" / MgrFacebook::SCREEN_SNAP_FILE).string();
    EXPECT_EQ(facebook.requests[1].params.at("source"), snap);
    EXPECT_EQ(platform::FileAreas::readFile(snap), "shot");
}

TEST_F(FacebookTest, UploadsWithoutAnImageFailAtOnce) {
    // The image is looked for before the login, so no login is asked for. Unlike a refusal for
    // being busy, which calls nothing back, this one returns false and also calls failure, which
    // makes two failures with the capture that does not succeed.
    EXPECT_FALSE(mgr_facebook.uploadLocalImage("missing.png", platform::FileArea::Documents, "m", countSuccess(),
                                               countFailure()));
    platform_->setScreenCapture([](const std::string&) { return false; });
    EXPECT_FALSE(mgr_facebook.uploadScreenSnap("m", countSuccess(), countFailure()));
    EXPECT_EQ(failures, 2);
    EXPECT_FALSE(mgr_facebook.busy());
    EXPECT_TRUE(facebook.logins.empty());
}

}  // namespace
}  // namespace sluice
