// sluice-levels verify DIR        checks the level files 1.jsn .. 100.jsn of DIR
// sluice-levels solve FILE        prints an optimal solution of one level
// sluice-levels generate ...      writes new levels (see usage)
//
// Every command plays by the rules library the board plays by, so what it says about a level is
// what a player meets.

#include <cstdio>
#include <string_view>
#include <vector>

#include "commands.h"

namespace sluice::levels_tool {

int usage() {
    std::fputs(
        "usage: sluice-levels verify DIR [--max-states N] [--jobs N]\n"
        "       sluice-levels solve FILE [--max-states N]\n"
        "       sluice-levels generate --plan FILE --out DIR [--only ID[,ID...]] [--jobs N]\n"
        "       sluice-levels generate --size WxH --bricks MIX --drags T[:MIN-MAX] --out FILE\n"
        "                              [--walls N] [--spare N] [--seed S] [--layouts N] [--max-boards N]\n"
        "  MIX lists brick kinds with counts, e.g. 1:2,I2:3,L3:1,O4:1,S2:1 (kinds: 1, I2, I3, L3, L4,\n"
        "  O4, S2; I2, I3 and S2 take h or v for a fixed orientation, as in I2v)\n",
        stderr);
    return 2;
}

}  // namespace sluice::levels_tool

int main(int argc, char** argv) {
    using namespace sluice::levels_tool;
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    const std::string_view command = args.front();
    const Args rest = Args(args).subspan(1);
    if (command == "verify") return verifyCommand(rest);
    if (command == "solve") return solveCommand(rest);
    if (command == "generate") return generateCommand(rest);
    return usage();
}
