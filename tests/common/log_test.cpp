// <cmath> first on purpose: its ::log must not get in the way of the log service.
#include <cmath>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "common/toolkit/safe_call.h"
#include "core_test_env.h"

namespace sluice {

// Code inside the namespace reaches the service unqualified, the maths function through std::.
static double logFromInsideTheNamespace() {
    // The logarithm of 1 is 0, which the caller looks for in the console text as "inside", a tab
    // and "0".
    log.debug("inside", std::log(1.0));
    return std::log(std::exp(2.0));
}

namespace {

using testing::CoreEnv;

// Formats the address with %p so that an expected text can contain the addresses of this very run.
std::string identity(const void* p) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "table: %p", p);
    return buffer;
}

// Every "table: <address>" as "table: ID".
std::string withoutAddresses(std::string text) {
    const std::string tag = "table: ";
    // Searching resumes one character after the last match, so the tag just handled is not found
    // again and the changed length of the text does not matter.
    for (auto at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
        auto end = at + tag.size();
        // Accepting 'x' beside the hex digits takes in a "0x" prefix: "table: 0x7f10 {" becomes
        // "table: ID {".
        while (end < text.size() &&
               (std::isxdigit(static_cast<unsigned char>(text[end])) || text[end] == 'x'))
            ++end;
        text.replace(at + tag.size(), end - at - tag.size(), "ID");
    }
    return text;
}

// Only absent values at the end are dropped; one in the middle is written as nil to keep the
// positions. The first value stays even when it is absent, so a lone nullopt gives "nil" and a
// tab. An empty optional, a null C string and a null Json all count as absent, which is why the
// row ending in Json() stops after "true".
TEST(LogMessage, ValuesAreTabSeparatedAndTrailingAbsentOnesDropped) {
    struct Case {
        std::vector<LogValue> values;
        std::string message;
    } cases[] = {
        {{toLogValue("a"), toLogValue(std::nullopt), toLogValue("b")}, "a\tnil\tb\t"},
        {{toLogValue("a"), toLogValue(std::nullopt)}, "a\t"},
        {{toLogValue(std::nullopt)}, "nil\t"},
        {{toLogValue(std::optional<int>()), toLogValue(std::optional<int>(4))}, "nil\t4\t"},
        {{toLogValue(1), toLogValue(2.5), toLogValue(true), toLogValue(Json())}, "1\t2.5\ttrue\t"},
        {{toLogValue(std::string("x")), toLogValue(static_cast<const char*>(nullptr)), toLogValue(3)},
         "x\tnil\t3\t"},
    };
    for (const auto& c : cases) EXPECT_EQ(logMessage(c.values), c.message);
}

TEST(LogMessage, NestedTablesStopBelowThreeLevels) {
    auto a = makeLogTable();
    auto b = makeLogTable();
    auto c = makeLogTable();
    c->set("x", toLogValue(1));
    b->set("flag", toLogValue(true)).set("deep", LogValue(c));
    a->set("name", toLogValue("a")).set(7, toLogValue(1.5)).set("child", LogValue(b));

    // The indentation follows the length of the key. "[child]" starts at column 2, and its 7
    // characters plus the 4 of the arrow put the closing brace at column 13 and the entries at 15.
    // The notice for the table that is too deep stays at 15, while its brace moves to 15 + 6 + 4 =
    // 25. Entries appear in the order they were set, with text and number keys mixed.
    const std::string expected = identity(a.get()) +
                                 " {\n"
                                 "  [name] => \"a\"\n"
                                 "  [7] => 1.5\n"
                                 "  [child] => " +
                                 identity(b.get()) +
                                 " {\n"
                                 "               [flag] => true\n"
                                 "               [deep] => " +
                                 identity(c.get()) +
                                 " {\n"
                                 "               more than 3 level\n"
                                 "                         }\n"
                                 "             }\n"
                                 "}\n\n";
    EXPECT_EQ(logValueText(LogValue(a)), expected);
}

