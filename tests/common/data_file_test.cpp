/*
 * Checks how data files are read, decoded and saved, with a new scratch folder for each test.
 * Bytes put into the test's res/ or documents come back through mgr_res or sptools, and error.log
 * is then read to see what was reported. The resource reader takes plain JSON as well as the
 * scrambled form that starts with nz, while the toolkit's loader takes plain JSON alone. Counts of
 * log entries depend on the fixture's configuration and on what earlier steps of the same test
 * have logged.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/data_file.h"
#include "base/enc.h"
#include "core_test_env.h"

namespace sluice {
namespace {

using testing::CoreEnv;

const std::string BOM = "\xEF\xBB\xBF";
const std::string LEVEL = R"({"width":5,"height":6,"map":[[-1,100,1000],[1,1,-29]]})";

class DataFiles : public CoreEnv {
protected:
    // The base set-up resets the services, so the configuration has to come after it. Error
    // entries then reach error.log, which the tests below count.
    void SetUp() override {
        CoreEnv::SetUp();
        quietConfig();
    }
};

TEST_F(DataFiles, ResourceNames) {
    EXPECT_EQ(mgr_res.getFileName("images/stage_3.png"), "res/images/stage_3.png");
    const ResourceLocation where = mgr_res.getFileNameArray("images/stage_3.png");
    EXPECT_EQ(where.fn, "res/images/stage_3.png");
    EXPECT_EQ(where.dir, platform::FileArea::Resource);
    // The names above are relative and start with res/; pathOf gives the full path inside the
    // scratch folder.
    EXPECT_EQ(mgr_res.pathOf("dat/x.jsn"), resPath("dat/x.jsn"));
}

TEST_F(DataFiles, ReadObjfromFileAcceptsBothFormsAndAByteOrderMark) {
    const Json expected = Json::parse(LEVEL);
    // 1 << 20 is 1,048,576 letters without a line break, so a reader with a fixed line buffer
    // would cut the text.
    const std::string longLine = R"({"text":")" + std::string(1 << 20, 'w') + R"("})";
    struct Case {
        const char* what;
        std::string bytes;
        Json value;
    } cases[] = {
        {"plain", LEVEL, expected},
        {"plain after a byte-order mark", BOM + LEVEL, expected},
        {"scrambled", wrapDataFile(LEVEL), expected},
        {"scrambled, byte-order mark inside", wrapDataFile(BOM + LEVEL), expected},
        {"top-level list", "[1,2,3]", Json::array({1, 2, 3})},
        {"top-level text", "\"just text\"", Json("just text")},
        {"one very long line", longLine, Json::parse(longLine)},
    };
    // The cases share one file name, so each read has to see the new bytes: an answer kept from
    // the first case would fail at the top-level list.
    for (const auto& c : cases) {
        writeRes("dat/case.jsn", c.bytes);
        const auto value = mgr_res.readObjfromFile("dat/case.jsn");
        ASSERT_TRUE(value) << c.what;
        EXPECT_EQ(*value, c.value) << c.what;
    }
    // One check after the loop covers all cases, as nothing clears the log in between.
    EXPECT_EQ(errorLog(), "");
}

TEST_F(DataFiles, BrokenDataFilesGiveNothingAndTwoErrorEntries) {
    // LEVEL has 54 bytes, so the truncated case keeps 27 and ends right after the key "map",
    // before its colon. A byte-order mark is accepted inside the scrambled form but not before nz,
    // which must be the first two bytes. The zero-byte case gives its length, since a plain
    // literal would end at the zero.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated", LEVEL.substr(0, LEVEL.size() / 2)},
        {"not UTF-8", "{\"name\":\"\xff\xfe\xc0\"}"},
        {"nz then garbage", "nz\x13\x37garbage!!\x01"},
        {"nz and nothing else", "nz"},
        {"byte-order mark before nz", BOM + wrapDataFile(LEVEL)},
        {"zero bytes", std::string("{\0}", 3)},
    };
    for (const auto& c : cases) {
        // Each case starts without a log, so the exact counts below belong to that case alone.
        std::filesystem::remove(docPath("error.log"));
        writeRes("dat/bad.jsn", c.bytes);
        EXPECT_FALSE(mgr_res.readObjfromFile("dat/bad.jsn")) << c.what;
        const std::string entries = errorLog();
        EXPECT_EQ(countOf(entries, " Line:"), 2u) << c.what << "\n" << entries;
        EXPECT_EQ(countOf(entries, "=================Error in safe_call :safeJsnDecode\t"), 1u) << c.what;
        EXPECT_EQ(countOf(entries, "parse_error"), 1u) << c.what;
    }
}

TEST_F(DataFiles, NestingDeeperThanTheLimitDoesNotDecode) {
    // Copying, comparing and writing a value recurse per level: a deeper file would overflow
    // the stack long after it was read.
    const auto nested = [](int levels) {
        // Even levels open a list and odd ones an object, so both kinds count towards the depth:
        // nested(3) is [{"k":[0]}]. The closing loop runs backwards to match the innermost bracket
        // first.
        std::string text;
        for (int i = 0; i < levels; ++i) text += i % 2 ? "{\"k\":" : "[";
        text += "0";
        for (int i = levels - 1; i >= 0; --i) text += i % 2 ? "}" : "]";
        return text;
    };
    // Exactly MAX_JSON_DEPTH levels must still decode, and the value must survive a copy, a
    // comparison and a dump; one level more is refused below.
    writeRes("dat/deep.jsn", nested(MAX_JSON_DEPTH));
    const auto deepest = mgr_res.readObjfromFile("dat/deep.jsn");
    ASSERT_TRUE(deepest);
    const Json copy = *deepest;
    EXPECT_EQ(copy, *deepest);
    EXPECT_EQ(Json::parse(copy.dump()), copy);
    EXPECT_EQ(errorLog(), "");

    for (const int levels : {MAX_JSON_DEPTH + 1, 200000}) {
        writeRes("dat/deep.jsn", nested(levels));
        EXPECT_FALSE(mgr_res.readObjfromFile("dat/deep.jsn")) << levels;
    }
    // The log was empty before the loop and is not cleared in it, so two means one entry for each
    // refused depth.
    EXPECT_EQ(countOf(errorLog(), "=================Error in safe_call :safeJsnDecode\t"), 2u) << errorLog();
}

// Members keep the order of the file; a key given twice keeps its first place and its last value.
TEST_F(DataFiles, DecodingKeepsMemberOrderAndTheLastValueOfARepeatedKey) {
    // The outer b keeps its first place but ends as [4]; inside a, y is replaced by 3 together
    // with the list and object it held first.
    const auto decoded = decodeJsonText(R"({"b":1,"a":{"y":[1,{"z":0,"y":2}],"x":2,"y":3},"b":[4],"c":null})", nullptr);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->dump(), R"({"b":[4],"a":{"y":3,"x":2},"c":null})");
    std::string wide = "{";
    // Keys repeat after 40,000 members, so k0 to k9999 come twice. k0 gets 0 and later 40000,
    // while k39999 comes once and keeps 39999.
    for (int i = 0; i < 50000; ++i) wide += (i ? ",\"k" : "\"k") + std::to_string(i % 40000) + "\":" + std::to_string(i);
    wide += "}";
    const auto many = decodeJsonText(wide, nullptr);
    ASSERT_TRUE(many);
    ASSERT_EQ(many->size(), 40000u);
    EXPECT_EQ(many->begin().key(), "k0");
    EXPECT_EQ(many->at("k0"), 40000);
    EXPECT_EQ(many->at("k39999"), 39999);
}

TEST_F(DataFiles, MissingFilesGiveNothingWithoutAnEntry) {
    EXPECT_FALSE(mgr_res.readObjfromFile("dat/none.jsn"));
    EXPECT_FALSE(mgr_res.getResString("dat/none.jsn"));
    EXPECT_FALSE(sptools.loadJsnfromFile(docPath("none.jsn")));
    // An empty path counts as a missing file: no value and no log entry.
    EXPECT_FALSE(sptools.loadStringfromFile({}));
    EXPECT_EQ(errorLog(), "");
}

TEST_F(DataFiles, GetResStringIsTheRawBytes) {
    const std::string scrambled = wrapDataFile(LEVEL);
    writeRes("dat/raw.jsn", scrambled);
    // The nz prefix and the scrambling are still there; only readObjfromFile undoes them.
    EXPECT_EQ(mgr_res.getResString("dat/raw.jsn"), scrambled);
}

TEST_F(DataFiles, PlainJsonFilesOfTheToolkit) {
    const Json board = Json::parse(LEVEL);
    ASSERT_TRUE(sptools.saveJsntoFile(docPath("7.jsn"), board));
    EXPECT_EQ(sptools.loadJsnfromFile(docPath("7.jsn")), board);
    // The file holds exactly the compact dump, with no byte-order mark, prefix or final line
    // break.
    EXPECT_EQ(readDoc("7.jsn"), board.dump());

    writeDoc("bom.jsn", BOM + LEVEL);
    EXPECT_EQ(sptools.loadJsnfromFile(docPath("bom.jsn")), board);

    // The toolkit reads plain files only: a scrambled one is no JSON to it.
    writeDoc("nz.jsn", wrapDataFile(LEVEL));
    EXPECT_FALSE(sptools.loadJsnfromFile(docPath("nz.jsn")));
    EXPECT_EQ(countOf(errorLog(), "Error in safe_call :safeJsnDecode"), 1u);
}

TEST_F(DataFiles, SavingReplacesTheFileWholeOrNotAtAll) {
    writeDoc("board.jsn", "old");
    EXPECT_TRUE(sptools.saveStringtoFile(docPath("board.jsn"), "new content"));
    EXPECT_EQ(readDoc("board.jsn"), "new content");
    // A temporary left beside the saved file would show up here by the .tmp- in its name.
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "documents")) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
    // A folder that cannot exist (its parent is a file): false, nothing written.
    EXPECT_FALSE(sptools.saveStringtoFile(docPath("board.jsn") / "child.jsn", "x"));
    EXPECT_FALSE(sptools.saveStringtoFile({}, "x"));
    EXPECT_EQ(readDoc("board.jsn"), "new content");
}

TEST_F(DataFiles, FileExistsAndCopyFile) {
    EXPECT_FALSE(sptools.fileExists(docPath("a.jsn")));
    // The length of 9 keeps the bytes after the embedded zero; the copy must also leave \xff and
    // \r\n as they are.
    writeDoc("a.jsn", std::string("bytes\0\xff\r\n", 9));
    EXPECT_TRUE(sptools.fileExists(docPath("a.jsn")));
    EXPECT_FALSE(sptools.fileExists(root_ / "documents"));  // a folder is no file to read

    ASSERT_TRUE(sptools.copyFile(docPath("a.jsn"), docPath("b.jsn")));
    EXPECT_EQ(readDoc("b.jsn"), readDoc("a.jsn"));

    writeDoc("c.jsn", "kept");
    // A missing source must fail before the target is touched, or the old content would be lost.
    EXPECT_FALSE(sptools.copyFile(docPath("missing.jsn"), docPath("c.jsn")));
    EXPECT_EQ(readDoc("c.jsn"), "kept");
    EXPECT_FALSE(sptools.copyFile(docPath("a.jsn"), docPath("a.jsn") / "x"));
}

}  // namespace
}  // namespace sluice
