// A long session through the real program: from the main menu into every stage and through its
// 20 levels with their solutions, with random touches, popups opened and closed, suspends, replays
// and screen changes in between, and the program's memory recorded at the main menu before and
// after each stage. The run must end normally (under AddressSanitizer: with no error and no
// leak), every level must be cleared, and the live heap must not grow from stage to stage.
//
// The default is the short form for every test run (two stages, a few minutes of virtual time).
// The long form is scripts/soak.sh: SLUICE_SOAK_STAGES=5, SLUICE_SOAK_MINUTES=20.

#include <cstdio>
#include <map>
#include <random>

#include "game/board/constant.h"
#include "game/e2e/e2e_support.h"

namespace sluice::game::e2e {
namespace {

int envNumber(const char* name, int fallback, int low, int high) {
    const char* value = std::getenv(name);
    if (!value || !*value) return fallback;
    return std::clamp(std::atoi(value), low, high);
}

// Points of the current layouts (content units of a 640 x 1136 area) that have no id of their
// own to press: the button of the stage page on show, and the level picker's close button.
constexpr const char* TAP_STAGE_PAGE = "tap 320 763\n";
constexpr const char* TAP_PICKER_CLOSE = "tap 559 159\n";

double scriptMs(const std::string& script) {
    double ms = 0;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("wait ", 0) == 0) ms += std::stod(line.substr(5));
        if (line.rfind("drag ", 0) == 0) ms += std::stod(line.substr(line.rfind(' ') + 1));
    }
    return ms;
}

class SoakScript {
public:
    // Memory figures go to memoryFile at the main menu before and after each stage, where no
    // board or popup is left: what a stage took it must have given back there.
    SoakScript(unsigned seed, int stages, double idlePerLevelMs, std::string memoryFile)
        : random_(seed), stages_(stages), idleMs_(idlePerLevelMs), memoryFile_(std::move(memoryFile)) {}

    std::string build() {
        std::ostringstream s;
        s << "# splash, then the main menu\nwait 5000\n";
        for (int stage = 1; stage <= stages_; ++stage) {
            s << "memory " << memoryFile_ << "\n";
            s << "# stage " << stage << "\n"
              << "press btnSettings\nwait 800\npress btnClose\nwait 800\n"
              << "press btnPlay\nwait 1200\n" << TAP_STAGE_PAGE << "wait 1200\npress btnLevel\nwait 500\n";
            for (int level = 1; level <= Constant::LEVEL_COUNT; ++level) playLevel(s, stage, level);
            // Back to the stage screen, whose level picker reopens; close it, turn to the next
            // page (remembered when the screen is left) and go back to the main menu.
            s << "press btnMenu\nwait 1500\n" << TAP_PICKER_CLOSE << "wait 800\n";
            if (stage < Constant::STAGE_COUNT) s << "press btnNext\nwait 1000\n";
            s << "press btnBack\nwait 1500\n";
        }
        s << "memory " << memoryFile_ << "\nquit\n";
        return s.str();
    }

private:
    // Solving takes long in a sanitizer build: each level once for all the scripts of a run.
    static const std::string& solution(int id) {
        static std::map<int, std::string> solved;
        auto it = solved.find(id);
        if (it == solved.end()) it = solved.emplace(id, solutionScript(id)).first;
        return it->second;
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // Touches while the start signal runs, which the board must ignore, then the rest of it.
    void startSignal(std::ostringstream& s) {
        int used = 0;
        for (int n = pick(0, 3); n > 0; --n) {
            const int x = pick(20, 620), y = pick(140, 1100);
            if (pick(0, 1)) {
                s << "tap " << x << " " << y << "\nwait 60\n";
                used += 60;
            } else {
                s << "drag " << x << " " << y << " " << pick(20, 620) << " " << pick(140, 1100) << " 150\n";
                used += 150;
            }
        }
        s << "wait " << 1400 - used << "\n";
    }

    // Taps on the clear popup's panel away from its buttons, then some time with it on show.
    void lingerOnClear(std::ostringstream& s) {
        for (int n = pick(0, 2); n > 0; --n) s << "tap " << pick(90, 550) << " " << pick(340, 520) << "\nwait 80\n";
        if (idleMs_ > 0) s << "wait " << static_cast<int>(idleMs_) << "\n";
    }

    void playLevel(std::ostringstream& s, int stage, int level) {
        const int id = (stage - 1) * Constant::LEVEL_COUNT + level;
        s << "# level " << stage << "-" << level << "\n";
        startSignal(s);
        if (level % 4 == 2) s << "press btnPause\nwait 600\npress btnClose\nwait 600\n";
        if (level % 5 == 3) s << "suspend\nwait 300\nresume\nwait 100\n";
        s << solution(id) << AFTER_CLEAR;
        // The 100th clear brings the ending over the clear popup.
        if (stage == Constant::STAGE_COUNT && level == Constant::LEVEL_COUNT) s << "wait 600\npress btnContinue\nwait 600\n";
        lingerOnClear(s);
        if (level % 7 == 4) {
            s << "press btnRestart\nwait 500\n";
            startSignal(s);
            s << solution(id) << AFTER_CLEAR;
        }
        if (level < Constant::LEVEL_COUNT) s << "press btnNext\nwait 500\n";
    }

    std::mt19937 random_;
    int stages_;
    double idleMs_;
    std::string memoryFile_;
};

// The script lines before the one a failed run names ("line N: ..."), to see where it went astray.
std::string scriptContext(const std::string& script, const std::string& errors) {
    const auto at = errors.find("line ");
    if (at == std::string::npos) return {};
    const int failed = std::atoi(errors.c_str() + at + 5);
    std::istringstream lines(script);
    std::string out, line;
    for (int n = 1; std::getline(lines, line) && n <= failed; ++n) {
        if (n > failed - 30) out += std::to_string(n) + ": " + line + "\n";
    }
    return out;
}

// The error log's entries.
std::string errorEntries(const std::string& log) {
    std::istringstream lines(log);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" Line:") != std::string::npos) out += line + "\n";
    }
    return out;
}