TEST(LogMessage, SharedAndCyclicTablesAreShownOnce) {
    auto a = makeLogTable();
    auto shared = makeLogTable();
    shared->set("v", toLogValue(1));
    // "self" is a real cycle, while "two" merely repeats a table that is already finished. Both
    // must print a star and the identity, so tables are remembered for the whole text and not just
    // along the current branch.
    a->set("self", LogValue(a)).set("one", LogValue(shared)).set("two", LogValue(shared));

    const std::string expected = identity(a.get()) +
                                 " {\n"
                                 "  [self] => " +
                                 identity(a.get()) +
                                 " {\n"
                                 "              *" +
                                 identity(a.get()) +
                                 "\n"
                                 "            }\n"
                                 "  [one] => " +
                                 identity(shared.get()) +
                                 " {\n"
                                 "             [v] => 1\n"
                                 "           }\n"
                                 "  [two] => " +
                                 identity(shared.get()) +
                                 " {\n"
                                 "             *" +
                                 identity(shared.get()) +
                                 "\n"
                                 "           }\n"
                                 "}\n\n";
    EXPECT_EQ(logValueText(LogValue(a)), expected);
    a->clear();  // break the cycle so the table is freed
}

TEST(LogMessage, JsonObjectsAndListsRenderLikeTables) {
    const Json value = {{"id", "btnPlay"}, {"pos", {10, 20}}, {"none", nullptr}};
    // The tables made from the JSON value are not reachable from here, so their addresses are
    // masked instead of predicted. List entries are numbered from 0, and a null inside an object
    // is shown even though it comes last.
    EXPECT_EQ(withoutAddresses(logValueText(toLogValue(value))),
              "table: ID {\n"
              "  [id] => \"btnPlay\"\n"
              "  [pos] => table: ID {\n"
              "             [0] => 10\n"
              "             [1] => 20\n"
              "           }\n"
              "  [none] => nil\n"
              "}\n\n");
    // A text that is not inside a table gets neither quotes nor a line end.
    EXPECT_EQ(logValueText(toLogValue(Json("plain"))), "plain");
}

class LogEntries : public CoreEnv {
protected:
    void SetUp() override {
        CoreEnv::SetUp();
        // Everything is switched on, so that a test can turn off one switch and see its effect
        // alone.
        useDefaultConfig({{"debug", true},
                          {"debugprint", true},
                          {"debuglog", true},
                          {"errorprint", true},
                          {"errorlog", true}});
    }
    // Start and read must come in pairs: GoogleTest allows one capture of stdout at a time, and
    // reading the text ends it.
    static void startConsole() { ::testing::internal::CaptureStdout(); }
    static std::string console() { return ::testing::internal::GetCapturedStdout(); }
};

