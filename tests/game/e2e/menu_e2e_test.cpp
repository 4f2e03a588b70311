// The splash screen, the main menu, the settings popup and the hidden admin prompt, driven
// through the real program started as a player starts it.

#include "game/e2e/e2e_support.h"

namespace sluice::game::e2e {
namespace {

// The logo's sequence (2500 ms) and the cross-fade into the menu (400 ms).
constexpr const char* TO_MENU = "wait 3000\n";

// The settings popup shows, for each switch, the button that turns it the other way.
void expectSwitches(const std::optional<Json>& dump, bool musicOn, bool soundOn, const char* when) {
    // A failed ASSERT_TRUE leaves just this helper, so the calling test goes on to its next check;
    // the text in when tells which of its dumps was missing.
    ASSERT_TRUE(dump) << when;
    // Both buttons of a pair are checked, so a popup that shows both or neither fails. With
    // musicOn true, btnMusicOff must be on show and btnMusicOn must not.
    EXPECT_EQ(shown(*dump, "btnMusicOff"), musicOn) << when;
    EXPECT_EQ(shown(*dump, "btnMusicOn"), !musicOn) << when;
    EXPECT_EQ(shown(*dump, "btnSoundOff"), soundOn) << when;
    EXPECT_EQ(shown(*dump, "btnSoundOn"), !soundOn) << when;
}

// Presses the hidden target count times, ms apart.
std::string adminPresses(int count, int ms) {
    std::string s;
    // The wait follows the last press too: adminPresses(9, 900) presses at 0, 900 and so on up to
    // 7200 ms and ends at 8100 ms, which is when a press appended after it lands.
    for (int i = 0; i < count; ++i) s += "press btn_admin\nwait " + std::to_string(ms) + "\n";
    return s;
}

// Opens the admin prompt, types text and confirms it.
std::string adminCode(const std::string& code) {
    // The tenth press comes 900 ms after the first, the prompt then has 200 ms before the typing
    // starts, and the waits add up to 1300 ms. The code becomes part of one script line, so it
    // must not hold a line break.
    return adminPresses(10, 100) + "wait 100\ntype " + code + "\npress btn_ok\nwait 200\n";
}

// The first file with this name below the folder.
std::optional<fs::path> findFile(const fs::path& folder, const std::string& name) {
    // The iteration order is unspecified, so with several matches any of them may come back. A
    // folder that does not exist throws instead of giving an empty result.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().filename() == name) return entry.path();
    }
    return std::nullopt;
}

TEST(MenuE2E, SplashCannotBeSkippedAndLeadsToTheMenu) {
    GameRun game("splash");
    std::ostringstream s;
    // The waits put the dumps at 300, 2400 and 3000 ms. The touches follow the first dump, as a
    // tap and as a separate began and ended pair, so a splash that either could skip would be gone
    // from late.json.
    s << "wait 300\n" << game.dumpStep("early.json")
      << "tap 320 568\ntouch began 100 100\ntouch ended 100 100\nwait 2100\n" << game.dumpStep("late.json")
      << "wait 600\n" << game.dumpStep("menu.json") << "quit\n";
    ASSERT_EQ(game.run(s.str(), NO_LEVEL), 0) << game.errors();

    auto early = game.dump("early.json");
    ASSERT_TRUE(early);
    const Json* logo = findNode(*early, "sprLogo");
    ASSERT_TRUE(logo);
    // A node without an alpha reads as -1.0 and fails. 300 ms into a fade of 1000 ms gives 0.3.
    EXPECT_NEAR(logo->value("alpha", -1.0), 0.3, 0.05) << "the logo fades in over one second";
    EXPECT_TRUE(shown(*early, "rectSplash"));
    // Null means that the button is not in the tree at all, which asks for more than its being
    // hidden.
    EXPECT_EQ(findNode(*early, "btnPlay"), nullptr);

    auto late = game.dump("late.json");  // 2.4 s: fading out, still the splash despite the touches
    ASSERT_TRUE(late);
    ASSERT_TRUE(findNode(*late, "sprLogo"));
    // 100 ms of the 2500 ms sequence are left here, so the logo is faint but must still be in the
    // scene.
    EXPECT_NEAR(findNode(*late, "sprLogo")->value("alpha", -1.0), 0.2, 0.05);
    EXPECT_EQ(findNode(*late, "btnPlay"), nullptr);

    auto menu = game.dump("menu.json");  // 3.0 s
    ASSERT_TRUE(menu);
    EXPECT_EQ(findNode(*menu, "sprLogo"), nullptr) << "the splash is destroyed";
    for (const char* id : {"btnPlay", "btnSettings", "btnGamecenter", "sprTitle", "btn_admin"}) {
        EXPECT_TRUE(shown(*menu, id)) << id;
    }
    EXPECT_FALSE(shown(*menu, "btnGM")) << "the stage-maker switch is absent on a fresh start";
    EXPECT_EQ(textOf(*menu, "lblVer"), "Ver 1.1");
    EXPECT_EQ(textOf(*menu, "lblPlay"), "Play");
}

TEST(MenuE2E, SettingsTogglesAreSavedAndComeBackAfterARestart) {
    GameRun game("settings");
    std::ostringstream s;
    s << TO_MENU << "press btnSettings\nwait 400\n" << game.dumpStep("opened.json")
      << "press btnMusicOff\nwait 50\npress btnSoundOff\nwait 50\n" << game.dumpStep("off.json")
      << "press btnClose\nwait 500\n" << game.dumpStep("closed.json") << "quit\n";
    ASSERT_EQ(game.run(s.str(), NO_LEVEL), 0) << game.errors();

    expectSwitches(game.dump("opened.json"), true, true, "fresh");
    expectSwitches(game.dump("off.json"), false, false, "both switched off");
    auto closed = game.dump("closed.json");
    ASSERT_TRUE(closed);
    EXPECT_EQ(findNode(*closed, "btnClose"), nullptr) << "the popup is destroyed after its exit";
    auto settings = game.settings();
    ASSERT_TRUE(settings);
    // The switches are stored as the numbers 0 and 1; a JSON false would not equal Json(0). A
    // missing key reads as null and fails the comparison too.
    EXPECT_EQ((*settings)["Settings.Music"], Json(0));
    EXPECT_EQ((*settings)["Settings.Sound"], Json(0));

    // A new run shows the switches as they were left; switching back on is saved too.
    std::ostringstream again;
    // Running the same GameRun again starts the program with the settings the first run left. The
    // dump is taken before btnMusicOn is pressed, so it shows the loaded state.
    again << TO_MENU << "press btnSettings\nwait 400\n" << game.dumpStep("again.json")
          << "press btnMusicOn\nwait 50\n" << game.dumpStep("music_on.json") << "quit\n";
    ASSERT_EQ(game.run(again.str(), NO_LEVEL), 0) << game.errors();
    expectSwitches(game.dump("again.json"), false, false, "after the restart");
    expectSwitches(game.dump("music_on.json"), true, false, "music back on");
    settings = game.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["Settings.Music"], Json(1));
    // The music alone was switched back on, so the 0 that stays here shows that one switch does
    // not overwrite the other's value.
    EXPECT_EQ((*settings)["Settings.Sound"], Json(0));
}

