// The stage maker and its item picker on a headless runtime with the build's resources: buttons,
// prompts and touches as a player gives them.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <string>
#include <vector>

#include "common/popup/mgr_popup.h"
#include "common/popup/pop_input.h"
#include "common/toolkit/sptools.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "game/board/board.h"
#include "game/board/constant.h"
#include "game/board/game_texture.h"
#include "game/flow/brick_prompt.h"
#include "game/flow/item_names.h"
#include "game/flow/screen_names.h"
#include "game/popups/pop_itempicker.h"
#include "game/screens/scn_stagemaker.h"
#include "game/screens/stage_env.h"
#include "platform/app/platform.h"
#include "platform/display/sprite.h"
#include "platform/input/keyboard_focus.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "rules/levels/level_file.h"

namespace sluice::game {
namespace {

namespace fs = std::filesystem;
using platform::TouchPhase;

// The tests drive the maker through its buttons, prompts and touches, then compare two things that
// must agree: the map codes stored in the board and what its cells and labels show. SetUp opens
// the screen and keeps the maker and its board, and the helpers turn cell numbers, which count
// from 1, into screen points on a grid of 8 by 10 cells of 80 units. Prompts, popups and tips move
// only when the clock is advanced, so the waits are part of each step. Saved boards go to the
// Documents folder, which some tests also fill or list directly.
constexpr int P = Constant::MAP_ITEM_PATH;

// Any object below from whose shown text is text.
bool showsText(const platform::DisplayObject& from, const std::string& text) {
    // The whole text has to match, not a part of it, and an object already removed does not count
    // even if it is still reachable. The search goes depth first and ends at the first match.
    if (from.displayText() == text && !from.removed()) return true;
    if (const platform::Group* g = from.asGroup()) {
        for (const auto& child : g->children()) {
            if (showsText(*child, text)) return true;
        }
    }
    return false;
}

// The fixture holds plain pointers into the current screen, so its helpers work only while the
// stage maker is that screen.
class StageMakerTest : public testing::StageEnv {
protected:
    // The base class goes first because it creates the runtime, and the style is set before the
    // screen builds its board. A failed ASSERT in here keeps the test body from running.
    void SetUp() override {
        StageEnv::SetUp();
        Board::setStyle(5);
        ASSERT_TRUE(rt->scenes().gotoScene(SCN_STAGEMAKER));
        rt->advance(0);
        maker = dynamic_cast<ScnStageMaker*>(rt->scenes().current());
        ASSERT_NE(maker, nullptr);
        ASSERT_NE(maker->ge, nullptr);
        ge = maker->ge;
        // Only the folder is wanted, so the file name given to pathFor does not matter.
        docs_ = platform::current().files().pathFor(platform::FileArea::Documents, "x").parent_path();
    }

    // The search covers the whole stage, so the same call finds the screen's own buttons and those
    // of a popup that is up.
    platform::DisplayObject* find(const std::string& id) { return tui_all(rt->stage(), id); }
    void tap(double x, double y) {
        rt->touches().touch(TouchPhase::Began, x, y);
        rt->touches().touch(TouchPhase::Ended, x, y);
    }
    // This overload hides the base class's press for objects, so inside this fixture a press is
    // made by id.
    void press(const std::string& id) {
        platform::DisplayObject* button = find(id);
        ASSERT_NE(button, nullptr) << id;
        rt->touches().pressCentre(*button);
    }
    // The screen point of the centre of cell (x, y).
    std::pair<double, double> at(int x, int y) const { return {ge->x + x * 80 - 40, ge->y + y * 80 - 40}; }
    // The point is worked out from the board's position at the moment of the call, so it stays
    // right after a change of size. On a new 5 by 5 board at (120, 320), cell (1, 1) is tapped at
    // (160, 360).
    void tapCell(int x, int y) {
        auto [px, py] = at(x, y);
        tap(px, py);
    }
    // Answers the text prompt now up with Ok, and waits until its answer has arrived.
    void answer(const std::string& text) {
        // The prompt has to be up before anything is typed; when it is opened from a popup, this
        // wait also covers the time until it appears.
        rt->advance(300);
        ASSERT_NE(mgr_popup.loaded(POP_INPUT_NAME), nullptr) << "no prompt is up";
        // An empty answer skips the typing altogether and presses Ok on the untouched prompt.
        if (!text.empty()) {
            ASSERT_TRUE(rt->keyboard().typeText(text));
        }
        press("btn_ok");
        rt->advance(200);
    }
    // The id must exist, as the result of find is used unchecked. An object without text gives
    // "(none)", which keeps it apart from an empty label.
    std::string label(const std::string& id) { return tui_getText(*find(id)).value_or("(none)"); }
    bool tipShown(const std::string& text) { return showsText(rt->stage(), text); }
    // Only direct entries are listed, in the order the file system gives them, so compare two
    // listings of a folder that should not have changed.
    std::vector<fs::path> documents() const {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(docs_)) files.push_back(e.path().filename());
        return files;
    }
    // All 80 cells are read whatever the used size is, so a comparison also notices changes in
    // cells that are not shown.
    std::vector<MapCode> allCodes() const {
        std::vector<MapCode> codes;
        for (int x = 1; x <= 8; ++x)
            for (int y = 1; y <= 10; ++y) codes.push_back(ge->getMapItem(x, y));
        return codes;
    }
    bool cellShown(int x, int y) const {
        Cell* c = ge->cellAt(x, y);
        return c && c->view && c->view->isVisible;
    }

