#pragma once
// An image that steps through named sequences of sheet frames over time.

#include <string>
#include <vector>

#include "platform/display/image.h"

namespace sluice::platform {

struct SpriteSequence {
    std::string name;
    size_t start = 1;             // first frame (1-based), used when frames is empty
    size_t count = 1;             // number of frames from start
    std::vector<size_t> frames;   // explicit frame list, overrides start and count
    double time = 1000;           // ms for one pass through the sequence
    int loopCount = 0;            // 0: loop forever; n: play n passes then stop

    size_t length() const { return frames.empty() ? count : frames.size(); }
    size_t frameAt(size_t i) const { return frames.empty() ? start + i : frames[i]; }
};

class Sprite : public Image {
public:
    Sprite(std::shared_ptr<ImageSheet> sheet, std::vector<SpriteSequence> sequences);

    const char* typeName() const override { return "sprite"; }

    // Starts or continues the current sequence from the current frame.
    void play();
    void pause();
    bool isPlaying() const { return playing_; }
    // Switches sequence (by name) and shows its first frame; false for an unknown name.
    bool setSequence(const std::string& name);
    const std::string& sequence() const;
    // Shows frame i (1-based) of the current sequence.
    void setFrame(size_t i);
    size_t frame() const { return frame_ + 1; }

    // The frame the sprite was made to show (resource managers record it here).
    size_t defaultFrameIndex = 0;

    // Advances the animation to the clock time now (ms); the runtime calls it every frame.
    void update(double now);

private:
    std::vector<SpriteSequence> sequences_;
    size_t current_ = 0;
    size_t frame_ = 0;      // index within the sequence
    bool playing_ = false;
    double lastTime_ = -1;
    double carried_ = 0;    // ms accumulated towards the next frame
    int passes_ = 0;
};

}  // namespace sluice::platform
