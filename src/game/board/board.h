#pragma once
// The puzzle board: one display group holding the 8 by 10 grid of one level, drawn cell by cell,
// with brick dragging in Play Mode, the clear test and the water. The rules it applies (codes,
// doors, movement range, glide, drop, flood) live in the rules library, shared with the solver.

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "game/board/water_run.h"
#include "platform/display/group.h"
#include "rules/board/clear.h"
#include "rules/board/grid.h"
#include "rules/board/movement.h"
#include "rules/play/play_model.h"

namespace sluice {
struct TransitionHandle;
struct TransitionStep;
}

namespace sluice::platform {
class Image;
class ImageSheet;
class Rect;
class Sprite;
class Text;
}  // namespace sluice::platform

namespace sluice::game {

class Board;

// A notice to the board's owner: "loaded", "picked", "dropped", "cleared" (with the water list
// in paths), "frame".
struct BoardNotice {
    std::string name;
    std::vector<GridPos> paths;
};
inline constexpr const char* NOTICE_LOADED = "loaded";
// A brick was picked up (Play Mode): the drag has begun.
inline constexpr const char* NOTICE_PICKED = "picked";
// The dragged brick landed, after the model (when there is one) was told; before the clear test.
inline constexpr const char* NOTICE_DROPPED = "dropped";
inline constexpr const char* NOTICE_CLEARED = "cleared";
// After "cleared": the water has run up to the top door and fills it.
inline constexpr const char* NOTICE_FLOWED = "flowed";
// Sent at the start of every frame while dragged copies glide, before the board's own drag step.
inline constexpr const char* NOTICE_FRAME = "frame";

// One drawn cell of the grid, or a loose dragged copy of a brick cell.
struct Cell {
    Board* parent = nullptr;
    int x = 0, y = 0;          // grid position
    int lastX = 0, lastY = 0;  // where it was placed; a dragged copy measures its moves from here
    int item = 0;              // the code shown (absent is shown as 0)
    platform::Group* view = nullptr;      // inside the board, centred on the cell
    platform::Image* bgBrick = nullptr;   // the floor tile, a child of the board itself
    int floorSeason = 0;                  // the season bgBrick was drawn in
    bool displayTree = false;
    bool hideFloor = false;
    // Dragged copies: the centre they glide towards, and what the glide last wrote per axis.
    double nx = 0, ny = 0;
    std::optional<double> lastGlideX, lastGlideY;

    // Pictures: the four quarters (or the wall in pic[0]), the tree, the code label, the channels.
    std::array<platform::DisplayObject*, 4> pic{};
    std::array<platform::DisplayObject*, 4> outline{};  // a brick's edge, over tree and symbol
    platform::DisplayObject* tree = nullptr;
    platform::Group* symbol = nullptr;  // the Distinct style's mark of the brick's colour
    platform::Text* lblItem = nullptr;
    platform::Group* topself = nullptr;
    platform::Group* bottomself = nullptr;

    // Sets x, y, lastX, lastY and puts the view on the centre of (x, y).
    void setPosition(int px, int py);
    // Stores the code and redraws the cell; a tree flag given keeps the cell's tree choice.
    void resetItem(MapCode code, std::optional<bool> treeFlag = std::nullopt);
    // Takes the view and the floor tile off the screen.
    void clear();
    // The view's present centre in board coordinates.
    PixelPos centre() const;
};

class Board : public platform::Group {
public:
    Board();
    ~Board() override;
    const char* typeName() const override { return "board"; }

    // Prepares the atlas, makes all 80 cells, listens to touches and frames; disabled after it.
    void init();
    // Stops listening to touches and frames.
    void uninit();

    // The grid.
    void setMapItem(int x, int y, const Json& code);  // a number or a numeric text; others ignored
    void setMapItem(int x, int y, MapCode code);
    MapCode getMapItem(int x, int y) const { return grid_.get(x, y); }
    void setMapWidth(int w) { grid_.setWidth(w); }
    void setMapHeight(int h) { grid_.setHeight(h); }
    int getMapWidth() const { return grid_.width(); }
    int getMapHeight() const { return grid_.height(); }
    double getWidth() const { return getMapWidth() * 80.0; }
    double getHeight() const { return getMapHeight() * 80.0; }
    const Grid& grid() const { return grid_; }
    Cell* cellAt(int x, int y) const;

    // Coordinates: cell centres in board coordinates, and the cell under a point.
    static PixelPos getDisplayPosition(int x, int y) { return game::getDisplayPosition(x, y); }
    static GridPos getMappedPosition2(double px, double py) { return game::getMappedPosition2(px, py); }
    // The same for a point in screen content coordinates (only the board's own position counts).
    GridPos getMappedPosition(double px, double py) const { return getMappedPosition2(px - x, py - y); }
    bool isTopDoor(int cx, int cy) const { return grid_.isTopDoor(cx, cy); }
    bool isBottomDoor(int cx, int cy) const { return grid_.isBottomDoor(cx, cy); }
    // The doors the clear test and the water use: the grid's, so a level changed cell by cell
    // in Edit Mode has the same doors in Play Mode as in the solver.
    std::optional<GridPos> topDoor() const { return grid_.topDoor(); }
    std::optional<GridPos> bottomDoor() const { return grid_.bottomDoor(); }
    // A door's channel: the door cell and the six places beyond the grid.
    static constexpr int DOOR_CHANNEL_CELLS = 7;

