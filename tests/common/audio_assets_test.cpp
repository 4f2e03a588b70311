// The sounds and music that the build generates from the recipes in art/audio, checked as the
// game's mixer decodes them: each lasts as long as its use needs, stays clear of full scale, and
// the music loops without a click. Also the guards of the recipes' shared kit.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/audio/sdl/sdl_device.h"
#include "platform/core/sdl_handles.h"
#include "support/audio_test_support.h"
#include "support/program_run.h"

namespace sluice {
namespace {

namespace fs = std::filesystem;

const fs::path kAudioFolder = fs::path(SLUICE_BUILD_RES) / "audio";
const fs::path kSoundKit = fs::path(SLUICE_SOURCE_DIR) / "art" / "audio" / "sound_kit.sh";

// A level in dBFS as a fraction of full scale.
double fromDb(double db) { return std::pow(10.0, db / 20.0); }
double toDb(double fraction) { return 20.0 * std::log10(std::max(fraction, 1e-9)); }

// Below this a sample counts as silence: -60 dBFS.
const double kAudible = fromDb(-60);

// The sample rate in the first MPEG audio frame header of the file, after any ID3v2 tag; nothing
// when the file is no MPEG audio.
std::optional<int> mp3SampleRate(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = 0;
    if (bytes.size() >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
        // The tag size is stored in four 7-bit bytes.
        at = 10 + ((bytes[6] & 0x7f) << 21 | (bytes[7] & 0x7f) << 14 | (bytes[8] & 0x7f) << 7 | (bytes[9] & 0x7f));
    }
    for (; at + 3 < bytes.size(); ++at) {
        if (bytes[at] != 0xff || (bytes[at + 1] & 0xe0) != 0xe0) continue;
        const int version = (bytes[at + 1] >> 3) & 0x3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
        const int rateIndex = (bytes[at + 2] >> 2) & 0x3;
        if (version == 1 || rateIndex == 3) return std::nullopt;
        constexpr int kMpeg1Rates[] = {44100, 48000, 32000};
        const int divisor = version == 3 ? 1 : version == 2 ? 2 : 4;
        return kMpeg1Rates[rateIndex] / divisor;
    }
    return std::nullopt;
}

// A file decoded whole by SDL_mixer into the device's format, as the game plays it.
struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  // interleaved

    size_t frames() const { return samples.size() / static_cast<size_t>(channels); }
    double seconds() const { return static_cast<double>(frames()) / rate; }
    double at(size_t frame, int channel) const { return samples[frame * channels + channel] / 32768.0; }

    double peak(size_t from, size_t to) const {
        double result = 0;
        for (size_t i = from * channels; i < to * channels; ++i) result = std::max(result, std::abs(samples[i] / 32768.0));
        return result;
    }
    double rms(size_t from, size_t to, int channel) const {
        double sum = 0;
        for (size_t f = from; f < to; ++f) sum += at(f, channel) * at(f, channel);
        return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
    }
    // The stretch from the first to the last frame that any channel makes audible, in seconds.
    double audibleSeconds() const {
        std::optional<size_t> first;
        size_t last = 0;
        for (size_t f = 0; f < frames(); ++f) {
            for (int c = 0; c < channels; ++c) {
                if (std::abs(at(f, c)) >= kAudible) {
                    if (!first) first = f;
                    last = f;
                }
            }
        }
        return first ? static_cast<double>(last - *first + 1) / rate : 0.0;
    }
    size_t framesIn(double seconds) const { return static_cast<size_t>(seconds * rate); }
};

// The SDL_mixer device the game opens, for the length of one test.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::sdl_audio::openDevice()) << SDL_GetError();
        opened_ = true;
        Uint16 format = 0;
        ASSERT_EQ(Mix_QuerySpec(&rate_, &format, &channels_), 1);
        ASSERT_EQ(format, AUDIO_S16SYS);
    }
    void TearDown() override {
        if (opened_) platform::sdl_audio::closeDevice();
    }

    std::optional<Pcm> decode(const fs::path& file) const {
        const platform::ChunkPtr chunk(Mix_LoadWAV(file.string().c_str()));
        if (!chunk) return std::nullopt;
        Pcm pcm{rate_, channels_, {}};
        const auto* data = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        pcm.samples.assign(data, data + chunk->alen / sizeof(std::int16_t));
        return pcm;
    }

    // The checks every shipped file passes: it exists, is MP3 at 44.1 kHz, decodes, and peaks
    // between -20 dBFS (clearly audible) and -3 dBFS (clear of clipping).
    std::optional<Pcm> decodeShipped(const std::string& name) const {
        const fs::path file = kAudioFolder / name;
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
        EXPECT_EQ(mp3SampleRate(file), 44100) << file;
        auto pcm = decode(file);
        EXPECT_TRUE(pcm) << file << ": " << Mix_GetError();
        if (!pcm) return std::nullopt;
        const double peak = pcm->peak(0, pcm->frames());
        EXPECT_LE(toDb(peak), -3.0) << name;
        EXPECT_GE(toDb(peak), -20.0) << name;
        return pcm;
    }

    int rate_ = 0;
    int channels_ = 0;
    bool opened_ = false;
};