    fs::path docs_;
    ScnStageMaker* maker = nullptr;
    // The screen owns the board, so this pointer is dead once the screen has been left.
    Board* ge = nullptr;
};

TEST_F(StageMakerTest, StartsEmptyInEditModeAndNewGivesAnEmptyFiveByFiveBoard) {
    EXPECT_EQ(ge->getMapWidth(), 0);
    EXPECT_EQ(ge->getMapHeight(), 0);
    EXPECT_FALSE(cellShown(1, 1));
    EXPECT_EQ(ge->mode, "Edit Mode");
    EXPECT_TRUE(ge->noCheckClear);
    EXPECT_FALSE(ge->disabled);
    EXPECT_EQ(label("lblMode"), "Edit Mode");
    EXPECT_EQ(label("lblItem"), "current item:0");
    EXPECT_EQ(maker->backButtonId(), "btnBack");

    press("btnNew");
    EXPECT_EQ(ge->getMapWidth(), 5);
    EXPECT_EQ(ge->getMapHeight(), 5);
    // The whole grid must be empty, not just the 25 cells on show.
    for (const MapCode& code : allCodes()) EXPECT_EQ(code, MapCode(0));
    EXPECT_TRUE(cellShown(1, 1));
    EXPECT_TRUE(cellShown(5, 5));
    EXPECT_FALSE(cellShown(6, 1));
    EXPECT_FALSE(cellShown(1, 6));
    // Centred, 40 below the middle.
    EXPECT_DOUBLE_EQ(ge->x, (640 - 400) / 2.0);
    EXPECT_DOUBLE_EQ(ge->y, (960 - 400) / 2.0 + 40);
}

TEST_F(StageMakerTest, SizeButtonsStopAtTheGridButNotAtZero) {
    // Both counts go past the limits of 8 and 10, so the extra presses must do nothing.
    for (int i = 0; i < 10; ++i) press("btnSetWInc");
    for (int i = 0; i < 12; ++i) press("btnSetHInc");
    EXPECT_EQ(ge->getMapWidth(), 8);
    EXPECT_EQ(ge->getMapHeight(), 10);
    EXPECT_TRUE(cellShown(8, 10));
    // Eight columns fill the width of 640, which leaves x at 0; ten rows give y = (960 - 800) / 2
    // + 40 = 120.
    EXPECT_DOUBLE_EQ(ge->x, 0);
    EXPECT_DOUBLE_EQ(ge->y, 120);

    for (int i = 0; i < 10; ++i) press("btnSetWDec");
    // There is no stop at the lower end: 8 - 10 = -2. It then takes two presses to get back to 0
    // and a third before the first column shows again.
    EXPECT_EQ(ge->getMapWidth(), -2);
    EXPECT_FALSE(cellShown(1, 1));
    press("btnSetWInc");
    press("btnSetWInc");
    EXPECT_FALSE(cellShown(1, 1)) << "width 0 shows nothing";
    press("btnSetWInc");
    EXPECT_TRUE(cellShown(1, 1));
    // The height was left at 10 while the width went below zero, so one press gives 9.
    press("btnSetHDec");
    EXPECT_EQ(ge->getMapHeight(), 9);
}

TEST_F(StageMakerTest, PaintsTheCurrentItemAsANumberWhereATouchEnds) {
    press("btnNew");
    press("btnItemBrick");
    answer("3");
    EXPECT_EQ(maker->currentItem(), 3);
    EXPECT_EQ(label("lblItem"), "current item:3");

    // A drag paints only the cell where it ends.
    auto [bx, by] = at(1, 1);
    auto [ex, ey] = at(2, 1);
    rt->touches().touch(TouchPhase::Began, bx, by);
    rt->touches().touch(TouchPhase::Moved, ex, ey);
    // Nothing is painted during the move, so passing over cells on the way leaves them as they
    // were.
    EXPECT_EQ(ge->getMapItem(2, 1), MapCode(0));
    rt->touches().touch(TouchPhase::Ended, ex, ey);
    EXPECT_EQ(ge->getMapItem(1, 1), MapCode(0));
    EXPECT_EQ(ge->getMapItem(2, 1), MapCode(3));

    press("btnItemPath");
    EXPECT_EQ(label("lblItem"), "current item:1000");
    tapCell(3, 3);
    press("btnItemDoor");
    tapCell(4, 1);
    EXPECT_EQ(ge->getMapItem(3, 3), MapCode(P));
    EXPECT_EQ(ge->getMapItem(4, 1), MapCode(100));
    // The drawn cell keeps the code as a plain int, which must follow the code in the map.
    EXPECT_EQ(ge->cellAt(3, 3)->item, P);

    // A cancelled touch paints too; a cell beyond the used size is stored but not shown.
    auto [hx, hy] = at(7, 2);
    rt->touches().touch(TouchPhase::Began, hx, hy);
    rt->touches().touch(TouchPhase::Cancelled, hx, hy);
    // The door was the last item chosen, so 100 is stored although column 7 lies beyond the width
    // of 5.
    EXPECT_EQ(ge->getMapItem(7, 2), MapCode(100));
    EXPECT_FALSE(cellShown(7, 2));

    // Saved as numbers, not as the typed text.
    maker->saveAs("numbers");
    auto saved = sptools.loadJsnfromFile(Board::boardFile("numbers"));
    ASSERT_TRUE(saved);
    // The saved map is indexed by column and then row, both from 0, so cell (2, 1) is map[1][0].
    // The brick was typed as text, and comparing with a JSON number would fail for the string "3".
    EXPECT_EQ((*saved)["map"][1][0], Json(3));
    EXPECT_EQ((*saved)["map"][2][2], Json(P));
}

TEST_F(StageMakerTest, WordsSayWhatATapPaintsAndNameEveryWallAndCodeLabelsFitTheirCells) {
    press("btnNew");
    EXPECT_EQ(label("lblPaint"), "Tap paints: Empty");
    press("btnItemPath");
    EXPECT_EQ(label("lblPaint"), "Tap paints: Path");
    EXPECT_EQ(label("lblItem"), "current item:1000") << "the code stays beside the words";
    for (const auto& [code, words] : std::vector<std::pair<int, std::string>>{
             {100, "Door"}, {7, "Brick 7"}, {-7, "Wall: Bottom-right corner"}, {-29, "Wall: Pillar"}, {500, "Blocker 500"}}) {
        maker->setCurrentItem(code);
        EXPECT_EQ(label("lblPaint"), "Tap paints: " + words);
    }
    press("btnMode");
    EXPECT_EQ(label("lblPaint"), "Drag bricks to try") << "Play Mode paints nothing";
    // Back to Edit Mode, because the taps below have to paint.
    press("btnMode");

    // A four-digit code and a wall's code sit inside their cells, centred on them.
    maker->setCurrentItem(P);
    tapCell(2, 2);
    maker->setCurrentItem(-29);
    tapCell(3, 2);
    for (int x : {2, 3}) {
        const platform::Bounds b = ge->cellAt(x, 2)->lblItem->contentBounds();
        auto [cx, cy] = at(x, 2);
        // The label may take 80 - 12 = 68 units, which leaves 6 on each side when it is centred;
        // the tiny addition only absorbs rounding.
        EXPECT_LE(b.width(), 80 - 12 + 1e-9) << x;
        EXPECT_NEAR((b.xMin + b.xMax) / 2, cx, 1e-6) << x;
        EXPECT_NEAR((b.yMin + b.yMax) / 2, cy, 1e-6) << x;
    }

    // The picker names each wall under its picture, each with a name of its own.
    press("btnItem");
    rt->advance(400);
    std::set<std::string> names;
    // MAP_WALL_PIC and MAP_WALL run in parallel: the picture at index i belongs to the code at
    // index i.
    for (size_t i = 0; i < Constant::MAP_WALL_PIC.size(); ++i) {
        platform::DisplayObject* button = find("btn_" + std::string(Constant::MAP_WALL_PIC[i]));
        ASSERT_NE(button, nullptr) << Constant::MAP_WALL_PIC[i];
        platform::DisplayObject* caption = tui_all(*button, "lblName");
        ASSERT_NE(caption, nullptr) << Constant::MAP_WALL_PIC[i];
        const std::string name = tui_getText(*caption).value_or("");
        EXPECT_EQ(name, wallPieceName(Constant::MAP_WALL[i]));
        EXPECT_FALSE(name.empty());
        names.insert(name);
        EXPECT_LT(caption->contentBounds().yMin, button->contentBounds().yMax + 40) << "right under its picture";
    }
    // The set drops duplicates, so equal sizes mean that no two walls share a name.
    EXPECT_EQ(names.size(), Constant::MAP_WALL_PIC.size());
}

TEST_F(StageMakerTest, BrickPromptTakesWholeNumbersOnly) {
    struct Case {
        std::string typed;
        int item;  // the current item afterwards (it starts at 0)
        bool refused;
    };
    // The whole text must be a number: "2.5" and "3x" start with a digit and are still refused. A
    // minus sign is fine, since walls have negative codes.
    for (const Case& c : std::vector<Case>{{"12", 12, false}, {"-5", -5, false}, {"abc", 0, true},
                                           {"", 0, true}, {"2.5", 0, true}, {"3x", 0, true}}) {
        SCOPED_TRACE("typed '" + c.typed + "'");
        maker->setCurrentItem(0);
        press("btnItemBrick");
        answer(c.typed);
        EXPECT_EQ(maker->currentItem(), c.item);
        EXPECT_EQ(tipShown(TIP_NOT_A_NUMBER), c.refused);
        // A tip still on the screen would be taken for the answer to the next case.
        rt->advance(2000);  // the tip fades away
    }
    // A whole number that is no item's code is refused too, and never reaches the board.
    for (const std::string typed : {"-2147483648", "-30", "1001"}) {
        SCOPED_TRACE("typed '" + typed + "'");
        // Starting from 7 shows that a refusal keeps the current item and does not reset it to 0.
        // The values lie just past the codes in use, -29 and 1000, and at the lowest 32-bit int,
        // which cannot be negated without overflow.
        maker->setCurrentItem(7);
        press("btnItemBrick");
        answer(typed);
        EXPECT_EQ(maker->currentItem(), 7);
        EXPECT_TRUE(tipShown(TIP_UNKNOWN_ITEM));
        rt->advance(2000);  // the tip fades away
    }
}

TEST_F(StageMakerTest, TouchesOutsideTheGridPaintNothing) {
    press("btnNew");
    press("btnItemPath");
    // The limits tested are those of the full 8 by 10 grid. A tap inside it but beyond the used 5
    // by 5 would be stored.
    const auto before = allCodes();
    const double left = ge->x, top = ge->y;
    for (auto [x, y] : std::vector<std::pair<double, double>>{
             {left - 1, top + 10},              // left of the first column
             {left + 10, top - 1},              // above the first row
             {left + 8 * 80, top + 10},         // right of column 8
             {left + 10, top + 10 * 80},        // below row 10
             {left - 200, top - 200}}) {
        tap(x, y);
    }
    EXPECT_EQ(allCodes(), before);
    // The panels keep their touches: a tap on the status strip does not reach the hidden row 8.
    tap(150, 950);
    // The board is at (120, 320), so (150, 950) falls in column 1 and in row 8, as (950 - 320) /
    // 80 is 7.875. Had the tap reached the board, cell (1, 8) would now be path.
    EXPECT_EQ(allCodes(), before);
}

TEST_F(StageMakerTest, PlayModeDragsBricksAndNeverPaints) {
    press("btnNew");
    press("btnItemBrick");
    answer("2");
    tapCell(1, 1);
    press("btnItemPath");
    for (int x = 2; x <= 4; ++x) tapCell(x, 1);
    maker->setCurrentItem(-29);  // a brick never slides into a run of path that reaches the edge
    tapCell(5, 1);
    press("btnMode");
    EXPECT_EQ(ge->mode, "Play Mode");
    EXPECT_EQ(label("lblMode"), "Play Mode");

    tapCell(3, 3);  // an empty cell: nothing happens to it
    // The current item is still the wall -29, so painting would have changed this 0.
    EXPECT_EQ(ge->getMapItem(3, 3), MapCode(0));

    // Row 1 now reads brick, path, path, path, wall, which gives the brick room to slide two cells
    // to the right.
    auto [bx, by] = at(1, 1);
    auto [ex, ey] = at(3, 1);
    rt->touches().touch(TouchPhase::Began, bx, by);
    rt->advance(100);
    rt->touches().touch(TouchPhase::Moved, ex, ey);
    // The brick travels with the clock, so it needs this time to reach the finger before the touch
    // ends.
    rt->advance(500);
    rt->touches().touch(TouchPhase::Ended, ex, ey);
    // The brick leaves path behind it, even in its first cell, which was never painted as path.
    // The touch ends on (3, 1), and finding 2 there shows that the wall was not painted over it.
    EXPECT_EQ(ge->getMapItem(1, 1), MapCode(P));
    EXPECT_EQ(ge->getMapItem(3, 1), MapCode(2));

    press("btnMode");
    EXPECT_EQ(label("lblMode"), "Edit Mode");
    EXPECT_EQ(ge->getMapItem(3, 1), MapCode(2));
    EXPECT_EQ(ge->cellAt(3, 1)->item, 2);
    // The code labels belong to Edit Mode and must be back after the return from play.
    EXPECT_TRUE(ge->cellAt(3, 1)->lblItem->isVisible);
}

TEST_F(StageMakerTest, SavedBoardsLoadBackInEditModeWhilePlayModeLoadsTheGamesLevel) {
    press("btnNew");
    // The sixth column makes the width differ from the 5 of a new board, so the load below has to
    // restore it from the file.
    press("btnSetWInc");
    press("btnItemPath");
    tapCell(6, 2);
    press("btnItem");  // a wall from the picker
    rt->advance(400);
    press("btn_wall_single");
    rt->advance(200);
    tapCell(1, 5);
    const auto made = allCodes();

    ::testing::internal::CaptureStdout();
    press("btnSave");
    // The name is that of a shipped level on purpose: the same id is loaded twice below and must
    // lead to two different boards.
    answer("7");
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("stage saved.\n"), std::string::npos);
    EXPECT_TRUE(tipShown(TIP_SAVED));
    // The file is read with the level reader and not through the board, so a mistake shared by
    // saving and loading cannot hide.
    const auto file = readLevelFile(Board::boardFile("7"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->width(), 6);
    EXPECT_EQ(file->get(1, 5), MapCode(-29));

    // The board is emptied first, so whatever matches afterwards came from the file.
    press("btnNew");
    press("btnLoad");
    answer("7");
    EXPECT_EQ(allCodes(), made);
    EXPECT_EQ(ge->getMapWidth(), 6);
    EXPECT_EQ(ge->getMapHeight(), 5);

    press("btnMode");
    press("btnLoad");
    answer("7");
    const auto level7 = readLevelFile(fs::path(SLUICE_BUILD_RES) / "dat" / "levels" / "7.jsn");
    ASSERT_TRUE(level7);
    EXPECT_EQ(ge->getMapWidth(), level7->width());
    EXPECT_EQ(ge->getMapHeight(), level7->height());
    // Cells the level file does not hold read as 0, so the comparison also requires that nothing
    // of the earlier board is left.
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 10; ++y) EXPECT_EQ(ge->getMapItem(x, y), level7->get(x, y).value_or(0)) << x << "," << y;
}

