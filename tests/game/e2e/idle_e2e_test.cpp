// The idle path through the whole game: frames without work skipped and pictures drawn only
// when they change give the same pictures, step for step, as every frame run and drawn; and
// nothing runs or draws while nothing moves.

#include "rules/board/codes.h"
#include "game/e2e/e2e_support.h"

namespace sluice::game::e2e {
namespace {

// Screenshots at every step that matters, many of them in the middle of an animation, from the
// splash screen through the menus into a level, a drag, a clear and back.
std::string walk(const GameRun& game, const std::string& framesFile) {
    const auto level = levelGrid(2);
    if (!level) return "# no level 2\n";
    // A brick of level 1-2 that fills one cell, and an open cell beside it: the drag takes it
    // there, holds it, and brings it back.
    std::pair<double, double> brick{0, 0}, beside{0, 0};
    for (int x = 1; x <= level->width() && beside.first == 0; ++x) {
        for (int y = 1; y <= level->height() && beside.first == 0; ++y) {
            const MapCode code = level->get(x, y);
            if (!isBrick(code)) continue;
            int cells = 0;
            for (int i = 1; i <= level->width(); ++i) {
                for (int j = 1; j <= level->height(); ++j) cells += level->get(i, j) == code ? 1 : 0;
            }
            if (cells != 1) continue;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                if (level->get(x + dx, y + dy) == RulesConstant::MAP_ITEM_PATH && beside.first == 0) {
                    brick = cellCentre(*level, {}, x, y);
                    beside = cellCentre(*level, {}, x + dx, y + dy);
                }
            }
        }
    }
    int shot = 0;
    const auto screenshot = [&] { return "screenshot " + game.file("shot" + std::to_string(++shot) + ".png").string() + "\n"; };
    const std::string frames = "frames " + framesFile + "\n";
    std::ostringstream s;
    s << "wait 500\n" << screenshot()                        // the logo fading in
      << "wait 3000\n" << screenshot() << frames             // the menu
      << "wait 10000\n" << frames << screenshot()            // ten seconds of nothing
      << "press btnSettings\nwait 150\n" << screenshot()     // the popup on its way in
      << "wait 600\n" << screenshot() << "key escape\nwait 600\n"
      << "press btnPlay\nwait 200\n" << screenshot()         // the cross-fade
      << "wait 900\npress btnNext\nwait 300\n" << screenshot()  // a page sliding
      << "wait 700\npress btnPrev\nwait 700\npress btnStage\nwait 700\n" << screenshot()
      << "tap 263 423\nwait 300\n" << screenshot()           // level 2 and its start signal
      << AFTER_START_SIGNAL << screenshot() << frames
      // The finger moves only once the brick has settled under it.
      << "touch began " << brick.first << " " << brick.second << "\nwait 300\n"
      << "touch moved " << beside.first << " " << beside.second << "\nwait 60\n" << screenshot()
      << "wait 1000\n" << frames << "wait 1500\n" << frames << screenshot()  // held still
      << "touch moved " << brick.first << " " << brick.second << "\nwait 600\n"
      << "touch ended " << brick.first << " " << brick.second << "\nwait 200\n" << screenshot()
      << "wait 250\n" << screenshot()                        // the timer label's pulse
      << solutionScript(2) << "wait 300\n" << screenshot()   // water on its way
      << AFTER_CLEAR << screenshot()                         // the clear popup
      << "press btnMenu\nwait 300\n" << screenshot() << "wait 1200\n" << screenshot() << "quit\n";
    return s.str();
}

struct FrameCounts {
    long long at = 0, run = 0, drawn = 0;
};

std::vector<FrameCounts> readFrames(const fs::path& file) {
    std::vector<FrameCounts> out;
    std::ifstream in(file);
    std::string run, drawn;
    FrameCounts c;
    while (in >> c.at >> run >> drawn) {
        c.run = std::stoll(run.substr(run.find('=') + 1));
        c.drawn = std::stoll(drawn.substr(drawn.find('=') + 1));
        out.push_back(c);
    }
    return out;
}

TEST(IdleE2E, SkippingIdleFramesAndUnchangedPicturesShowsTheSamePictures) {
    GameRun every("idle_off");
    every.extraArgs = {"--idle", "off"};
    ASSERT_EQ(every.run(walk(every, every.file("frames.txt").string()), NO_LEVEL), 0) << every.errors();
    GameRun idle("idle_on");
    idle.extraArgs = {"--idle", "on"};
    ASSERT_EQ(idle.run(walk(idle, idle.file("frames.txt").string()), NO_LEVEL), 0) << idle.errors();

    int compared = 0;
    for (int i = 1;; ++i) {
        const std::string name = "shot" + std::to_string(i) + ".png";
        if (!fs::exists(every.file(name))) break;
        ASSERT_TRUE(fs::exists(idle.file(name))) << name;
        EXPECT_TRUE(GameRun::readText(every.file(name)) == GameRun::readText(idle.file(name))) << name << " differs";
        ++compared;
    }
    EXPECT_EQ(compared, 18);

    const auto all = readFrames(every.file("frames.txt"));
    const auto busy = readFrames(idle.file("frames.txt"));
    ASSERT_EQ(all.size(), 5u);
    ASSERT_EQ(busy.size(), 5u);
    // Every frame runs without the idle path: 30 a second.
    EXPECT_NEAR(static_cast<double>(all[1].run - all[0].run), 300, 1);
    // The menu at rest: not one frame run, not one picture drawn in ten seconds.
    EXPECT_EQ(busy[1].run - busy[0].run, 0);
    EXPECT_EQ(busy[1].drawn - busy[0].drawn, 0);
    // A brick held still after its glide: frames run while it settles; then, over a second and a
    // half, only the play clock's tick each second runs a frame and draws.
    EXPECT_LT(busy[3].run - busy[2].run, 30);
    EXPECT_LE(busy[4].run - busy[3].run, 2);
    EXPECT_LE(busy[4].drawn - busy[3].drawn, 2);
    EXPECT_LT(busy.back().run, all.back().run / 3);
}

// The tutorial hand of level 1-1 sweeps without end: on the idle path every frame still runs and
// every one is drawn, 30 a second, as without it.
TEST(IdleE2E, SomethingMovingIsDrawnThirtyTimesASecond) {
    for (const char* idle : {"on", "off"}) {
        GameRun game(std::string("idle_moving_") + idle);
        game.extraArgs = {"--idle", idle};
        const std::string frames = "frames " + game.file("frames.txt").string() + "\n";
        ASSERT_EQ(game.run("wait 3000\n" + frames + "wait 2000\n" + frames + "quit\n"), 0) << game.errors();
        const auto counts = readFrames(game.file("frames.txt"));
        ASSERT_EQ(counts.size(), 2u);
        EXPECT_NEAR(static_cast<double>(counts[1].run - counts[0].run), 60, 1) << "--idle " << idle;
        EXPECT_NEAR(static_cast<double>(counts[1].drawn - counts[0].drawn), 60, 1) << "--idle " << idle;
    }
}

}  // namespace
}  // namespace sluice::game::e2e