// Freed blocks that the allocator keeps in its per-thread caches count as in use in its
// figures, and which ones sit there at a given moment is a matter of chance. Without those
// caches the heap figure is the live blocks alone.
std::string withoutThreadCaches() {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    const std::string mine = "glibc.malloc.tcache_count=0";
    return "GLIBC_TUNABLES=" + (tunables && *tunables ? std::string(tunables) + ":" + mine : mine);
}

struct Sample {
    long long ms = 0;
    long long heap = 0, rss = 0;
};

std::vector<Sample> samples(const fs::path& file) {
    std::vector<Sample> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        Sample s;
        if (std::sscanf(line.c_str(), "%lld heap=%lld rss=%lld", &s.ms, &s.heap, &s.rss) == 3) out.push_back(s);
    }
    return out;
}

TEST(SoakE2E, StagesOfPlayWithTouchesPopupsAndScreenChangesLeaveMemoryFlat) {
    const int stages = envNumber("SLUICE_SOAK_STAGES", 2, 2, Constant::STAGE_COUNT);
    const int minutes = envNumber("SLUICE_SOAK_MINUTES", 3, 1, 240);
    const unsigned seed = static_cast<unsigned>(envNumber("SLUICE_SOAK_SEED", 7, 0, 1 << 30));
    GameRun game("soak");
    game.extraEnv.push_back(withoutThreadCaches());
    const std::string memory = game.file("memory.txt").string();

    // Idle time on the clear popups makes up the virtual time the session is asked to last.
    const double base = scriptMs(SoakScript(seed, stages, 0, memory).build());
    const double idle = std::max(0.0, (minutes * 60000.0 - base) / (stages * Constant::LEVEL_COUNT));
    const std::string script = SoakScript(seed, stages, idle, memory).build();
    const double total = scriptMs(script);
    std::printf("soak: %d stage(s), seed %u, %.1f minutes of virtual time\n", stages, seed, total / 60000);
    ASSERT_GE(total, minutes * 60000.0);
    if (const char* keep = std::getenv("SLUICE_SOAK_SCRIPT")) std::ofstream(keep) << script;  // to replay by hand

    ASSERT_EQ(game.run(script, NO_LEVEL), 0) << game.errors() << scriptContext(script, game.errors());

    auto settings = game.settings();
    ASSERT_TRUE(settings);
    for (int id = 1; id <= stages * Constant::LEVEL_COUNT; ++id) {
        EXPECT_EQ(settings->value("_" + std::to_string(id), false), true) << "level " << id << " was not cleared";
    }
    EXPECT_EQ(errorEntries(GameRun::readText(game.file("documents/error.log"))), "") << "error entries during the session";

    const auto atMenu = samples(memory);
    ASSERT_EQ(atMenu.size(), static_cast<std::size_t>(stages + 1));
    for (std::size_t i = 0; i < atMenu.size(); ++i) {
        std::printf("soak memory at the menu %-15s %6.1f min  heap %8.2f MiB (%lld bytes)  rss %8.2f MiB\n",
                    i == 0 ? "before stage 1" : ("after stage " + std::to_string(i)).c_str(), atMenu[i].ms / 60000.0,
                    atMenu[i].heap / 1048576.0, atMenu[i].heap, atMenu[i].rss / 1048576.0);
    }
    // The first stage fills what lasts the whole run (parsed layout documents, fonts, the
    // screens' first builds); from then on the heap at the menu must stay where it was. Sounds
    // and music run on the virtual clock like everything else, so a seed gives the same figures
    // on a loaded machine as on an idle one, give or take a KiB of the allocator's placement,
    // and the bound can be tight enough that a leak of 1 MiB a stage fails it.
    constexpr long long kSlack = 256 << 10;
    const Sample& first = atMenu[1];
    const Sample& last = atMenu.back();
    EXPECT_LE(last.heap, first.heap + kSlack)
        << "the live heap at the menu grew from " << first.heap << " bytes after stage 1 to " << last.heap;
}

}  // namespace
}  // namespace sluice::game::e2e
