// The level play screen's bar holds the timer, the title, the drags, the par, hint, undo, redo
// and pause side by side on every content area the game runs on, in every language it ships, with
// the longest texts they show.

#include <ostream>
#include <string>
#include <vector>

#include "common/widgets/ui_label.h"
#include "game/screens/level_play_env.h"

namespace sluice::game::testing {
namespace {

struct BarCase {
    double w, h;
    const char* language;
};
void PrintTo(const BarCase& c, std::ostream* out) { *out << c.w << "x" << c.h << " " << c.language; }

class LevelBarLayout : public LevelPlayEnv, public ::testing::WithParamInterface<BarCase> {};

// What is drawn: a label's text, or the whole object.
platform::Bounds drawn(platform::DisplayObject& object) {
    if (auto* label = dynamic_cast<Label*>(&object)) return label->label_obj()->contentBounds();
    return object.contentBounds();
}

bool overlap(const platform::Bounds& a, const platform::Bounds& b) {
    return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

TEST_P(LevelBarLayout, EverythingFitsSideBySideWithTheLongestTexts) {
    const BarCase c = GetParam();
    open(5, 20, c.w, c.h, c.language);
    tui_setText(element("lblTimer"), "59:59");
    tui_setTextParams(element("lblDrags"), textParams("199"));
    tui_setTextParams(element("lblPar"), textParams("25"));
    rt->advance(0);

    const std::vector<std::string> ids{"sprTimerPlate", "lblTitle", "lblDrags", "lblPar", "btnHint", "btnUndo", "btnRedo", "btnPause"};
    std::vector<platform::Bounds> boxes;
    for (const std::string& id : ids) {
        boxes.push_back(drawn(element(id)));
        const platform::Bounds& b = boxes.back();
        EXPECT_GE(b.xMin, 0) << id;
        EXPECT_LE(b.xMax, c.w) << id;
        EXPECT_GE(b.yMin, 0) << id;
        EXPECT_LE(b.yMax, 112) << id << " reaches below the bar";
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        for (std::size_t j = i + 1; j < ids.size(); ++j) EXPECT_FALSE(overlap(boxes[i], boxes[j])) << ids[i] << " and " << ids[j];
    }
    // The time stays on its plate, right of the clock face.
    const platform::Bounds time = drawn(element("lblTimer"));
    EXPECT_GE(time.xMin, boxes[0].xMin + 44);
    EXPECT_LE(time.xMax, boxes[0].xMax - 4);
    // The tallest level's top row stays clear of the bar.
    EXPECT_GE(game->ge->y, 112);
}

INSTANTIATE_TEST_SUITE_P(ContentAreas, LevelBarLayout,
                         ::testing::Values(BarCase{640, 960, "en"}, BarCase{640, 1136, "en"}, BarCase{768, 1024, "en"},
                                           BarCase{640, 960, "de"}, BarCase{640, 1136, "de"}, BarCase{768, 1024, "de"}),
                         [](const ::testing::TestParamInfo<BarCase>& info) {
                             return std::to_string(static_cast<int>(info.param.w)) + "x" +
                                    std::to_string(static_cast<int>(info.param.h)) + "_" + info.param.language;
                         });

}  // namespace
}  // namespace sluice::game::testing
