/*
 * Steps through a sequence by clock time and shows the matching sheet frame through the base
 * image. play registers the sprite with the current runtime, and update then turns elapsed time
 * into frame steps and finished passes until the loop count is reached.
 */
#include "platform/display/sprite.h"

#include "platform/display/image_sheet.h"
#include "platform/runtime/runtime.h"

namespace sluice::platform {

namespace {
const std::string kNoSequence;
}

// The base is built before sequences_ takes over the list, so the first sequence can still be read
// for it.
Sprite::Sprite(std::shared_ptr<ImageSheet> sheet, std::vector<SpriteSequence> sequences)
    : Image(sheet, sequences.empty() ? 1 : sequences.front().frameAt(0)), sequences_(std::move(sequences)) {}

void Sprite::play() {
    if (sequences_.empty()) return;
    const auto& seq = sequences_[current_];
    if (!playing_ && seq.loopCount > 0 && passes_ >= seq.loopCount) {
        // It played all its passes: start them again from the first frame.
        passes_ = 0;
        carried_ = 0;
        setFrame(1);
    }
    playing_ = true;
    // Forgets the clock, so the next update just notes the time and a pause is not counted as
    // playing time.
    lastTime_ = -1;
    if (Runtime* rt = Runtime::current()) {
        if (auto self = std::static_pointer_cast<Sprite>(weak_from_this().lock())) rt->animate(self);
    }
}

void Sprite::pause() { playing_ = false; }

bool Sprite::setSequence(const std::string& name) {
    for (size_t i = 0; i < sequences_.size(); ++i) {
        if (sequences_[i].name == name) {
            current_ = i;
            passes_ = 0;
            carried_ = 0;
            setFrame(1);
            return true;
        }
    }
    return false;
}

const std::string& Sprite::sequence() const {
    return sequences_.empty() ? kNoSequence : sequences_[current_].name;
}

void Sprite::setFrame(size_t i) {
    if (sequences_.empty()) return;
    const auto& seq = sequences_[current_];
    if (i < 1 || i > seq.length()) return;
    frame_ = i - 1;
    showFrame(seq.frameAt(frame_));
}

void Sprite::update(double now) {
    if (!playing_ || sequences_.empty()) return;
    if (lastTime_ < 0) {
        lastTime_ = now;
        return;
    }
    const auto& seq = sequences_[current_];
    const size_t n = seq.length();
    if (n == 0) return;
    const double perFrame = seq.time > 0 ? seq.time / static_cast<double>(n) : 1000.0 / 30.0;
    carried_ += now - lastTime_;
    lastTime_ = now;
    // A late update may take several steps: at 250 ms per frame, 600 ms advances two and carries
    // 100 over.
    while (carried_ >= perFrame && playing_) {
        carried_ -= perFrame;
        // With loopCount 2, the first end makes passes_ 1 and rewinds; the second makes it 2 and
        // stops on the last frame.
        if (frame_ + 1 < n) {
            ++frame_;
        } else if (seq.loopCount == 0 || ++passes_ < seq.loopCount) {
            frame_ = 0;
        } else {
            playing_ = false;
            break;
        }
    }
    showFrame(seq.frameAt(frame_));
}

}  // namespace sluice::platform
