#include "game/hints/hint_presenter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/data/mgr_res.h"
#include "game/board/board.h"
#include "platform/display/group.h"
#include "platform/display/image.h"
#include "platform/display/shapes.h"

namespace sluice::game {

using platform::TweenProperty;

namespace {

constexpr platform::Color HINT_GOLD{255, 214, 64, 255};
constexpr platform::Color HINT_LIGHT{255, 250, 230, 255};
// Under every bright stroke, so it shows on light bricks as on dark ones.
constexpr platform::Color HINT_SHADE{94, 58, 28, 255};
// The hand's fingertip, as fractions of its picture.
constexpr double HAND_TIP_X = 34.0 / 110.0;
constexpr double HAND_TIP_Y = 6.0 / 140.0;
// The hand travels a cell in this many milliseconds.
constexpr double HAND_MS_PER_CELL = 220;

template <class T>
T* alive(const std::weak_ptr<platform::DisplayObject>& ref) {
    const auto object = ref.lock();
    return object && !object->removed() ? dynamic_cast<T*>(object.get()) : nullptr;
}

PixelPos centreOf(GridPos p) { return getDisplayPosition(p.x, p.y); }

platform::Rect* cellFrame(platform::Group& into, GridPos at, const std::string& id, platform::Color stroke, double width) {
    auto* frame = into.add<platform::Rect>(72, 72, 14);
    frame->id = id;
    const PixelPos c = centreOf(at);
    frame->x = c.x;
    frame->y = c.y;
    frame->filled = false;
    frame->strokeColor = stroke;
    frame->strokeWidth = width;
    return frame;
}

platform::Image* marker(platform::Group& into, const char* picture, GridPos at, const std::string& id) {
    platform::Image* image = mgr_res.newImage(ImageRef(picture), &into);
    if (!image) return nullptr;
    image->id = id;
    image->setAnchor(0.5, 0.5);
    const PixelPos c = centreOf(at);
    image->x = c.x;
    image->y = c.y;
    return image;
}

}  // namespace

HintPresenter::HintPresenter(Board& board, platform::Group& layer, platform::DisplayObject* thinking)
    : board_(board), layer_(layer.weak_from_this()) {
    if (thinking) {
        thinking_ = thinking->weak_from_this();
        thinking->isVisible = false;
    }
}

HintPresenter::~HintPresenter() {
    dismiss();
    showThinking(false);
}

platform::Group* HintPresenter::layer() const { return alive<platform::Group>(layer_); }

void HintPresenter::request(PlayModel& attempt) {
    if (attempt.finished()) return;
    const Grid& position = attempt.current();
    if ((shown() && shownFor_ == position) || (thinking() && searchedFor_ == position)) return;
    dismiss();
    attempt_ = &attempt;
    searchedFor_ = position;
    search_.find(position, [this](std::optional<Drag> drag) { onFound(std::move(drag)); });
    showThinking(thinking());
}

void HintPresenter::onFound(std::optional<Drag> drag) {
    showThinking(false);
    const std::optional<Grid> position = std::move(searchedFor_);
    searchedFor_.reset();
    // The search was for the position the attempt still stands in: every change dismisses it.
    if (!drag || !attempt_ || !position || attempt_->finished() || attempt_->current() != *position) return;
    if (countedFor_ != *position) {
        attempt_->noteHint();
        countedFor_ = *position;
    }
    show(*drag, *position);
}

void HintPresenter::show(const Drag& drag, const Grid& position) {
    platform::Group* into = layer();
    if (!into) return;
    removePictures();
    hint_ = drag;
    shownFor_ = position;
    into->x = board_.x;
    into->y = board_.y;
    auto* pictures = into->add<platform::Group>();
    pictures->id = "layerHint";
    pictures_ = pictures->weak_from_this();

    // The way the dragged cell goes, under everything else.
    std::vector<platform::Vec2> way;
    for (const GridPos p : drag.waypoints) way.push_back({centreOf(p).x, centreOf(p).y});
    if (way.size() >= 2) {
        auto* shade = pictures->add<platform::Line>(way);
        shade->strokeWidth = 14;
        shade->color = HINT_SHADE;
        shade->alpha = 0.35;
        auto* line = pictures->add<platform::Line>(way);
        line->id = "lineHintPath";
        line->strokeWidth = 8;
        line->color = HINT_GOLD;
        line->alpha = 0.8;
    }
    // Where the whole brick will stand, and the brick itself, glowing.
    const GridPos shift{drag.to.x - drag.from.x, drag.to.y - drag.from.y};
    auto* brick = pictures->add<platform::Group>();
    brick->id = "grpHintBrick";
    const std::vector<GridPos> cells = position.cellsOf(drag.code);
    for (const GridPos cell : cells) {
        // Outlined only where the brick is not yet: its own cells glow already.
        const GridPos there{cell.x + shift.x, cell.y + shift.y};
        if (std::find(cells.begin(), cells.end(), there) == cells.end()) {
            cellFrame(*pictures, there, "", HINT_SHADE, 8)->alpha = 0.4;
            cellFrame(*pictures, there, "sprHintGhost", HINT_LIGHT, 4)->alpha = 0.9;
        }
        auto* glow = brick->add<platform::Rect>(76, 76, 14);
        const PixelPos c = centreOf(cell);
        glow->x = c.x;
        glow->y = c.y;
        glow->color = HINT_LIGHT;
        glow->alpha = 0.2;
        cellFrame(*brick, cell, "", HINT_SHADE, 11)->alpha = 0.6;
        cellFrame(*brick, cell, "sprHintBrick", HINT_GOLD, 6);
    }
    pulse_ = transitionSP.to(brick,
                             {
                                 sequenceStep(0, {{TweenProperty::Alpha, 1}}),
                                 sequenceStep(600, {{TweenProperty::Alpha, 0.45}}),
                                 sequenceStep(600, {{TweenProperty::Alpha, 1}}),
                             },
                             {}, true);
    marker(*pictures, "images/hint_to.png", drag.to, "sprHintTo");
    marker(*pictures, "images/hint_from.png", drag.from, "sprHintFrom");
    if (platform::Image* hand = mgr_res.newImage(ImageRef("images/hand.png"), pictures)) {
        hand->id = "sprHintHand";
        hand->setAnchor(HAND_TIP_X, HAND_TIP_Y);
        hand_ = hand->weak_from_this();
    }
    startHand();
}

void HintPresenter::startHand() {
    stopHand();
    auto* hand = alive<platform::DisplayObject>(hand_);
    if (!hand || !hint_ || hint_->waypoints.empty()) return;
    hand->isVisible = true;
    const PixelPos start = centreOf(hint_->waypoints.front());
    // Lifted, it comes in over the brick, presses, drags the cell along the way, lets go.
    std::vector<TransitionStep> steps{
        sequenceStep(0, {{TweenProperty::X, start.x}, {TweenProperty::Y, start.y}, {TweenProperty::Alpha, 0},
                         {TweenProperty::XScale, 1.15}, {TweenProperty::YScale, 1.15}}),
        sequenceStep(250, {{TweenProperty::Alpha, 1}}),
        sequenceStep(150, {{TweenProperty::XScale, 1}, {TweenProperty::YScale, 1}}),
    };
    GridPos at = hint_->waypoints.front();
    for (std::size_t i = 1; i < hint_->waypoints.size(); ++i) {
        const GridPos next = hint_->waypoints[i];
        const int cells = std::abs(next.x - at.x) + std::abs(next.y - at.y);
        const PixelPos c = centreOf(next);
        steps.push_back(sequenceStep(HAND_MS_PER_CELL * cells, {{TweenProperty::X, c.x}, {TweenProperty::Y, c.y}}));
        at = next;
    }
    steps.push_back(sequenceStep(250));
    steps.push_back(sequenceStep(150, {{TweenProperty::XScale, 1.15}, {TweenProperty::YScale, 1.15}}));
    steps.push_back(sequenceStep(250, {{TweenProperty::Alpha, 0}}));
    steps.push_back(sequenceStep(400));
    handLoop_ = transitionSP.to(hand, std::move(steps), {}, true);
}

void HintPresenter::stopHand() {
    transitionSP.cancel(handLoop_);
    handLoop_.reset();
    if (auto* hand = alive<platform::DisplayObject>(hand_)) hand->isVisible = false;
}

void HintPresenter::onPicked() {
    if (shown()) stopHand();
}

void HintPresenter::onDropped(const PlayModel& attempt) {
    if (thinking() && searchedFor_ != attempt.current()) dismiss();
    if (!shown()) return;
    if (shownFor_ != attempt.current()) {
        dismiss();
    } else {
        startHand();
    }
}

void HintPresenter::dismiss() {
    search_.cancel();
    searchedFor_.reset();
    attempt_ = nullptr;
    showThinking(false);
    removePictures();
}

void HintPresenter::reset() {
    dismiss();
    countedFor_.reset();
}

void HintPresenter::removePictures() {
    stopHand();
    transitionSP.cancel(pulse_);
    pulse_.reset();
    if (auto* pictures = alive<platform::DisplayObject>(pictures_)) pictures->removeSelf();
    pictures_.reset();
    hand_.reset();
    hint_.reset();
    shownFor_.reset();
}

void HintPresenter::showThinking(bool on) {
    transitionSP.cancel(spin_);
    spin_.reset();
    auto* spinner = alive<platform::DisplayObject>(thinking_);
    if (!spinner) return;
    spinner->isVisible = on;
    if (!on) return;
    spin_ = transitionSP.to(spinner,
                            {
                                sequenceStep(0, {{TweenProperty::Rotation, 0}}),
                                sequenceStep(900, {{TweenProperty::Rotation, 360}}),
                            },
                            {}, true);
}

}  // namespace sluice::game
