/*
 * Runs real downloads against a loopback HTTP server and checks the result each callback receives,
 * the bytes on disk and the names left in the folder. A worker does the transfer and queues a
 * completion; the callback runs when the test's own thread drains the queue, so a test sees no
 * result until it drains. The fixture offers two waits for this: one drains until a condition
 * holds, the other watches the queue fill without delivering anything. Because callbacks run on
 * the draining thread, the counters they change can be plain ints.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

#include "platform/runtime/main_queue.h"
#include "platform/web/web.h"
#include "platform/web/local_http_server.h"
#include "support/scratch_folder.h"

namespace sluice::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::LocalHttpServer;

// For requests that should finish at once: long enough never to trip on a loaded machine, and
// costing nothing when they do finish.
constexpr long kGenerousMs = 5000;

// A file that cannot be opened reads as an empty string, so comparing with "" does not show that
// the file exists. The tests pair it with filesIn() for that reason.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The temporary stream is destroyed at the end of the statement,
// so the bytes are flushed and the file closed before a download can touch it.
void writeAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Lists subfolders as well as files, so a leftover part file under an unexpected name still makes
// a comparison fail.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no particular order; sorting lets a test compare against a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// A port on 127.0.0.1 that is bound but never listens, so connecting to it is refused and no
// other program can start listening there during the test.
class ClosedPort {
public:
    // The zeroed address leaves the port at 0, which asks the kernel to pick a free one;
    // getsockname then reads back the choice. If any of the three calls fails, port_ stays 0, and
    // the test that uses it checks for that.
    ClosedPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            // The kernel reports the port in network byte order, while the URL needs the host's
            // number.
            port_ = ntohs(address.sin_port);
        }
    }
    ~ClosedPort() {
        // The socket stays open for the whole life of the object, because closing it would give
        // the port back for others to use.
        if (socket_ >= 0) ::close(socket_);
    }
    int port() const { return port_; }

private:
    int socket_;
    int port_ = 0;
};

// Holds everything a download needs. The queue is declared before the Web that is built on it, so
// it exists first and is destroyed later.
class WebDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A proxy from the environment would take loopback requests elsewhere.
        ::setenv("NO_PROXY", "127.0.0.1", 1);
        // A fatal failure here makes gtest skip the test body, so no download is tried against a
        // server that has no port.
        ASSERT_TRUE(server_.listening());
        folder_ = scratch_.path();
    }
    // Ends the Web, and any transfer still running, while the server, the queue and the scratch
    // folder are still alive. Tests that have already destroyed it are fine, since resetting an
    // empty unique_ptr does nothing.
    void TearDown() override { web_.reset(); }

    // Drains the queue on this thread until done() holds; false when that takes over 10 s.
    bool drainUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // The condition is tested before the deadline, so one that became true in the last drain
        // still counts as success. If it already holds on entry, nothing is drained at all.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(1ms);
            queue_.drain();
        }
        return true;
    }

    // Waits, without draining, until the worker has queued count completions.
    bool waitForPending(std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // Leaving the queue undrained keeps the test in the gap between a finished transfer and
        // its callback, which several tests need to inspect or cancel in.
        while (queue_.pending() < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Makes one download read like a blocking call by draining until its callback has stored a
    // result. An empty return means that no callback came in time; a failed download still returns
    // a result, with its failure set. Other callbacks that are due run during the same drains.
    std::optional<DownloadResult> fetch(const std::string& url, const fs::path& destination,
                                        DownloadOptions options = {}) {
        std::optional<DownloadResult> result;
        web_->download(url, destination, options, [&](const DownloadResult& r) { result = r; });
        if (!drainUntil([&] { return result.has_value(); })) return std::nullopt;
        return result;
    }

    LocalHttpServer server_;
    ClosedPort closedPort_;
    MainQueue queue_;
    // A pointer rather than a plain member, so that a test can destroy the Web half-way, even from
    // inside a callback. The true selects headless mode.
    std::unique_ptr<Web> web_ = std::make_unique<Web>(queue_, true);
    sluice::testing::ScratchFolder scratch_{"web"};
    fs::path folder_;
};

// Separates transfer from delivery: the completion is seen waiting in the queue while calls is
// still 0, and a single drain then runs the callback on this thread.
TEST_F(WebDownloadTest, WritesTheFileAndCallsBackOnlyFromTheDrainingThread) {
    const fs::path destination = folder_ / "page.txt";
    int calls = 0;
    std::thread::id callbackThread;
    DownloadResult result;
    web_->download(server_.url("/ok"), destination, {}, [&](const DownloadResult& r) {
        ++calls;
        callbackThread = std::this_thread::get_id();
        result = r;
    });

    // The transfer finishes on the worker, but nothing is called until the queue is drained.
    ASSERT_TRUE(waitForPending(1));
    EXPECT_EQ(calls, 0);

    queue_.drain();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(result.ok()) << result.error;
    EXPECT_FALSE(result.networkError());
    EXPECT_EQ(result.httpStatus, 200);
    EXPECT_EQ(result.path, destination);
    // The server's body is 13 characters long, so bytes counts the body alone, without headers.
    EXPECT_EQ(result.bytes, std::string(LocalHttpServer::kOkBody).size());
    EXPECT_EQ(readAll(destination), LocalHttpServer::kOkBody);
    EXPECT_EQ(filesIn(folder_), std::vector<std::string>{"page.txt"});  // no partial file left

    // A second drain must find nothing, which shows that a delivered completion has left the
    // queue.
    queue_.drain();
    EXPECT_EQ(calls, 1);
}

TEST_F(WebDownloadTest, SucceedsOnEmptyBodiesRedirectsAndBodiesExactlyAtTheLimit) {
    // An empty maxBytes means no limit is set.
    struct Case {
        const char* path;
        std::optional<std::uint64_t> maxBytes;
        std::string body;
    };
    // The limit is inclusive: 10000 bytes pass a limit of 10000. The chunked route sends the same
    // amount as ten pieces of 1000 without announcing a length, so the count taken while receiving
    // must agree at the boundary too.
    const Case cases[] = {
        {"/empty", std::nullopt, ""},
        {"/redirect-ok", std::nullopt, LocalHttpServer::kOkBody},
        {"/large", LocalHttpServer::kLargeBodyBytes,
         std::string(LocalHttpServer::kLargeBodyBytes, 'x')},
        {"/large-chunked", LocalHttpServer::kLargeBodyBytes,
         std::string(LocalHttpServer::kLargeBodyBytes, 'y')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const fs::path destination = folder_ / "file.bin";
        // Each case starts with old content in place, so success also proves replacement. For the
        // empty body, the file must end up with 0 bytes rather than keep "previous".
        writeAll(destination, "previous");
        // The braces fill the options in order: the timeout in milliseconds, then the size limit.
        const auto result = fetch(server_.url(c.path), destination, {kGenerousMs, c.maxBytes});
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->ok()) << result->error;
        EXPECT_EQ(result->bytes, c.body.size());
        EXPECT_EQ(readAll(destination), c.body);
        EXPECT_EQ(filesIn(folder_), std::vector<std::string>{"file.bin"});
    }
}

// Each failure is run twice, with the destination absent and with a file already there.
// networkError() is expected where no response arrived, as for a refused connection or a timeout,
// and httpStatus is then 0. Where a response did arrive, the status stays available beside the
// failure, for example 200 for a body over the limit or 302 for a refused redirect.
TEST_F(WebDownloadTest, FailuresLeaveTheDestinationAsItWas) {
    struct Case {
        const char* name;
        std::string url;
        DownloadOptions options;
        DownloadFailure failure;
        bool networkError;
        long httpStatus;
    };
    const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort_.port()) + "/x";
    // Port 0 would mean that no port was reserved, and the refused case would then test something
    // else.
    ASSERT_NE(closedPort_.port(), 0);
    const auto large = server_.url("/large");
    const auto chunked = server_.url("/large-chunked");
    constexpr auto kLarge = LocalHttpServer::kLargeBodyBytes;
    // The slow route holds its answer for up to 20 s, so the 300 ms timeout is what ends that
    // request. The limit of kLarge - 1 is 9999 against a body of 10000, the smallest possible
    // excess, tried both with an announced length and without one.
    const Case cases[] = {
        {"not found", server_.url("/missing"), {kGenerousMs}, DownloadFailure::HttpStatus, false,
         404},
        {"server error", server_.url("/broken"), {kGenerousMs}, DownloadFailure::HttpStatus, false,
         500},
        {"refused", refused, {kGenerousMs}, DownloadFailure::Network, true, 0},
        {"too slow", server_.url("/slow"), {300}, DownloadFailure::Timeout, true, 0},
        {"over the limit", large, {kGenerousMs, 100}, DownloadFailure::TooLarge, false, 200},
        {"over, no length", chunked, {kGenerousMs, 100}, DownloadFailure::TooLarge, false, 200},
        {"one byte over", large, {kGenerousMs, kLarge - 1}, DownloadFailure::TooLarge, false, 200},
        {"one byte over, no length", chunked, {kGenerousMs, kLarge - 1}, DownloadFailure::TooLarge,
         false, 200},
        {"redirected off the web", server_.url("/redirect-file"), {kGenerousMs},
         DownloadFailure::UnsupportedUrl, false, 302},
    };
    for (const auto& c : cases) {
        for (const bool hadFile : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (hadFile ? ", replacing a file" : ""));
            const fs::path destination = folder_ / "target.bin";
            // The case before this one leaves its file behind. Removing a file that is not there
            // is no error, so the first round needs no special handling.
            fs::remove(destination);
            if (hadFile) writeAll(destination, "previous");

            const auto result = fetch(c.url, destination, c.options);
            ASSERT_TRUE(result);
            EXPECT_FALSE(result->ok());
            EXPECT_EQ(result->failure, c.failure) << result->error;
            EXPECT_EQ(result->networkError(), c.networkError);
            EXPECT_EQ(result->httpStatus, c.httpStatus);
            EXPECT_FALSE(result->error.empty());
            if (hadFile) {
                EXPECT_EQ(readAll(destination), "previous");
                EXPECT_EQ(filesIn(folder_), std::vector<std::string>{"target.bin"});
            } else {
                // With no earlier file the folder must be empty, so a part file left by a failed
                // transfer would show up here.
                EXPECT_TRUE(filesIn(folder_).empty());
            }
        }
    }
}

TEST_F(WebDownloadTest, RefusesOtherSchemesWithoutTrafficButStillThroughTheQueue) {
    const fs::path destination = folder_ / "stolen";
    // Besides foreign schemes, the list has an empty string, an address without a scheme, and
    // "http:/ok", which has only one slash and so names no host.
    const std::string urls[] = {
        "file:///etc/passwd", "ftp://127.0.0.1/file", "gopher://127.0.0.1/", "",
        "127.0.0.1/ok",       "http:/ok",             "mailto:someone@example.invalid",
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        std::optional<DownloadResult> result;
        web_->download(url, destination, {}, [&](const DownloadResult& r) { result = r; });
        EXPECT_FALSE(result) << "called back before the queue was drained";
        // One drain with no waiting is enough, so the refusal must already be queued when
        // download() returns.
        queue_.drain();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->failure, DownloadFailure::UnsupportedUrl);
        EXPECT_FALSE(fs::exists(destination));
    }
}

TEST_F(WebDownloadTest, DestroyingWebAbandonsTransfersAndDropsQueuedCallbacks) {
    int calls = 0;
    auto count = [&](const DownloadResult&) { ++calls; };

    // One transfer still waiting for the server, one finished but not yet drained.
    web_->download(server_.url("/slow"), folder_ / "slow", {10000}, count);
    // Both get a 10 s timeout, so that the slow one does not expire while the test is setting up.
    // The single completion awaited next can then be only this one.
    web_->download(server_.url("/ok"), folder_ / "done", {10000}, count);
    ASSERT_TRUE(waitForPending(1));
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Waits until the slow request has reached its handler, so that the Web is destroyed with a
    // transfer in progress. It sleeps without draining, since a drain would deliver the finished
    // callback too early.
    while (server_.slowRequests() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(server_.slowRequests(), 1);

    web_.reset();
    // The completion was queued before the Web went away, so this drain is where a callback that
    // had not been dropped would run.
    queue_.drain();
    EXPECT_EQ(calls, 0);
    // The finished download keeps its file: it was in place before its completion was queued, and
    // only its callback is lost.
    EXPECT_EQ(filesIn(folder_), std::vector<std::string>{"done"});  // the slow part file is gone
}

TEST_F(WebDownloadTest, CancelStopsATransferAndDropsItsCallback) {
    int calls = 0;
    auto count = [&](const DownloadResult&) { ++calls; };

    const DownloadId slow =
        web_->download(server_.url("/slow"), folder_ / "slow", {10000}, count);
    // Draining is harmless here, because the slow transfer is the only one and is held by the
    // server.
    ASSERT_TRUE(drainUntil([&] { return server_.slowRequests() == 1; }));
    EXPECT_TRUE(web_->cancel(slow));
    // The first cancel used up the id, so a second one finds nothing to stop and says so.
    EXPECT_FALSE(web_->cancel(slow));

    // Delivered to the queue but not drained yet: cancelling still wins.
    const DownloadId done = web_->download(server_.url("/ok"), folder_ / "done", {}, count);
    ASSERT_TRUE(waitForPending(1));
    // Returns true although the transfer is over, because its callback has not run yet.
    EXPECT_TRUE(web_->cancel(done));
    queue_.drain();

    // A later download completes only after the worker has dropped the cancelled transfer.
    ASSERT_TRUE(fetch(server_.url("/ok"), folder_ / "after"));
    EXPECT_EQ(calls, 0);
    // Cancelling after the transfer is complete drops the callback but leaves the file "done". The
    // transfer stopped half-way leaves nothing.
    EXPECT_EQ(filesIn(folder_), (std::vector<std::string>{"after", "done"}));
}

TEST_F(WebDownloadTest, DownloadsOverlapSoASlowServerDelaysNoOtherFile) {
    // The slow transfer is still open when the test ends. TearDown destroys the Web without
    // draining again, so the callback that refers to this local does not run after it is gone.
    int slowCalls = 0;
    web_->download(server_.url("/slow"), folder_ / "slow", {10000},
                   [&](const DownloadResult&) { ++slowCalls; });

    // More than run at once, so some wait their turn in the worker's queue.
    constexpr int kIcons = 7;
    // Successes and completions are counted apart, so a failed icon ends the wait at once and is
    // reported as a failure instead of a timeout.
    int succeeded = 0;
    int finished = 0;
    for (int i = 0; i < kIcons; ++i) {
        web_->download(server_.url("/ok"), folder_ / ("icon" + std::to_string(i)), {},
                       [&](const DownloadResult& r) {
                           ++finished;
                           if (r.ok()) ++succeeded;
                       });
    }
    ASSERT_TRUE(drainUntil([&] { return finished == kIcons; }));
    EXPECT_EQ(succeeded, kIcons);
    // Still 0 once all seven icons are done, so none of them had to wait for the slow transfer to
    // end.
    EXPECT_EQ(slowCalls, 0);
    for (int i = 0; i < kIcons; ++i) {
        EXPECT_EQ(readAll(folder_ / ("icon" + std::to_string(i))), LocalHttpServer::kOkBody);
    }
}

TEST_F(WebDownloadTest, ACallbackMayStartAnotherDownloadOrDestroyTheWeb) {
    std::optional<DownloadResult> second;
    // The inner call is made while the queue is being drained, so the Web and the queue must both
    // accept new work from inside a callback.
    web_->download(server_.url("/ok"), folder_ / "first", {}, [&](const DownloadResult&) {
        web_->download(server_.url("/ok"), folder_ / "second", {},
                       [&](const DownloadResult& r) { second = r; });
    });
    ASSERT_TRUE(drainUntil([&] { return second.has_value(); }));
    EXPECT_TRUE(second->ok());

    bool called = false;
    web_->download(server_.url("/ok"), folder_ / "third", {}, [&](const DownloadResult&) {
        // Set before the reset, so the callback uses none of its captures once the Web that held
        // it is gone.
        called = true;
        web_.reset();
    });
    ASSERT_TRUE(drainUntil([&] { return called; }));
    EXPECT_EQ(web_, nullptr);
}

TEST_F(WebDownloadTest, UnwritableDestinationsAreFileFailures) {
    fs::create_directory(folder_ / "folder");
    // Three different stages fail here, and all must be reported as File rather than as network
    // trouble, although the server answers normally. Joining an empty name yields a path that ends
    // in a separator and has no file name.
    const fs::path destinations[] = {
        folder_ / "absent" / "file",  // the part file cannot be created
        folder_ / "folder",           // the finished file cannot replace a folder
        folder_ / "",                 // names no file at all
    };
    for (const auto& destination : destinations) {
        SCOPED_TRACE(destination.string());
        const auto result = fetch(server_.url("/ok"), destination);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->failure, DownloadFailure::File) << result->error;
        EXPECT_FALSE(result->networkError());
        EXPECT_EQ(filesIn(folder_), std::vector<std::string>{"folder"});
        // The body must not have been placed inside the folder either.
        EXPECT_TRUE(fs::is_empty(folder_ / "folder"));
    }
}

// The accept check sees the whole body on the download thread; a refusal, or a check that
// throws, leaves the destination as it was and nothing else behind.
TEST_F(WebDownloadTest, TheAcceptCheckSeesTheWholeBodyOffThisThreadAndMayRefuseIt) {
    const auto thisThread = std::this_thread::get_id();
    struct Case {
        const char* name;
        // Called with the path of the downloaded body before that body takes the destination's
        // place.
        std::function<bool(const fs::path&)> accept;
        DownloadFailure failure;
        bool looks;  // the check notes what it saw
    };
    // Atomic because the check writes them on the download thread while the test reads them on
    // this one.
    std::atomic<bool> sawWholeBody{false}, ranHere{false};
    // Builds a check that records what it saw and then gives a fixed answer. The answer is
    // captured by value because it is a parameter that is gone by the time the check runs; the
    // rest is captured by reference and outlives each fetch.
    const auto look = [&](bool answer) {
        return [&, answer](const fs::path& body) {
            sawWholeBody = readAll(body) == LocalHttpServer::kOkBody;
            ranHere = std::this_thread::get_id() == thisThread;
            return answer;
        };
    };
    // A check that throws counts as a refusal: both give Rejected, and the exception does not
    // reach the caller.
    const Case cases[] = {
        {"accepted", look(true), DownloadFailure::None, true},
        {"refused", look(false), DownloadFailure::Rejected, true},
        {"throws", [](const fs::path&) -> bool { throw std::runtime_error("broken check"); }, DownloadFailure::Rejected,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that a check that did not run cannot pass on the values of the
        // one before.
        sawWholeBody = ranHere = false;
        const fs::path destination = folder_ / "file.txt";
        writeAll(destination, "previous");
        DownloadOptions options;
        options.accept = c.accept;
        const auto result = fetch(server_.url("/ok"), destination, options);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->failure, c.failure) << result->error;
        EXPECT_EQ(readAll(destination), c.failure == DownloadFailure::None ? LocalHttpServer::kOkBody : "previous");
        EXPECT_EQ(filesIn(folder_), std::vector<std::string>{"file.txt"});
        // The throwing check records nothing, so its flags say nothing about where it ran.
        if (c.looks) {
            EXPECT_TRUE(sawWholeBody);
            EXPECT_FALSE(ranHere);
        }
    }
}

// A link in the destination's place is replaced by the file, never written through.
TEST_F(WebDownloadTest, ALinkAtTheDestinationIsReplacedNotFollowed) {
    const fs::path victim = folder_ / "victim";
    writeAll(victim, "someone's file");
    const fs::path destination = folder_ / "link";
    fs::create_symlink(victim, destination);
    const auto result = fetch(server_.url("/ok"), destination);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ok()) << result->error;
    EXPECT_EQ(readAll(victim), "someone's file");
    // symlink_status looks at the entry itself. Plain status would follow a link and report a
    // regular file even if the link were still there.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(destination)));
    EXPECT_EQ(readAll(destination), LocalHttpServer::kOkBody);
}

}  // namespace
}  // namespace sluice::platform