// The Bricks choice shows the style in use, switches it and is kept across runs.
TEST(MenuE2E, BricksChoiceSwitchesTheStyleAndIsKept) {
    GameRun game("bricks_choice");
    std::ostringstream s;
    s << TO_MENU << "press btnSettings\nwait 400\n" << game.dumpStep("first.json")
      << "press btnBricks\nwait 50\n" << game.dumpStep("distinct.json") << "quit\n";
    ASSERT_EQ(game.run(s.str(), NO_LEVEL), 0) << game.errors();
    const auto first = game.dump("first.json");
    const auto distinct = game.dump("distinct.json");
    ASSERT_TRUE(first && distinct);
    // Each dump is checked for both labels, so one press has to hide the old style's name as well
    // as show the new one's.
    EXPECT_TRUE(shown(*first, "lblBricksClassic"));
    EXPECT_FALSE(shown(*first, "lblBricksDistinct"));
    EXPECT_FALSE(shown(*distinct, "lblBricksClassic"));
    EXPECT_TRUE(shown(*distinct, "lblBricksDistinct"));
    auto settings = game.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["Settings.Bricks"], Json("Distinct"));

    std::ostringstream again;
    // The press comes after the dump, which therefore shows the stored choice. It then turns
    // Distinct back into Classic, so the same button leads both ways.
    again << TO_MENU << "press btnSettings\nwait 400\n" << game.dumpStep("again.json")
          << "press btnBricks\nwait 50\nquit\n";
    ASSERT_EQ(game.run(again.str(), NO_LEVEL), 0) << game.errors();
    const auto kept = game.dump("again.json");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(shown(*kept, "lblBricksDistinct")) << "the choice outlives the run";
    settings = game.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["Settings.Bricks"], Json("Classic"));
}

TEST(MenuE2E, TenPressesWithinNineSecondsOpenThePromptOnce) {
    GameRun game("admin_open");
    std::ostringstream s;
    // Counted from the first press, nine.json is taken at 8100 ms and the tenth press lands at the
    // same moment. The prompt is cancelled 100 ms later and the eleventh press follows at 8400 ms,
    // still close enough to the first to count with it, yet it must not open the prompt again.
    s << TO_MENU << adminPresses(9, 900) << game.dumpStep("nine.json") << adminPresses(1, 100)
      << game.dumpStep("ten.json") << "press btn_cancel\nwait 200\n"
      << adminPresses(1, 200) << game.dumpStep("eleven.json") << "quit\n";
    ASSERT_EQ(game.run(s.str(), NO_LEVEL), 0) << game.errors();

    auto nine = game.dump("nine.json");
    ASSERT_TRUE(nine);
    EXPECT_EQ(findNode(*nine, "alertBox"), nullptr);
    auto ten = game.dump("ten.json");
    ASSERT_TRUE(ten);
    EXPECT_TRUE(shown(*ten, "alertBox"));
    EXPECT_EQ(textOf(*ten, "alertTitle"), "Backdoor");
    EXPECT_EQ(textOf(*ten, "alertMsg"), "Enter text in the input box");
    auto eleven = game.dump("eleven.json");
    ASSERT_TRUE(eleven);
    EXPECT_EQ(findNode(*eleven, "alertBox"), nullptr) << "the eleventh press of the window opened it again";
}

