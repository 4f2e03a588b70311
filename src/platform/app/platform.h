#pragma once
// The composition root of the engine for one run: file areas, device profile and the services
// built on them. Game modules reach the engine through platform::current().

#include <memory>

#include "platform/device/content_area.h"
#include "platform/device/device_profile.h"
#include "platform/files/file_areas.h"

namespace sluice::platform {

class Runtime;
class Audio;
class Web;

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

    // Services attached by the application (or by a test); null until attached.
    Runtime* runtime() const { return runtime_; }
    void setRuntime(Runtime* runtime) { runtime_ = runtime; }
    Audio* audio() const { return audio_; }
    void setAudio(Audio* audio) { audio_ = audio; }
    Web* web() const { return web_; }
    void setWeb(Web* web) { web_ = web; }

private:
    FileAreas files_;
    DeviceProfile device_;
    bool headless_;
    ContentArea content_;
    Runtime* runtime_ = nullptr;
    Audio* audio_ = nullptr;
    Web* web_ = nullptr;
};

// The platform of this process; a Platform registers itself on construction and unregisters on
// destruction. Calling current() when none exists is a programming error (asserts).
Platform& current();
bool hasCurrent();

}  // namespace sluice::platform
