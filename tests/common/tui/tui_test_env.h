#pragma once
// A throw-away resource folder and a 640 by 960 runtime for the layout loader's tests, with
// helpers that write layout documents and small pictures into it.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/core_test_env.h"
#include "common/tui/mgr_tui.h"
#include "platform/core/sdl_handles.h"
#include "platform/runtime/runtime.h"

namespace sluice::testing {

class TuiEnv : public CoreEnv {
protected:
    void SetUp() override {
        CoreEnv::SetUp();
        // Error entries go to the error log only, so tests can read what was reported.
        quietConfig();
        runtime_ = std::make_unique<platform::Runtime>(platform::RuntimeOptions{640, 960});
        savePicture("images/tile.png", 80, 60);
        savePicture("images/panel.png", 90, 60);
        savePicture("images/button.png", 200, 80);
        savePicture("images/button_over.png", 200, 80);
    }
    void TearDown() override {
        game::resetServicesForTests();
        runtime_.reset();
        CoreEnv::TearDown();
    }

    // A picture of w by h pixels under res/.
    void savePicture(const std::string& name, int w, int h) const {
        fs::create_directories(resPath(name).parent_path());
        const sluice::platform::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888));
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 200, 120, 40, 255));
        IMG_SavePNG(s.get(), resPath(name).c_str());
    }

    // Writes the document and builds it; the root goes onto the stage.
    platform::DisplayObject* load(const std::string& name, const std::string& json, TuiHandler handler = {}) {
        writeRes(name, json);
        platform::DisplayObject* root = mgr_tui.loadtui(name, std::move(handler));
        if (root) runtime_->stage().insert(root);
        return root;
    }

    platform::DisplayObject& find(platform::DisplayObject* root, const std::string& id) {
        platform::DisplayObject* found = root ? tui_all(*root, id) : nullptr;
        if (!found) ADD_FAILURE() << "no object " << id;
        return found ? *found : runtime_->stage();
    }

    // Where the object's anchor point lies on the screen.
    static platform::Vec2 anchorOnScreen(const platform::DisplayObject& o) {
        return o.localToContent(o.anchorPoint().x, o.anchorPoint().y);
    }

    std::unique_ptr<platform::Runtime> runtime_;
};

#define EXPECT_POINT(p, ex, ey)             \
    do {                                    \
        const auto pt_ = (p);               \
        EXPECT_NEAR(pt_.x, (ex), 1e-6) << "x"; \
        EXPECT_NEAR(pt_.y, (ey), 1e-6) << "y"; \
    } while (0)

}  // namespace sluice::testing
