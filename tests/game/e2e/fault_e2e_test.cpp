// The real program under faults of its surroundings: a documents folder it cannot write, a full
// disk, no audio device, no fonts, a missing picture. Each time level 1-1 is played through its
// solution, the run ends normally and the fault is written as an error entry.

#include <sys/stat.h>

#include "game/e2e/e2e_support.h"

namespace sluice::game::e2e {
namespace {

std::string text(const Json& dump, const std::string& id) {
    const Json* node = findNode(dump, id);
    return node ? node->value("text", std::string()) : std::string();
}

double width(const Json& dump, const std::string& id) {
    const Json* node = findNode(dump, id);
    return node && node->contains("bounds") ? (*node)["bounds"].value("width", 0.0) : 0.0;
}

// What the program printed: error entries go to the console (errorprint), with the rest.
std::string console(const GameRun& game) { return game.output(); }

std::string playLevelOne(const GameRun& game, const std::string& dumpName) {
    return std::string(AFTER_START_SIGNAL) + solutionScript(1) + AFTER_CLEAR + game.dumpStep(dumpName);
}

std::vector<std::string> temporaries(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (e.path().filename().string().find(".tmp-") != std::string::npos) out.push_back(e.path().filename());
    }
    return out;
}

// A documents folder the program cannot write into. chmod does not stop root, so when it does
// not stop this process either, the folder is put below a regular file, where it cannot exist.
fs::path unwritableHome(const GameRun& game) {
    const fs::path home = game.file("readonly");
    fs::create_directories(home / "documents");
    fs::create_directories(home / "caches");
    ::chmod((home / "documents").c_str(), 0555);
    if (std::ofstream(home / "documents" / "probe")) {
        fs::remove(home / "documents" / "probe");
        const fs::path blocked = game.file("blocked");
        std::ofstream(blocked) << "a file, not a folder";
        return blocked;
    }
    return home;
}

enum class Fault { ReadOnly, Full };

TEST(FaultE2E, UnwritableDocumentsKeepProgressInMemoryAndPlayGoesOn) {
    for (const Fault fault : {Fault::ReadOnly, Fault::Full}) {
        const bool full = fault == Fault::Full;
        SCOPED_TRACE(full ? "full disk" : "read-only documents");
        GameRun game(full ? "full" : "readonly");
        std::string padded;
        if (full) {
            // A settings file larger than the cap: every save fails part way, as on a full disk,
            // while the dumps, under the cap, are still written. Within what a settings file
            // may hold, so the game reads it.
            padded = "{";
            for (int i = 0; padded.size() < (3 << 18); ++i) {
                padded += "\"pad" + std::to_string(i) + "\":\"" + std::string(256, 'p') + "\",";
            }
            padded.back() = '}';
            fs::create_directories(game.file("documents"));
            std::ofstream(game.file("documents/settings.jsn"), std::ios::binary) << padded;
            game.fileSizeLimit = 1 << 19;
        } else {
            game.programHome = unwritableHome(game);
        }
        const std::string script =
            playLevelOne(game, "clear1.json") + "press btnRestart\nwait 500\n" + playLevelOne(game, "clear2.json") + "quit\n";
        ASSERT_EQ(game.run(script), 0) << game.errors();

        auto first = game.dump("clear1.json");
        auto second = game.dump("clear2.json");
        ASSERT_TRUE(first && second) << game.errors();
        EXPECT_TRUE(shown(*first, "sprStar"));
        EXPECT_TRUE(shown(*first, "sprStarGray")) << "a first clear";
        // The clear and the best time of the first play are remembered without the file.
        EXPECT_FALSE(shown(*second, "sprStarGray")) << "the clear of the first play was forgotten";
        EXPECT_TRUE(shown(*second, "lblBestTime")) << "the best time of the first play was forgotten";
        EXPECT_NE(console(game).find("mgr_settings.save cannot write"), std::string::npos) << console(game);
        if (full) {
            EXPECT_EQ(GameRun::readText(game.file("documents/settings.jsn")), padded) << "the old file was damaged";
            EXPECT_EQ(temporaries(game.file("documents")), std::vector<std::string>{});
        }
    }
}

struct MissingPiece {
    const char* name;
    std::vector<std::string> env;
    bool withoutStarPicture;
    const char* entry;  // part of the error entry that names it
};

TEST(FaultE2E, AMissingDeviceFontOrPictureIsLoggedAndTheLevelStillPlays) {
    const std::vector<MissingPiece> cases = {
        {"audio", {"SDL_AUDIODRIVER=no_such_driver"}, false, "no audio device"},
        {"font", {"FONTCONFIG_FILE=@/empty-fonts.conf"}, false, "fontconfig finds no fonts"},
        {"picture", {}, true, "images/star.png is missing"},
    };
    for (const auto& piece : cases) {
        SCOPED_TRACE(piece.name);
        GameRun game(std::string("missing_") + piece.name);
        std::ofstream(game.file("empty-fonts.conf")) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
        for (std::string entry : piece.env) {
            if (auto at = entry.find('@'); at != std::string::npos) entry.replace(at, 1, game.home().string());
            game.extraEnv.push_back(entry);
        }
        if (piece.withoutStarPicture) {
            // A copy of the resources under a name of its own, without one picture.
            const fs::path res = game.file("resources-copy");
            fs::copy(SLUICE_BUILD_RES, res, fs::copy_options::recursive);
            fs::remove(res / "images" / "star.png");
            game.extraArgs = {"--res", res.string()};
        }
        ASSERT_EQ(game.run(playLevelOne(game, "clear.json") + "quit\n"), 0) << game.errors();

        EXPECT_NE(console(game).find(piece.entry), std::string::npos) << console(game);
        const std::string errorLog = GameRun::readText(game.file("documents/error.log"));
        EXPECT_NE(errorLog.find(piece.entry), std::string::npos) << errorLog;
        auto clear = game.dump("clear.json");
        ASSERT_TRUE(clear);
        EXPECT_EQ(text(*clear, "lblLevel"), "1 - 1") << "the clear popup did not open";
        EXPECT_GT(width(*clear, "lblLevel"), 0) << "its text is not drawn";
        EXPECT_EQ(shown(*clear, "sprStar"), !piece.withoutStarPicture);
        auto settings = game.settings();
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->value("_1", false), true) << "the clear was not saved";
    }
}

}  // namespace
}  // namespace sluice::game::e2e
