#pragma once
// A board on a headless runtime with the build's pictures, a scratch documents folder and the
// quiet default configuration; levels are written row by row, as people read them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "common/config/mgr_cfg.h"
#include "common/data/mgr_res.h"
#include "common/log/log.h"
#include "game/board/board.h"
#include "common/core_test_env.h"
#include "platform/app/platform.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"

namespace sluice::game::testing {

namespace fs = std::filesystem;

inline constexpr int P = 1000;  // open path
inline constexpr int D = 100;   // door
inline constexpr int W = -1;    // wall

class BoardTest : public sluice::testing::CoreEnv {
protected:
    void SetUp() override {
        CoreEnv::SetUp();
        useResources(sluice::testing::Resources::Shipped);
        quietConfig();
        rt_ = std::make_unique<platform::Runtime>(platform::RuntimeOptions{640, 960});
        Board::setStyle(5);
        board = gameengine.new_(&rt_->stage());
        board->onEvent = [this](const BoardNotice& n) {
            if (n.name != NOTICE_FRAME) notices.push_back(n);
        };
        board->init();
        rt_->advance(0);  // the first frame runs at time 0; from here each frames(1) is one frame
    }
    void TearDown() override {
        if (board) board->uninit();
        game::resetServicesForTests();
        rt_.reset();
        CoreEnv::TearDown();
    }

    // rows[y-1][x-1]; the used size is the size of the rows.
    void setLevel(std::initializer_list<std::initializer_list<int>> rows) {
        int y = 1, width = 0;
        for (const auto& row : rows) {
            int x = 1;
            for (int code : row) board->setMapItem(x++, y, MapCode(code));
            width = std::max(width, x - 1);
            ++y;
        }
        board->setMapWidth(width);
        board->setMapHeight(y - 1);
        board->updateMap();
        board->disabled = false;
    }

    static PixelPos centre(int x, int y) { return Board::getDisplayPosition(x, y); }
    void touch(platform::TouchPhase phase, PixelPos p) { rt_->touches().touch(phase, p.x + board->x, p.y + board->y); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt_->advance(platform::Runtime::kFrameMs);
    }
    // Presses cell from, moves the finger to cell to, lets the brick glide, and releases.
    void drag(GridPos from, GridPos to, int glideFrames = 30) {
        touch(platform::TouchPhase::Began, centre(from.x, from.y));
        touch(platform::TouchPhase::Moved, centre(to.x, to.y));
        frames(glideFrames);
        touch(platform::TouchPhase::Ended, centre(to.x, to.y));
    }
    std::unique_ptr<platform::Runtime> rt_;
    Board* board = nullptr;
    std::vector<BoardNotice> notices;
};

}  // namespace sluice::game::testing