TEST_F(LogEntries, DebugEntriesNameTheCallerAndItsFileOnce) {
    startConsole();
    // The two log calls must stay on the two lines directly below this one, because the expected
    // texts are built from first and first + 1.
    const int first = __LINE__ + 1;
    log.debug("init begin");
    log.debug("two", 2);
    const std::string out = console();
    EXPECT_EQ(out, "\nlog_test.cpp\nLine" + std::to_string(first) + ": init begin\t\nLine" +
                       std::to_string(first + 1) + ": two\t2\t\n");

    const std::string file = debugLog();
    // The log file uses carriage return and line feed where the console has a bare line feed, and
    // it too names the source file just once for both entries.
    EXPECT_EQ(countOf(file, "\r\nlog_test.cpp\r\n"), 1u) << file;
    EXPECT_NE(file.find(" Line:" + std::to_string(first) + ": init begin\t\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find(" Line:" + std::to_string(first + 1) + ": two\t2\t\r\n"), std::string::npos);
    EXPECT_TRUE(log.execFileName().ends_with("log_test.cpp"));
}

TEST_F(LogEntries, AnotherSourceFilePrintsItsNameFirst) {
    startConsole();
    log.debug("here");
    // The exception makes safe_call write its own entry from safe_call.cpp. That changes the
    // current file name, so log_test.cpp has to be announced again for the entry after it.
    safe_call("elsewhere", nullptr, [] { throw std::runtime_error("x"); });
    log.debug("back");
    const std::string out = console();
    EXPECT_EQ(countOf(out, "\nlog_test.cpp\n"), 2u) << out;
    EXPECT_EQ(countOf(out, "\nsafe_call.cpp\n"), 1u) << out;
}

TEST_F(LogEntries, FileNameLinesReachTheFileOnlyWithConsoleOutput) {
    // The entry itself still reaches the file, since debuglog stays on; just the line with the
    // source file name depends on console printing.
    cfg.set("debugprint", false);
    log.debug("quiet console");
    EXPECT_EQ(debugLog().find("log_test.cpp"), std::string::npos);
    EXPECT_NE(debugLog().find("quiet console"), std::string::npos);
}

TEST_F(LogEntries, EveryFileLineEndsWithCarriageReturnAndLineFeed) {
    auto t = makeLogTable();
    t->set("k", toLogValue("v"));
    // A table is logged because its text contains line feeds of its own, and each of them has to
    // be turned into the two-character ending as well.
    log.error("with a table", LogValue(t));
    const std::string file = errorLog();
    // Makes sure the table was written, since the loop below would pass on an empty log.
    ASSERT_NE(file.find("[k] => \"v\""), std::string::npos);
    for (std::size_t at = file.find('\n'); at != std::string::npos; at = file.find('\n', at + 1)) {
        ASSERT_GT(at, 0u);
        EXPECT_EQ(file[at - 1], '\r') << "at byte " << at;
    }
}

TEST_F(LogEntries, DebugOffWritesNoDebugEntryButErrorsStillGoOut) {
    // This switch outranks debugprint and debuglog, which are both still on. Errors do not depend
    // on it; they are governed by errorprint and errorlog, turned off further down.
    cfg.set("debug", false);
    startConsole();
    log.debug("hidden");
    log.error("shown");
    const std::string out = console();
    EXPECT_EQ(out.find("hidden"), std::string::npos);
    EXPECT_NE(out.find("shown"), std::string::npos);
    EXPECT_EQ(debugLog(), "");
    EXPECT_NE(errorLog().find("shown\t\r\n"), std::string::npos);

    cfg.set("errorprint", false);
    cfg.set("errorlog", false);
    log.error("dropped");
    EXPECT_EQ(errorLog().find("dropped"), std::string::npos);
}

TEST_F(LogEntries, StartingInDebugModeResetsOnlyTheDebugLog) {
    writeDoc("debug.log", "old run\r\n");
    writeDoc("error.log", "earlier error\r\n");
    log.initInFileEnd();
    // rfind with position 0 can match only at the very start, so the header has to be the first
    // text in the file.
    EXPECT_EQ(debugLog().rfind("logstart:", 0), 0u) << debugLog();
    EXPECT_EQ(debugLog().find("old run"), std::string::npos);
    EXPECT_EQ(errorLog(), "earlier error\r\n");

    // Out of debug mode the debug log is left alone.
    writeDoc("debug.log", "old run\r\n");
    cfg.set("debug", false);
    log.initInFileEnd();
    EXPECT_EQ(debugLog(), "old run\r\n");
}

TEST_F(LogEntries, AndroidLogFilesLiveInTheDownloadFolder) {
    platform::DeviceProfile android;
    android.os = platform::OperatingSystem::Android;
    makePlatform(android);
    cfg.set("appName", "MyApp");
    EXPECT_EQ(log.debugLogPath(), std::filesystem::path("/sdcard/Download/MyApp.debug.log"));
    EXPECT_EQ(log.errorLogPath(), std::filesystem::path("/sdcard/Download/MyApp.error.log"));
    // The paths follow the platform in use at the time of the call, so going back to the default
    // device moves the log back to the documents folder.
    makePlatform(platform::DeviceProfile{});
    EXPECT_EQ(log.debugLogPath(), docPath("debug.log"));
}

TEST_F(LogEntries, AnUnwritableLogFileIsDroppedSilently) {
    std::filesystem::create_directories(docPath("error.log"));  // a folder where the file should be
    // The test passes if this returns normally; there is no log text to compare.
    log.error("nowhere to go");
    SUCCEED();
}

TEST_F(LogEntries, TheServiceCoexistsWithTheMathsLog) {
    startConsole();
    EXPECT_DOUBLE_EQ(logFromInsideTheNamespace(), 2.0);
    // Outside the helper, both names are written out in full: sluice::log is the service and ::log
    // the maths function.
    sluice::log.debug("qualified", ::log(1.0));
    const std::string out = console();
    EXPECT_NE(out.find(": inside\t0\t"), std::string::npos) << out;
    EXPECT_NE(out.find(": qualified\t0\t"), std::string::npos) << out;
}

TEST(LogSplit, PiecesInOrderWithTheRestLast) {
    // Empty pieces are kept: two separators in a row give an empty text between them, and one at
    // the end gives an empty last piece. If the separator does not occur, the whole text is the
    // single piece.
    EXPECT_EQ(Log::Split("a,b,,c", ","), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(Log::Split("a,", ","), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(Log::Split("abc", "::"), (std::vector<std::string>{"abc"}));
}

}  // namespace
}  // namespace sluice
