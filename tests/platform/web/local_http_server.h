#pragma once
// An HTTP server on 127.0.0.1 at an ephemeral port, serving the fixed routes the download tests
// need. Runs on its own threads for the life of the object.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace sluice::platform::testing {

class LocalHttpServer {
public:
    static constexpr std::size_t kLargeBodyBytes = 10000;
    static constexpr const char* kOkBody = "hello, sluice";

    LocalHttpServer() {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kOkBody, "text/plain");
        });
        server_.Get("/empty", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such thing", "text/plain");
        });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
        });
        server_.Get("/large", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kLargeBodyBytes, 'x'), "application/octet-stream");
        });
        // No Content-Length: the size is only known by counting what arrives.
        server_.Get("/large-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "application/octet-stream", [](std::size_t offset, httplib::DataSink& sink) {
                    if (offset >= kLargeBodyBytes) {
                        sink.done();
                        return true;
                    }
                    const std::string chunk(1000, 'y');
                    return sink.write(chunk.data(), chunk.size());
                });
        });
        server_.Get("/redirect-ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/ok");
        });
        server_.Get("/redirect-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // Answers only when released (or at shutdown), so a client's timeout or cancel is what
        // ends the request.
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++slowRequests_;
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(20), [this] { return stopping_; });
            res.set_content("late", "text/plain");
        });

        // Without it, small responses wait out the client's delayed acknowledgement.
        server_.set_tcp_nodelay(true);
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The socket listens from here on, so requests made before the thread runs just wait.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }

    ~LocalHttpServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        // stop() does nothing before the accept loop has started.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        server_.stop();
        thread_.join();
    }

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool listening() const { return port_ > 0; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int slowRequests() const { return slowRequests_.load(); }

private:
    httplib::Server server_;
    int port_ = -1;
    std::atomic<int> slowRequests_{0};
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace sluice::platform::testing