TEST_F(StageMakerTest, IdsThatAreNoPlainFileNameAreRefusedWithATip) {
    press("btnNew");
    press("btnItemPath");
    tapCell(2, 2);
    const auto made = allCodes();
    const fs::path boards = Board::boardFile("x").parent_path();
    // The folder has to exist, or "sub/x" could fail simply because there is nowhere to write, and
    // the refusal would prove nothing. The listing is taken after this, so it includes the new
    // entry if it falls in Documents.
    fs::create_directories(boards / "sub");
    const auto before = documents();
    for (const std::string& id : {std::string(), std::string("../escape"), std::string("sub/x"), std::string("a\\b"),
                                  std::string(".."), std::string("a\0b", 3), std::string(65, 'x')}) {
        SCOPED_TRACE("id '" + id + "'");
        // Both modes are tried because each loads from a different place. Setting the field
        // directly avoids a press of the mode button.
        for (const char* mode : {"Edit Mode", "Play Mode"}) {
            ge->mode = mode;
            maker->saveAs(id);
            EXPECT_TRUE(tipShown(TIP_BAD_ID));
            // The tip of the refused save must be gone, or it would pass for that of the load.
            rt->advance(2000);
            maker->loadFrom(id);
            EXPECT_TRUE(tipShown(TIP_BAD_ID));
            rt->advance(2000);
            EXPECT_EQ(allCodes(), made) << "a refused load keeps the board";
        }
    }
    EXPECT_EQ(documents(), before);
    // The listing above does not look into folders, so the places where "../escape" and "sub/x"
    // could have ended up are checked one by one.
    for (const fs::path& folder : {docs_.parent_path(), docs_, boards}) {
        EXPECT_FALSE(fs::exists(folder / "escape.jsn")) << folder;
        EXPECT_FALSE(fs::exists(folder / "sub" / "x.jsn")) << folder;
    }

    // The longest plain name is taken.
    ge->mode = "Edit Mode";
    // With 64 characters the name is accepted; the 65 in the list above is one too many.
    maker->saveAs(std::string(64, 'x'));
    EXPECT_TRUE(fs::exists(Board::boardFile(std::string(64, 'x'))));
}

