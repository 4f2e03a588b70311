#pragma once
// The frame-rate overlay of development builds: frames per second, the lowest of the last 30
// frames, and the texture memory in use, above every screen.

#include <array>
#include <cstdint>
#include <memory>

namespace sluice {

namespace platform {
class Group;
class Text;
}  // namespace platform

class PerformanceOutput {
public:
    static constexpr int SAMPLES = 30;
    static constexpr int MAX_RATE = 10000;

    // Creates the overlay on the first call; later calls return the same overlay.
    PerformanceOutput& new_();
    bool created() const { return group != nullptr; }

    platform::Group* group = nullptr;
    platform::Text* memory = nullptr;
    platform::Text* framerate = nullptr;

    // One frame's update at millisecond timer reading now (the frame listener calls it).
    void onFrame(double now);
    int lowest() const;

    // Forgets the overlay (tests; the display objects go with their runtime).
    void reset();

private:
    std::array<int, SAMPLES> samples_{};
    int filled_ = 0;
    int next_ = 0;
    double previous_ = 0;
    uint64_t listener_ = 0;
    std::weak_ptr<void> alive_;  // the group, which its runtime owns
};

inline PerformanceOutput fps;

}  // namespace sluice
