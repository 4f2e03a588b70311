/*
 * Makes tone files for the audio tests to play and measures what came out as raw 16-bit samples.
 * Between the two, ScopedEnvironment sets variables for a test and puts them back when it is
 * destroyed, and drainUntil runs the main queue on the calling thread until a condition holds or
 * time is up. audibleFrames reads the whole output to count frames with sound, while totalFrames
 * needs just the file's size.
 */
#include "support/audio_test_support.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <thread>

namespace sluice::platform::testing {

namespace {

constexpr int kRate = 44100;

// Writes the low byte first whatever the machine's own byte order: 44100 is 0xAC44, so four bytes
// come out as 44 AC 00 00.
void putLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::vector<std::int16_t> readSamples(const std::filesystem::path& rawFile) {
    std::ifstream in(rawFile, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened gives no samples, and an odd last byte is dropped by the
    // division.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Both bytes pass through an unsigned type first; a negative char would spread its sign
        // over the high byte when the two are joined.
        const auto low = static_cast<std::uint8_t>(bytes[2 * i]);
        const auto high = static_cast<std::uint8_t>(bytes[2 * i + 1]);
        samples[i] = static_cast<std::int16_t>(low | (high << 8));
    }
    return samples;
}

}  // namespace

void writeSineWav(const std::filesystem::path& file, int milliseconds) {
    // The product is an int, which holds lengths up to 48695 ms; 100 ms gives 4410 frames.
    const auto frames = static_cast<std::uint32_t>(kRate * milliseconds / 1000);
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    // The size leaves out the first 8 bytes of the file: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, and each frame adds 2.
    putLe(out, 36 + frames * 2, 4);
    out.write("WAVEfmt ", 8);
    putLe(out, 16, 4);          // format chunk size
    putLe(out, 1, 2);           // PCM
    putLe(out, 1, 2);           // mono
    putLe(out, kRate, 4);
    putLe(out, kRate * 2, 4);   // bytes per second
    putLe(out, 2, 2);           // bytes per frame
    putLe(out, 16, 2);          // bits per sample
    out.write("data", 4);
    putLe(out, frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // A quarter period in, so that no sample of the tone is exactly zero at its start.
        const double phase = 2 * std::numbers::pi * 440.0 * i / kRate + std::numbers::pi / 4;
        // The first sample is 16000 times sin(pi/4), cut to 11313.
        const auto sample = static_cast<std::int16_t>(16000 * std::sin(phase));
        putLe(out, static_cast<std::uint16_t>(sample), 2);
    }
}

bool writeSineMp3(const std::filesystem::path& file, int milliseconds) {
    const std::string command = "sox -n -r 44100 -c 2 '" + file.string() + "' synth " +
                                std::to_string(milliseconds / 1000.0) + " sine 440 >/dev/null 2>&1";
    // A missing sox makes the shell return a nonzero status, so callers get false instead of an
    // exception.
    return std::system(command.c_str()) == 0 && std::filesystem::exists(file);
}

ScopedEnvironment::~ScopedEnvironment() {
    // Going backwards matters when a name was set twice: the older entry is restored last, and it
    // holds the value from before the test.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second) {
            ::setenv(it->first.c_str(), it->second->c_str(), 1);
        } else {
            ::unsetenv(it->first.c_str());
        }
    }
}

void ScopedEnvironment::set(const std::string& name, const std::string& value) {
    const char* before = std::getenv(name.c_str());
    // The old value is copied before setenv runs, because setenv may invalidate the pointer from
    // getenv. An empty optional records that the variable was not set.
    saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
    ::setenv(name.c_str(), value.c_str(), 1);
}

bool drainUntil(MainQueue& queue, const std::function<bool()>& done,
                std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // Draining comes before the test, so done sees the effects of queued work, and both happen
        // at least once even with a timeout of zero.
        queue.drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void drainFor(MainQueue& queue, std::chrono::milliseconds duration) {
    // The condition never holds, so the queue is drained for the full duration.
    drainUntil(queue, [] { return false; }, duration);
}

std::int64_t audibleFrames(const std::filesystem::path& rawFile, int outputChannels) {
    const auto samples = readSamples(rawFile);
    std::int64_t audible = 0;
    // An incomplete frame at the end is left out. The channel count is also the step, so it must
    // be at least 1.
    for (size_t frame = 0; frame + outputChannels <= samples.size(); frame += outputChannels) {
        for (int c = 0; c < outputChannels; ++c) {
            if (samples[frame + c] != 0) {
                ++audible;
                // One nonzero channel is enough, and stopping here keeps a stereo frame from
                // counting twice.
                break;
            }
        }
    }
    return audible;
}

std::int64_t totalFrames(const std::filesystem::path& rawFile, int outputChannels) {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(rawFile, error);
    // Two bytes a sample: 1000 bytes in stereo are 250 frames. A file whose size cannot be read
    // counts as 0.
    return error ? 0 : static_cast<std::int64_t>(bytes / 2 / outputChannels);
}

}  // namespace sluice::platform::testing