// A mistyped or broken board must not cost the work on screen.
TEST_F(StageMakerTest, AFailedLoadLeavesTheBoardAsItWasWithATip) {
    // Three kinds of failure are covered: text cut off in the middle, valid JSON without a map,
    // and for "nope" no file at all.
    std::ofstream(docs_ / "broken.jsn") << "{\"map\": [[1, 2";
    std::ofstream(docs_ / "nomap.jsn") << R"({"width": 3})";
    for (const char* mode : {"Edit Mode", "Play Mode"}) {
        for (const char* id : {"nope", "broken", "nomap"}) {
            SCOPED_TRACE(std::string(mode) + " " + id);
            ge->mode = mode;
            ge->setMapWidth(7);
            ge->setMapHeight(3);
            ge->setMapItem(1, 1, MapCode(5));
            // This cell lies outside the used 7 by 3, so the hidden part of the board must survive
            // a failed load as well.
            ge->setMapItem(8, 10, MapCode(P));
            // Setting codes directly does not count on a redraw, so this brings the drawing in
            // line before it is compared below.
            ge->updateMap();
            const auto before = allCodes();
            press("btnLoad");
            answer(id);
            EXPECT_TRUE(tipShown(TIP_NOT_FOUND));
            EXPECT_EQ(allCodes(), before);
            EXPECT_EQ(ge->getMapWidth(), 7);
            EXPECT_EQ(ge->getMapHeight(), 3);
            EXPECT_EQ(ge->cellAt(1, 1)->item, 5) << "the drawing stays too";
            rt->advance(2000);
        }
    }
}