    // The style shared by every board: a row of STAGE_COLORS and the tree picture; starts at
    // DEFAULT_STYLE.
    static constexpr int DEFAULT_STYLE = 5;
    static void setStyle(int style);
    static int style();

    // What decorates the bricks: a seed fixed by the level as applied (trees), and each brick
    // code's colour in the Distinct style (kept from the level's start in Play Mode, so a brick
    // keeps its colour while it moves; redrawn from the grid by updateMap in Edit Mode).
    uint32_t decorationSeed() const { return decorationSeed_; }
    int distinctIndexOf(int code) const;
    platform::Color distinctColourOf(int code) const;

    // Makes the cell of the grid entry (x, y) (replacing one made before).
    Cell* newCell(int cx, int cy, MapCode code, bool hideFloor = false, std::optional<bool> treeFlag = std::nullopt);
    // A cell that no grid entry holds (a dragged copy); its view lies above every other cell.
    std::unique_ptr<Cell> makeCell(int cx, int cy, MapCode code, bool hideFloor, std::optional<bool> treeFlag);
    // Makes or redraws every cell, column by column; brick cells draw a new tree choice.
    void updateMap();

    // Reads the level (Play Mode: the data file dat/levels/<id>.jsn; Edit Mode: the saved board,
    // boardFile(id), or <id>.jsn in the documents area where earlier versions saved boards),
    // stores its codes and size and sends "loaded". False, with an error entry and nothing
    // changed, when the file is missing, is no level or the id is not a plain file name.
    bool load(const std::string& id);
    // The same, from an empty 5 by 5 board, as the stage maker loads; the board is cleared only
    // once the level has been read, so a failed load leaves it as it was.
    bool loadFresh(const std::string& id);
    // Stores the codes and size of a decoded level object and sends "loaded"; false (nothing
    // changed) when it has no list of columns.
    bool applyLevel(const Json& level);
    // Writes the grid to boardFile(id); false for a refused id or a failed write.
    bool save(const std::string& id) const;
    // Where the stage maker's board id is saved: <id>.jsn in the boards folder of the documents
    // area, away from the game's own files.
    static std::filesystem::path boardFile(const std::string& id);
    // Drops any drag, removes the water, sets every code to 0 and the size to 5 by 5.
    void clear();

    // Dragging (Play Mode).
    std::vector<Cell*> getBricks(int code) const;
    std::vector<std::unique_ptr<Cell>> copyBricks(int code);
    void removeBricks(int code);
    // The drop: the brick lands on the cells it reaches by gliding on to the finger's last cell
    // within its range (the grid and the model take it at once), and is shown gliding there.
    void touchEnded();
    bool dragging() const { return !currentBricks.empty(); }

    // Shows a step of the model's history: the grid becomes target, and every brick the step
    // moves slides from where it stands to its new cells (SLIDE_MS), keeping its look (quarter
    // pictures, trees). A slide still running is finished first. Nothing happens during a drag
    // (the owner takes no step then).
    void showStep(const PlayStep& step, const Grid& target);
    // Ends a running slide at once, every brick drawn on its new cells.
    void finishSlide();
    bool sliding() const { return !slide_.empty(); }
    static constexpr double SLIDE_MS = 150;
    // A released brick lands at once and glides on to its cells at this speed (pixels a
    // millisecond), in no more than LANDING_MAX_MS.
    static constexpr double LANDING_SPEED = 2;
    static constexpr double LANDING_MAX_MS = 150;

    // Keyboard play (Play Mode): a selected brick, outlined, that can be picked up, moved one
    // cell at a time within its range and put down again; a pick-up and put-down that moves it
    // is one drag, as a finger's would be. A finger's touch puts a held brick down first.
    std::optional<int> selectedBrick() const { return selected_; }
    // Selects the next or previous brick in reading order (step 1 or -1) or the nearest one in a
    // direction (dx, dy); with none selected, either selects the first in reading order. False
    // when there is no brick, or while one is held.
    bool selectNext(int step);
    bool selectToward(int dx, int dy);
    // Hides the outline and forgets the selection (a held brick is put down first).
    void clearSelection();
    bool holding() const { return held_.has_value(); }
    // Picks the selected brick up; false when none is selected, the board is disabled, a finger
    // drags or a brick is held already.
    bool pickUp();
    // Moves the held brick one cell; false (nothing moves) when the way is not open path.
    bool moveHeld(int dx, int dy);
    // Puts the held brick down where it stands: the drag is recorded (when it moved), "dropped"
    // is sent and the clear test runs. False when nothing is held.
    bool putDown();

