/*
 * Turns a request for help into an animated hint: request starts a search for the attempt's
 * position, onFound checks that the answer still fits and counts it, and show builds the pictures
 * and starts the hand. The stored positions decide what a repeated request, a drop or a late
 * answer does. dismiss drops the hint and a running search together, while the last counted
 * position outlives it until reset. The layer, spinner and pictures are held weakly and looked up
 * before use, so one that is gone is skipped.
 */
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
// Under the bright way, so it shows on light bricks as on dark ones.
constexpr platform::Color HINT_SHADE{94, 58, 28, 255};
// The hand's fingertip, as fractions of its picture.
constexpr double HAND_TIP_X = 34.0 / 110.0;
constexpr double HAND_TIP_Y = 6.0 / 140.0;
// The hand travels a cell in this many milliseconds.
constexpr double HAND_MS_PER_CELL = 220;

PixelPos centreOf(GridPos p) { return getDisplayPosition(p.x, p.y); }

// One leg of the way, from a to b on one axis, as a bar of the given width.
void wayBar(platform::Group& into, PixelPos a, PixelPos b, double width, platform::Color colour, double alpha) {
    // Half the width sticks out past each end, so two legs that meet at a corner fill it: a leg
    // 100 long with width 14 gives a bar of 114 by 14.
    const double w = std::abs(b.x - a.x) + width, h = std::abs(b.y - a.y) + width;
    auto* bar = into.add<platform::Rect>(w, h);
    bar->x = (a.x + b.x) / 2;
    bar->y = (a.y + b.y) / 2;
    bar->color = colour;
    bar->alpha = alpha;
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

// The search's callback holds this presenter by plain pointer, so the search must be cancelled
// before the presenter goes.
HintPresenter::~HintPresenter() { dismiss(); }

platform::Group* HintPresenter::layer() const {
    platform::DisplayObject* layer = platform::alive(layer_);
    return layer ? layer->asGroup() : nullptr;
}

void HintPresenter::request(PlayModel& attempt) {
    if (attempt.finished()) return;
    const Grid& position = attempt.current();
    if ((shown() && shownFor_ == position) || (thinking() && searchedFor_ == position)) return;
    dismiss();
    // dismiss has just cleared both fields, and the search may call onFound before find returns,
    // so they have to be set between the two calls.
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
    // Only the last counted position is kept: hints at A, again at A, then at B and back at A
    // count as three.
    if (countedFor_ != *position) {
        attempt_->noteHint();
        countedFor_ = *position;
    }
    show(*drag, *position);
}

void HintPresenter::show(const Drag& drag, const Grid& position) {
    platform::Group* into = layer();
    if (!into) return;
    // An earlier hint goes before the new fields are set, because removePictures clears hint_ and
    // shownFor_ too.
    removePictures();
    hint_ = drag;
    shownFor_ = position;
    into->x = board_.x;
    into->y = board_.y;
    auto* pictures = into->add<platform::Group>();
    pictures->id = "layerHint";
    pictures_ = pictures->weak_from_this();

    // The way the dragged cell goes, under everything else: straight slides, so bars. Every
    // picture here is a plain box or picture, the cheapest things to draw.
    auto* way = pictures->add<platform::Group>();
    way->id = "grpHintWay";
    // One pass for each colour: in a single pass the shade of a later leg would cover the gold of
    // the one before at their corner. Widths 14 and 8 leave a rim of 3 on each side.
    for (std::size_t i = 1; i < drag.waypoints.size(); ++i) {
        const PixelPos a = centreOf(drag.waypoints[i - 1]), b = centreOf(drag.waypoints[i]);
        wayBar(*way, a, b, 14, HINT_SHADE, 0.3);
    }
    for (std::size_t i = 1; i < drag.waypoints.size(); ++i) {
        const PixelPos a = centreOf(drag.waypoints[i - 1]), b = centreOf(drag.waypoints[i]);
        wayBar(*way, a, b, 8, HINT_GOLD, 0.8);
    }
    // Where the whole brick will stand, and the brick itself, glowing.
    const GridPos shift{drag.to.x - drag.from.x, drag.to.y - drag.from.y};
    auto* brick = pictures->add<platform::Group>();
    brick->id = "grpHintBrick";
    const std::vector<GridPos> cells = position.cellsOf(drag.code);
    for (const GridPos cell : cells) {
        // Outlined only where the brick is not yet: its own cells glow already.
        const GridPos there{cell.x + shift.x, cell.y + shift.y};
        // A brick on (2,3) and (3,3) shifted by (1,0) will stand on (3,3) and (4,3), and only
        // (4,3) gets the outline. Outlines go into pictures, not brick, so the pulse below does
        // not fade them.
        if (std::find(cells.begin(), cells.end(), there) == cells.end()) marker(*pictures, "images/hint_ghost.png", there, "sprHintGhost");
        marker(*brick, "images/hint_brick.png", cell, "sprHintBrick");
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
    // Ends a loop still running, so that two never move the same hand.
    stopHand();
    auto* hand = platform::alive(hand_);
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
        // A leg runs along one axis, so the sum is its length in cells: (1,1) to (4,1) is 3 cells
        // and takes 660 ms, which keeps the hand's speed the same on short and long legs.
        const int cells = std::abs(next.x - at.x) + std::abs(next.y - at.y);
        const PixelPos c = centreOf(next);
        steps.push_back(sequenceStep(HAND_MS_PER_CELL * cells, {{TweenProperty::X, c.x}, {TweenProperty::Y, c.y}}));
        at = next;
    }
    // A step without properties only waits: here the hand rests on the target before it lifts, and
    // the last step spaces the repeats.
    steps.push_back(sequenceStep(250));
    steps.push_back(sequenceStep(150, {{TweenProperty::XScale, 1.15}, {TweenProperty::YScale, 1.15}}));
    steps.push_back(sequenceStep(250, {{TweenProperty::Alpha, 0}}));
    steps.push_back(sequenceStep(400));
    handLoop_ = transitionSP.to(hand, std::move(steps), {}, true);
}

void HintPresenter::stopHand() {
    transitionSP.cancel(handLoop_);
    handLoop_.reset();
    if (auto* hand = platform::alive(hand_)) hand->isVisible = false;
}

// Only the hand stops; hint_ and shownFor_ stay, which lets onDropped start it again.
void HintPresenter::onPicked() {
    if (shown()) stopHand();
}

void HintPresenter::onDropped(const PlayModel& attempt) {
    // A search for the position still on the board runs on after a drop that changed nothing.
    if (thinking() && searchedFor_ != attempt.current()) dismiss();
    if (!shown()) return;
    if (shownFor_ != attempt.current()) {
        dismiss();
    } else {
        startHand();
    }
}

// countedFor_ is left alone, so asking again at the same position after a dismissal is not counted
// twice.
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
    // Has to come before hand_ is reset, as stopHand finds the hand through it.
    stopHand();
    transitionSP.cancel(pulse_);
    pulse_.reset();
    if (auto* pictures = platform::alive(pictures_)) pictures->removeSelf();
    pictures_.reset();
    hand_.reset();
    hint_.reset();
    shownFor_.reset();
}

void HintPresenter::showThinking(bool on) {
    // The old spin is cancelled even when turning on, so at most one runs.
    transitionSP.cancel(spin_);
    spin_.reset();
    auto* spinner = platform::alive(thinking_);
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
