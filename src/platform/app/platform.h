#pragma once
// The composition root of the engine for one run: file areas, device profile and the services
// built on them. Game modules reach the engine through platform::current().

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/clipboard/clipboard.h"
#include "platform/device/content_area.h"
#include "platform/device/device_profile.h"
#include "platform/files/file_areas.h"

namespace sluice::platform {

class Runtime;
class Audio;
class Web;
class GameNetwork;
class Facebook;
class Composers;
class WindowControl;

enum class SystemEvent { Start, Exit, Suspend, Resume };
// "applicationStart", "applicationExit", "applicationSuspend", "applicationResume".
const char* systemEventName(SystemEvent event);

class Platform {
public:
    Platform(FileAreas files, DeviceProfile device, bool headless);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    FileAreas& files() { return files_; }
    DeviceProfile& device() { return device_; }
    const DeviceProfile& device() const { return device_; }
    bool headless() const { return headless_; }
    const ContentArea& content() const { return content_; }
    // Content units per device pixel (below 0.5: one unit spans more than two pixels).
    double contentScale() const {
        const Letterbox box = fitContent(content_, device_.screenWidth, device_.screenHeight);
        return box.scale > 0 ? 1.0 / box.scale : 1.0;
    }

    // Services attached by the application (or by a test); null until attached.
    Runtime* runtime() const { return runtime_; }
    void setRuntime(Runtime* runtime) { runtime_ = runtime; }
    Audio* audio() const { return audio_; }
    void setAudio(Audio* audio) { audio_ = audio; }
    Web* web() const { return web_; }
    void setWeb(Web* web) { web_ = web; }
    GameNetwork* gameNetwork() const { return gameNetwork_; }
    void setGameNetwork(GameNetwork* network) { gameNetwork_ = network; }
    Facebook* facebook() const { return facebook_; }
    void setFacebook(Facebook* facebook) { facebook_ = facebook; }
    Composers* composers() const { return composers_; }
    void setComposers(Composers* composers) { composers_ = composers; }
    // The clipboard: one in memory until the application gives the system's.
    Clipboard& clipboard() const { return *clipboard_; }
    void setClipboard(std::unique_ptr<Clipboard> clipboard) {
        if (clipboard) clipboard_ = std::move(clipboard);
    }

    // The desktop window (full screen, where it stands); null headless and in the browser.
    WindowControl* window() const { return window_; }
    void setWindow(WindowControl* window) { window_ = window; }

    // Ending the program at the player's request: only where a program may end itself (not in
    // a browser page, which runs until it is closed).
    bool canQuit() const { return static_cast<bool>(quit_); }
    void quit() const {
        if (quit_) quit_();
    }
    void setQuitHandler(std::function<void()> quit) { quit_ = std::move(quit); }

    // The application events; listeners run in the order they were added.
    using SystemListener = std::function<void(SystemEvent)>;
    uint64_t addSystemListener(SystemListener listener);
    void removeSystemListener(uint64_t id);
    void sendSystemEvent(SystemEvent event);

    // Faults of the engine's own that the game should log as errors (no audio device, no font
    // file): the sink gets each distinct text once. Texts reported before a sink is set wait
    // for it, so faults found while the engine starts are not lost.
    using ProblemSink = std::function<void(const std::string&)>;
    void reportProblem(const std::string& text);
    void setProblemSink(ProblemSink sink);

    // Saves the whole screen as it is now to a PNG file; false when there is no screen to read
    // or the file cannot be written.
    bool captureScreen(const std::string& path) const { return capture_ && capture_(path); }
    void setScreenCapture(std::function<bool(const std::string&)> capture) { capture_ = std::move(capture); }

private:
    FileAreas files_;
    DeviceProfile device_;
    bool headless_;
    ContentArea content_;
    Runtime* runtime_ = nullptr;
    Audio* audio_ = nullptr;
    Web* web_ = nullptr;
    GameNetwork* gameNetwork_ = nullptr;
    Facebook* facebook_ = nullptr;
    Composers* composers_ = nullptr;
    WindowControl* window_ = nullptr;
    std::function<void()> quit_;
    std::unique_ptr<Clipboard> clipboard_ = std::make_unique<MemoryClipboard>();
    std::function<bool(const std::string&)> capture_;
    std::map<uint64_t, SystemListener> systemListeners_;
    ProblemSink problemSink_;
    std::set<std::string> problemsSeen_;
    std::vector<std::string> problemsWaiting_;
    uint64_t nextListener_ = 1;
};

// The platform of this process; a Platform registers itself on construction and unregisters on
// destruction. Calling current() when none exists is a programming error (asserts).
Platform& current();
bool hasCurrent();
// The current platform's web service; null without a platform or without web access.
Web* currentWeb();

}  // namespace sluice::platform
