// The ground around the board of the level play screen is in the season of the stage.

#include "game/board/board.h"
#include "game/board/constant.h"
#include "game/screens/level_play_env.h"
#include "game/screens/season_backdrop.h"
#include "platform/display/group.h"
#include "platform/display/image.h"

namespace sluice::game::testing {
namespace {

// Checks which ground picture lies behind the board by looking up the layout's own backdrop and
// the season picture in the screen's display tree. Opening a level sets the board style and lays
// the matching picture; the later tests change the style directly or open a trial, to show that
// the picture follows the style. Style 1 uses the layout's backdrop, while the others hide it and
// add a picture beside it.
class SeasonBackdrop : public LevelPlayEnv {
protected:
    // How many pictures beside the layout's backdrop carry the id.
    int count(const char* id) const {
        int n = 0;
        // A lookup by id gives one object, so a second picture left behind would go unnoticed;
        // counting the siblings finds it.
        for (const auto& child : element("sprBg").parent()->children()) n += child->id == id ? 1 : 0;
        return n;
    }
};

TEST_F(SeasonBackdrop, EachStageShowsTheGroundOfItsSeasonInPlaceOfTheLayoutsOwn) {
    for (int stage = 1; stage <= 5; ++stage) {
        SCOPED_TRACE(stage);
        open(stage, 1);
        platform::DisplayObject& layoutBg = element("sprBg");
        platform::DisplayObject* season = tui_all(*game->root(), "sprSeasonBg");
        if (stage == 1) {
            EXPECT_TRUE(layoutBg.isVisible) << "the meadow is the layout's own picture";
            EXPECT_EQ(season, nullptr);
        } else {
            EXPECT_FALSE(layoutBg.isVisible);
            auto* image = dynamic_cast<platform::Image*>(season);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->source, "images/game_bg_" + std::to_string(stage) + ".png");
            // In the layout's place: just above it, behind the board, where it was.
            platform::Group* parent = layoutBg.parent();
            // Children are drawn in order, so the next index puts the picture over the hidden
            // backdrop and still under what follows it.
            EXPECT_EQ(*parent->indexOf(image), *parent->indexOf(&layoutBg) + 1);
            EXPECT_EQ(image->x, layoutBg.x);
            EXPECT_EQ(image->y, layoutBg.y);
            EXPECT_EQ(image->width(), 768);
        }
        // Each round opens a new runtime, so the old one is taken down first, services before
        // runtime as in TearDown.
        game::resetServicesForTests();
        rt.reset();
    }
}

TEST_F(SeasonBackdrop, ANewStyleReplacesThePictureLaidBefore) {
    open(3, 1);
    ASSERT_EQ(count("sprSeasonBg"), 1);
    Board::setStyle(5);
    // Setting the style alone does not redraw the ground; this call swaps the picture, and a count
    // of 2 would mean the old one stayed.
    showSeasonBackdrop(*game->root());
    EXPECT_EQ(count("sprSeasonBg"), 1);
    EXPECT_EQ(dynamic_cast<platform::Image&>(element("sprSeasonBg")).source, "images/game_bg_5.png");
    Board::setStyle(1);
    showSeasonBackdrop(*game->root());
    EXPECT_EQ(count("sprSeasonBg"), 0);
    EXPECT_TRUE(element("sprBg").isVisible);
}

TEST_F(SeasonBackdrop, ATrialOfTheMakersBoardKeepsTheGroundOfTheStyleItIsDrawnIn) {
    open(3, 1);  // the autumn style, as the maker then draws its boards
    const Grid board = game->ge->grid();
    // The trial is given no stage, so the ground has to come from style 3, which the level opened
    // before left set on Board.
    rt->scenes().gotoScene(SCN_GAME, {.params = GameSceneParams{.trial = TrialParams{.par = {}, .back = {board, std::string(Constant::MAP_MODE_EDITMODE), 0, board}}}});
    rt->advance(0);
    // The scene change replaced the screen, so the pointer from open must be fetched again before
    // use.
    game = dynamic_cast<ScnGame*>(rt->scenes().current());
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->isTrial());
    EXPECT_EQ(Board::style(), 3);
    EXPECT_EQ(dynamic_cast<platform::Image&>(element("sprSeasonBg")).source, "images/game_bg_3.png");
    EXPECT_FALSE(element("sprBg").isVisible);
}

}  // namespace
}  // namespace sluice::game::testing