    // Water. openGate opens the gate and starts the water's run over the list (see water_run.h),
    // then sends "flowed" when the top door is full; clearWaters takes the water away and
    // closes the gate again.
    ClearResult checkClear();
    void openGate(const std::vector<GridPos>& list);
    void clearWaters();
    // The run now shown (empty when there is no water).
    const WaterRun& waterRun() const { return waterRun_; }
    // The boxes, in content coordinates, that the water now shown covers once it has run: a
    // cell for each path cell, the whole channel for each door.
    std::vector<platform::Bounds> waterBounds() const;
    // The layer of a door's channel where its water runs, and the bottom channel's gate; null
    // when there is no such door.
    platform::Group* channelWaterLayer(bool top) const;
    platform::DisplayObject* gate() const;

    // Pictures.
    platform::Image* getSprite(const std::string& name, platform::Group& into) const;
    platform::Sprite* getSprite2(const std::string& name, platform::Group& into) const;
    platform::Image* getWallPic(int code, platform::Group& into) const;
    std::string getBrickPic(int cx, int cy, int quarter) const;
    std::string getWaterPic(int cx, int cy, int quarter, const std::vector<GridPos>& list) const;

    // Fields the owner sets.
    std::string mode = "Play Mode";
    bool disabled = false;
    bool noCheckClear = false;
    std::function<void(const BoardNotice&)> onEvent;
    std::function<void(Board&, const platform::TouchEvent&)> onTouchEvent;
    // The attempt being played, told of every landed drag; the owner keeps it alive while it is
    // set. Null (the stage maker) records nothing.
    PlayModel* model = nullptr;

    // The water of each place of the water list, in its order (held weakly: they live in the
    // board's views).
    std::vector<platform::DisplayRef> waters;

    // Drag state.
    std::vector<std::unique_ptr<Cell>> currentBricks;
    bool isBrickTouched = false;
    PixelPos pathBegin, pathEnd;

    std::shared_ptr<platform::ImageSheet> imageSheet;

    bool editMode() const;

private:
    friend struct Cell;
    bool onTouch(const platform::TouchEvent& e);
    void dragBegan(const platform::TouchEvent& e);
    void dragMoved(const platform::TouchEvent& e);
    // One glide of the dragged copies; false when none moved (nor will, until the finger does).
    bool dragStep();
    // The per-frame listener keeps frames coming only while dragged copies glide.
    void wantFrames(bool want);
    void notify(const BoardNotice& notice);
    void drawDoorChannel(Cell& cell, bool top);
    std::shared_ptr<platform::ImageSheet> loadAtlas() const;
    void playPull() const;
    // The level object of id (as load finds it), when there is one that a board can take.
    std::optional<Json> readLevel(const std::string& id) const;

    // A brick cell's copy on its way to a new cell during a slide.
    struct SlidingCell {
        std::unique_ptr<Cell> copy;
        GridPos to;
        std::shared_ptr<TransitionHandle> sequence;
    };
    void startSlide(std::vector<SlidingCell> sliding, const std::function<std::vector<TransitionStep>(const SlidingCell&)>& steps);
    // Shows dropped copies gliding along path (board coordinates of the first copy's turns) to
    // the cells they were given; at once when they stand there already.
    void showLanding(std::vector<std::unique_ptr<Cell>> copies, std::vector<PixelPos> path);
    void recordDrop(int code, GridPos offset);
    void refreshLooks();
    // Keyboard play: the outline of the selection, drawn (or moved) where the brick stands now.
    void showSelection();
    // Forgets a held brick without recording anything (the board is cleared or reloaded).
    void dropKeyHold();
    std::vector<int> bricksInReadingOrder() const;

    Grid grid_;
    std::vector<SlidingCell> slide_;
    std::optional<int> selected_;
    // The held brick: its code and its first cell when it was picked up.
    struct Held {
        int code = 0;
        GridPos from;
    };
    std::optional<Held> held_;
    platform::Group* selection_ = nullptr;  // the outline, inside the board
    int selectionDrawnFor_ = 0;             // the brick code and look it was drawn for
    bool selectionDrawnHeld_ = false;
    std::shared_ptr<TransitionHandle> selectionSlide_;
    WaterRun waterRun_;
    std::shared_ptr<TransitionHandle> gateOpening_;
    uint64_t flowedTimer_ = 0;
    uint32_t decorationSeed_ = 0;
    std::map<int, int> distinctColours_;
    std::array<std::array<std::unique_ptr<Cell>, 10>, 8> cells_;
    platform::Rect* backdrop_ = nullptr;
    uint64_t frameListener_ = 0;
    bool listening_ = false;
};

// Makes boards: a new board inside parent (the stage when null), with no cells yet.
class GameEngine {
public:
    Board* new_(platform::Group* parent = nullptr) const;
};

inline GameEngine gameengine;

}  // namespace sluice::game
