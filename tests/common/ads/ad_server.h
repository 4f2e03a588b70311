#pragma once
// A stand-in for the maker's ad server on 127.0.0.1 at an ephemeral port: "/ad/ad.php" gives
// the answer the test sets, "/icons/NAME" the icon bytes the test sets (404 for others). Every
// request is written down.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sluice::testing {

class AdServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        // Held back until release() or another answer is set (or the server stops): a request
        // in flight for as long as a test needs, however slow or fast the machine.
        bool held = false;
    };

    AdServer() {
        server_.Get("/ad/ad.php", [this](const httplib::Request& req, httplib::Response& res) {
            Answer answer;
            {
                std::unique_lock lock(mutex_);
                listTargets_.push_back(req.target);
                answer = list_;
                if (answer.held) wake_.wait(lock, [this] { return stopping_ || !list_.held; });
            }
            res.status = answer.status;
            res.set_content(answer.body, "application/json");
        });
        server_.Get(R"(/icons/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            const std::string name = req.matches[1];
            ++iconRequests_[name];
            auto it = icons_.find(name);
            if (it == icons_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "image/png");
        });
        server_.set_tcp_nodelay(true);
        // One request per connection: a client that keeps its connection open would otherwise
        // hold the server's shutdown for the whole keep-alive time.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }

    ~AdServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        server_.stop();
        thread_.join();
    }

    AdServer(const AdServer&) = delete;
    AdServer& operator=(const AdServer&) = delete;

    bool listening() const { return port_ > 0; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string iconURL(const std::string& name) const { return base() + "/icons/" + name; }

    void setList(Answer answer) {
        {
            std::lock_guard lock(mutex_);
            list_ = std::move(answer);
        }
        wake_.notify_all();
    }
    void setList(const std::string& body) { setList(Answer{200, body}); }
    // Answers the list requests held so far, and those to come.
    void release() {
        {
            std::lock_guard lock(mutex_);
            list_.held = false;
        }
        wake_.notify_all();
    }
    void setIcon(const std::string& name, std::string bytes) {
        std::lock_guard lock(mutex_);
        icons_[name] = std::move(bytes);
    }

    // The path and query of every list request so far.
    std::vector<std::string> listTargets() const {
        std::lock_guard lock(mutex_);
        return listTargets_;
    }
    std::size_t listRequests() const { return listTargets().size(); }
    int iconRequests(const std::string& name) const {
        std::lock_guard lock(mutex_);
        auto it = iconRequests_.find(name);
        return it == iconRequests_.end() ? 0 : it->second;
    }
    int allIconRequests() const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& [name, count] : iconRequests_) n += count;
        return n;
    }

private:
    httplib::Server server_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    Answer list_;
    std::map<std::string, std::string> icons_;
    std::vector<std::string> listTargets_;
    std::map<std::string, int> iconRequests_;
    std::thread thread_;
};

}  // namespace sluice::testing
