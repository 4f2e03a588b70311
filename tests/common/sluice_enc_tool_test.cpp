// The scrambler tool as the build runs it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/data_file.h"
#include "core_test_env.h"
#include "support/program_run.h"

namespace sluice {
namespace {

using testing::CoreEnv;

// The tool is built beside the resources the tests read.
const std::string TOOL = std::string(SLUICE_BUILD_RES) + "/../tools/sluice-enc/sluice-enc";

class EncTool : public CoreEnv {
protected:
    // Puts the tool's path in front of the arguments and returns the exit code: 0 for success, 1
    // for input it cannot use, 2 for a wrong command line. args is a copy, so the insert does not
    // touch the caller's list.
    int run(std::vector<std::string> args) const {
        args.insert(args.begin(), TOOL);
        return testing::runProgram(args).exitCode;
    }
    std::string in(const std::string& name) const { return resPath(name).string(); }
};

TEST_F(EncTool, ScrambledFilesAreWhatTheGameReads) {
    // Stops here with the path when the tool was not built, so that its absence is not mistaken
    // for a wrong result.
    ASSERT_TRUE(std::filesystem::exists(TOOL)) << TOOL;
    quietConfig();
    const std::string level = R"({"width":2,"height":2,"map":[[1000,100],[-1,3]]})";
    writeRes("dat/plain.jsn", level);

    ASSERT_EQ(run({"scramble", in("dat/plain.jsn"), in("dat/levels/1.jsn")}), 0);
    const auto scrambled = platform::FileAreas::readFile(resPath("dat/levels/1.jsn"));
    ASSERT_TRUE(scrambled);
    EXPECT_EQ(scrambled->substr(0, 2), "nz");
    // The two-byte mark is the whole growth; the text keeps its length when scrambled.
    EXPECT_EQ(scrambled->size(), level.size() + 2);
    EXPECT_EQ(mgr_res.readObjfromFile("dat/levels/1.jsn"), Json::parse(level));

    // Scrambling a scrambled file changes nothing; unscrambling gives the text back.
    ASSERT_EQ(run({"scramble", in("dat/levels/1.jsn"), in("dat/again.jsn")}), 0);
    EXPECT_EQ(platform::FileAreas::readFile(resPath("dat/again.jsn")), scrambled);
    ASSERT_EQ(run({"unscramble", in("dat/levels/1.jsn"), in("dat/back.jsn")}), 0);
    EXPECT_EQ(platform::FileAreas::readFile(resPath("dat/back.jsn")), level);
    // unscramble also takes a file that is already plain and copies it unchanged.
    ASSERT_EQ(run({"unscramble", in("dat/plain.jsn"), in("dat/copy.jsn")}), 0);
    EXPECT_EQ(platform::FileAreas::readFile(resPath("dat/copy.jsn")), level);
}

TEST_F(EncTool, BadInputFailsTheBuildStep) {
    writeRes("dat/broken.jsn", "{\"width\":");
    EXPECT_EQ(run({"scramble", in("dat/broken.jsn"), in("dat/out.jsn")}), 1);
    // A refused input must leave no output behind, or a later step could take it for a finished
    // file.
    EXPECT_FALSE(std::filesystem::exists(resPath("dat/out.jsn")));
    EXPECT_EQ(run({"scramble", in("dat/missing.jsn"), in("dat/out.jsn")}), 1);
    // The input is broken as well, yet the answer is 2 and not 1, so the unknown command decides.
    EXPECT_EQ(run({"rot13", in("dat/broken.jsn"), in("dat/out.jsn")}), 2);
    EXPECT_EQ(run({"scramble"}), 2);
}

}  // namespace
}  // namespace sluice