// A load that works starts from an empty 5 by 5 board: what the file does not mention is empty.
TEST_F(StageMakerTest, ALoadThatWorksReplacesTheWholeBoard) {
    // The file gives one cell and no size, so everything else has to come from the defaults.
    std::ofstream(docs_ / "small.jsn") << R"({"map": [[1000]]})";
    ge->setMapWidth(7);
    ge->setMapItem(2, 2, MapCode(5));
    press("btnLoad");
    answer("small");
    EXPECT_EQ(ge->getMapItem(1, 1), MapCode(P));
    EXPECT_EQ(ge->getMapItem(2, 2), MapCode(0));
    EXPECT_EQ(ge->getMapWidth(), 5);
    EXPECT_EQ(ge->getMapHeight(), 5);
}

// Opens the picker from the maker and waits for its entrance.
class ItemPickerTest : public StageMakerTest {
protected:
    // The result is null if no picker is loaded, so callers check it. The pointer is good only
    // until the picker closes.
    PopItemPicker* openPicker() {
        press("btnItem");
        rt->advance(400);
        return dynamic_cast<PopItemPicker*>(mgr_popup.loaded(POP_ITEMPICKER));
    }
};

TEST_F(ItemPickerTest, EveryWallButtonShowsItsPictureAndPicksItsCode) {
    for (size_t i = 0; i < Constant::MAP_WALL_PIC.size(); ++i) {
        const std::string picture(Constant::MAP_WALL_PIC[i]);
        SCOPED_TRACE(picture);
        // Choosing a wall closes the picker, so every wall needs a newly opened one.
        PopItemPicker* picker = openPicker();
        ASSERT_NE(picker, nullptr);
        platform::DisplayObject* button = tui_all(*picker->root(), "btn_" + picture);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(picker->wallCodeOf(*button), Constant::MAP_WALL[i]);
        auto* holder = tui_find<platform::Group>(*button, "CCLayer");
        ASSERT_TRUE(holder && holder->children().size() == 1);
        auto* sprite = dynamic_cast<platform::Sprite*>(holder->children().front().get());
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->frame(), static_cast<size_t>(*game_texture.getFrameIndex(picture)));

        press("btn_" + picture);
        rt->advance(200);
        EXPECT_EQ(mgr_popup.loaded(POP_ITEMPICKER), nullptr);
        // Wall codes count down from -1: index 0 gives -1 and index 28 gives -29.
        EXPECT_EQ(maker->currentItem(), -static_cast<int>(i + 1));
        EXPECT_EQ(label("lblItem"), "current item:" + std::to_string(-static_cast<int>(i + 1)));
    }
}