TEST(MenuE2E, TenPressesSpreadOverTwelveSecondsDoNotOpenThePrompt) {
    GameRun game("admin_slow");
    std::ostringstream s;
    // Ten presses 1300 ms apart put 11700 ms between the first and the last, more than the ten
    // seconds a window lasts. The count alone must not open the prompt.
    s << TO_MENU << adminPresses(10, 1300) << game.dumpStep("after.json") << "quit\n";
    ASSERT_EQ(game.run(s.str(), NO_LEVEL), 0) << game.errors();
    auto after = game.dump("after.json");
    ASSERT_TRUE(after);
    EXPECT_EQ(findNode(*after, "alertBox"), nullptr);
}

TEST(MenuE2E, StageMakerCodesShowAndHideItsButtonAcrossRuns) {
    GameRun game("admin_maker");
    std::ostringstream s;
    // A new window for the second prompt: presses within ten seconds of the first would not open it.
    s << TO_MENU << adminCode("QJ") << game.dumpStep("wrong_case.json") << "wait 10000\n" << adminCode("qj")
      << game.dumpStep("on.json") << "quit\n";
    ASSERT_EQ(game.run(s.str(), NO_LEVEL), 0) << game.errors();
    auto wrongCase = game.dump("wrong_case.json");
    ASSERT_TRUE(wrongCase);
    // The code is case-sensitive: QJ is typed and confirmed like any other text but leaves the
    // button hidden.
    EXPECT_FALSE(shown(*wrongCase, "btnGM"));
    auto on = game.dump("on.json");
    ASSERT_TRUE(on);
    EXPECT_TRUE(shown(*on, "btnGM"));
    EXPECT_EQ(findNode(*on, "alertBox"), nullptr);
    // The optional is checked before the next line dereferences it, because reading through an
    // empty one is undefined.
    ASSERT_TRUE(game.settings());
    EXPECT_EQ((*game.settings())["stagemaker_on"], Json(true));

    std::ostringstream again;
    // The first dump comes before any code is typed, so a button seen there can come from the
    // saved setting alone. The new process also starts a new press window, so no long wait is
    // needed before this prompt.
    again << TO_MENU << game.dumpStep("restarted.json") << adminCode("qjoff") << game.dumpStep("off.json") << "quit\n";
    ASSERT_EQ(game.run(again.str(), NO_LEVEL), 0) << game.errors();
    auto restarted = game.dump("restarted.json");
    ASSERT_TRUE(restarted);
    EXPECT_TRUE(shown(*restarted, "btnGM")) << "the switch persists across runs";
    auto off = game.dump("off.json");
    ASSERT_TRUE(off);
    EXPECT_FALSE(shown(*off, "btnGM"));
    EXPECT_EQ((*game.settings())["stagemaker_on"], Json(false));
}

TEST(MenuE2E, DebugCodeShowsTheAlertAndLaterDebugLinesReachTheLog) {
    GameRun game("admin_debug");
    std::ostringstream s;
    // The alert has to be answered before btnSettings is pressed. Opening the settings popup then
    // gives the log something to record after the code was entered.
    s << TO_MENU << adminCode("tracein") << game.dumpStep("alert.json")
      << "alert 1\nwait 100\npress btnSettings\nwait 400\nquit\n";
    ASSERT_EQ(game.run(s.str(), NO_LEVEL), 0) << game.errors();

    auto alert = game.dump("alert.json");
    ASSERT_TRUE(alert);
    // The whole tree is searched as text, so the check does not depend on which node carries which
    // part of the message.
    const std::string dump = alert->dump();
    EXPECT_NE(dump.find("Debug mode on"), std::string::npos);
    EXPECT_NE(dump.find("debug.log write"), std::string::npos);
    auto debugLog = findFile(game.home(), "debug.log");
    ASSERT_TRUE(debugLog) << "no debug.log was written";
    const std::string lines = GameRun::readText(*debugLog);
    // The two searches together fix the moment logging starts: the popup opened after the code is
    // in the file, the start of the program is not.
    EXPECT_NE(lines.find("pop_settings"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("init begin"), std::string::npos) << "debug lines from before the code were written";
}

}  // namespace
}  // namespace sluice::game::e2e