struct SoundCase {
    const char* name;
    double shortestSeconds;
    double longestSeconds;
};
void PrintTo(const SoundCase& sound, std::ostream* out) { *out << sound.name; }

class ShippedSoundTest : public MixerTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(ShippedSoundTest, DecodesLastsAsLongAsItsUseAndStaysClearOfClipping) {
    const SoundCase& sound = GetParam();
    const auto pcm = decodeShipped(std::string("s_") + sound.name + ".mp3");
    ASSERT_TRUE(pcm);
    const double audible = pcm->audibleSeconds();
    EXPECT_GE(audible, sound.shortestSeconds);
    EXPECT_LE(audible, sound.longestSeconds);
}

INSTANTIATE_TEST_SUITE_P(Sounds, ShippedSoundTest,
                         ::testing::Values(SoundCase{"click", 0.030, 0.080}, SoundCase{"pull", 0.100, 0.250},
                                           SoundCase{"water", 0.600, 1.500}, SoundCase{"win", 0.600, 1.200}),
                         [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

using ShippedMusicTest = MixerTest;

TEST_F(ShippedMusicTest, BackgroundMusicStreamsAndLastsHalfAMinute) {
    EXPECT_NE(platform::MusicPtr(Mix_LoadMUS((kAudioFolder / "m_bg.mp3").string().c_str())), nullptr) << Mix_GetError();

    const auto pcm = decodeShipped("m_bg.mp3");
    ASSERT_TRUE(pcm);
    EXPECT_GE(pcm->seconds(), 30.0);
    EXPECT_LE(pcm->seconds(), 41.0);
    // A tune, not a near-silent file whose quiet seam would prove nothing.
    for (int c = 0; c < pcm->channels; ++c) EXPECT_GE(toDb(pcm->rms(0, pcm->frames(), c)), -30.0) << "channel " << c;
}

TEST_F(ShippedMusicTest, BackgroundMusicLoopsWithoutAClick) {
    const auto pcm = decodeShipped("m_bg.mp3");
    ASSERT_TRUE(pcm);
    // The encoder puts some 25 ms of silence at each end of an MP3 file, so the loop's seam holds
    // a short gap; the music is made quiet and smooth at both ends so that the gap is not heard.
    const size_t edge = pcm->framesIn(0.050);
    const size_t frames = pcm->frames();
    ASSERT_GT(frames, 2 * edge);
    for (int c = 0; c < pcm->channels; ++c) {
        SCOPED_TRACE("channel " + std::to_string(c));
        EXPECT_LE(toDb(pcm->rms(0, edge, c)), -40.0);
        EXPECT_LE(toDb(pcm->rms(frames - edge, frames, c)), -40.0);

        // The last 50 ms played on into the first 50 ms, as the loop plays them: no step between
        // neighbouring samples large enough to click, the wrap from the last to the first included.
        double largestStep = 0;
        double previous = pcm->at(frames - edge, c);
        for (size_t i = 1; i < 2 * edge; ++i) {
            const size_t frame = (frames - edge + i) % frames;
            largestStep = std::max(largestStep, std::abs(pcm->at(frame, c) - previous));
            previous = pcm->at(frame, c);
        }
        EXPECT_LE(largestStep, fromDb(-46)) << "largest step " << largestStep;
    }
}

// The kit every recipe sources stops a recipe instead of writing a bad file.
class SoundKitTest : public ::testing::Test {
protected:
    // Runs a recipe of the given steps; true when it succeeded.
    bool runRecipe(const std::string& steps) {
        const fs::path recipe = scratch_ / "recipe.sh";
        std::ofstream(recipe) << ". '" << kSoundKit.string() << "'\n" << steps << "\n";
        return testing::runProgram({"sh", recipe.string(), output().string()}).exitCode == 0;
    }
    fs::path output() const { return scratch_ / "out.mp3"; }

    testing::ScratchFolder scratch_{"soundkit"};
};

TEST_F(SoundKitTest, WritesTheFileOnlyForASoundMixedAndLevelledSafely) {
    struct Case {
        const char* what;
        const char* steps;
        bool writes;
    };
    const Case cases[] = {
        {"a quiet mix", "render a synth 0.1 sine 440 vol 0.4\nrender b synth 0.1 sine 660 vol 0.4\nmix c a b\nfinish c -6",
         true},
        {"a mix past full scale", "render a synth 0.1 sine 440\nrender b synth 0.1 sine 440\nmix c a b\nfinish c -6", false},
        {"a peak level too close to full scale", "render a synth 0.1 sine 440 vol 0.5\nfinish a -2", false},
        {"silence", "render a synth 0.1 sine 440 vol 0\nfinish a -6", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(output());
        EXPECT_EQ(runRecipe(c.steps), c.writes);
        EXPECT_EQ(fs::exists(output()), c.writes);
        if (c.writes) {
            EXPECT_EQ(mp3SampleRate(output()), 44100);
        }
        // A failed recipe leaves no partial file behind either.
        EXPECT_FALSE(fs::exists(output().string() + ".tmp"));
    }
}

}  // namespace
}  // namespace sluice