TEST_F(ItemPickerTest, PlainItemsCloseAndBrickAsksForItsIdOnceThePickerHasGone) {
    struct Case {
        std::string button;
        int item;
    };
    for (const Case& c : std::vector<Case>{{"btnPath", P}, {"btnDoor", 100}, {"btnNull", 0}}) {
        SCOPED_TRACE(c.button);
        // A 7 beforehand makes the choice of the empty item visible, as 0 would otherwise prove
        // nothing.
        maker->setCurrentItem(7);
        ASSERT_NE(openPicker(), nullptr);
        press(c.button);
        // The item is taken at the press itself; the wait after it is only for the picker to
        // leave.
        EXPECT_EQ(maker->currentItem(), c.item);
        rt->advance(200);
        EXPECT_EQ(mgr_popup.loadedCount(), 0u);
    }

    ASSERT_NE(openPicker(), nullptr);
    press("btnBrick");
    // The prompt comes up only after the picker has gone, so this wait has to run before the
    // answer can be given.
    rt->advance(200);
    EXPECT_EQ(mgr_popup.loaded(POP_ITEMPICKER), nullptr);
    answer("9");
    EXPECT_EQ(maker->currentItem(), 9);
    EXPECT_EQ(label("lblItem"), "current item:9");

    // Closing picks nothing.
    ASSERT_NE(openPicker(), nullptr);
    press("btnClose");
    rt->advance(200);
    EXPECT_EQ(mgr_popup.loadedCount(), 0u);
    EXPECT_EQ(maker->currentItem(), 9);
}

TEST_F(StageMakerTest, LeavingTheScreenReleasesTheBoardAndLayout) {
    rt->scenes().registerScene("scn_other", [] { return std::make_unique<platform::Scene>(); });
    press("btnNew");
    // A weak pointer watches the board without keeping it alive, which a shared one would do.
    std::weak_ptr<platform::DisplayObject> board = ge->weak_from_this();
    ASSERT_TRUE(rt->scenes().gotoScene("scn_other"));
    rt->advance(100);
    // Either outcome is accepted: the board is freed, or something still holds it but it has been
    // taken out of the display tree. From here on ge and maker must not be used.
    EXPECT_TRUE(board.expired() || board.lock()->removed());
    EXPECT_EQ(find("lblMode"), nullptr);
}

}  // namespace
}  // namespace sluice::game
