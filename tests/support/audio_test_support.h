#pragma once
// Shared pieces of the audio tests: generated sound files, SDL environment settings restored
// after each test, and draining the main queue until something happens. (Their scratch folders
// are the ScratchFolder of support/scratch_folder.h.)

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/main_queue.h"
#include "support/scratch_folder.h"

namespace sluice::platform::testing {

// A mono 16-bit 44.1 kHz WAV file of a 440 Hz sine at half scale.
void writeSineWav(const std::filesystem::path& file, int milliseconds);
// The same tone as MP3 through sox; false when sox cannot make it.
bool writeSineMp3(const std::filesystem::path& file, int milliseconds);

// Sets environment variables for one test and puts back what was there before.
class ScopedEnvironment {
public:
    ~ScopedEnvironment();
    void set(const std::string& name, const std::string& value);

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Drains queue until done() holds or timeout passes; returns done().
bool drainUntil(MainQueue& queue, const std::function<bool()>& done,
                std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
// Drains queue for a while (to see that something does not happen).
void drainFor(MainQueue& queue, std::chrono::milliseconds duration);

// Frames of the disk driver's output (interleaved 16-bit samples) with any sample not zero.
std::int64_t audibleFrames(const std::filesystem::path& rawFile, int outputChannels);
std::int64_t totalFrames(const std::filesystem::path& rawFile, int outputChannels);

}  // namespace sluice::platform::testing
