#pragma once
// A platform with a headless runtime of 640 by 960 content units for widget and popup tests,
// with touch helpers and the popup manager started on it.

#include <gtest/gtest.h>

#include <memory>

#include "common/core_test_env.h"
#include "common/popup/mgr_popup.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"

namespace sluice::testing {

class WidgetEnv : public CoreEnv {
protected:
    static constexpr double W = 640;
    static constexpr double H = 960;

    void SetUp() override {
        CoreEnv::SetUp();
        quietConfig();
        startRuntime();
    }

    void TearDown() override {
        game::resetServicesForTests();
        rt.reset();
        CoreEnv::TearDown();
    }

    // Runs as another device (a fresh runtime on a fresh platform).
    void useDevice(const platform::DeviceProfile& device) {
        mgr_popup.reset();
        rt.reset();
        makePlatform(device);
        startRuntime();
    }

    static platform::DeviceProfile phone(platform::OperatingSystem os, const char* version = "12.0") {
        platform::DeviceProfile d;
        d.os = os;
        d.osVersion = version;
        d.simulator = false;
        return d;
    }

    void touch(platform::TouchPhase phase, double x, double y) { rt->touches().touch(phase, x, y); }
    void press(double x, double y) {
        touch(platform::TouchPhase::Began, x, y);
        touch(platform::TouchPhase::Ended, x, y);
    }
    void pressCentre(const platform::DisplayObject& obj) {
        const platform::Bounds b = obj.contentBounds();
        press((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    void pressCentre(const platform::Bounds& b) { press((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2); }

    std::unique_ptr<platform::Runtime> rt;

private:
    void startRuntime() {
        rt = std::make_unique<platform::Runtime>(platform::RuntimeOptions{W, H});
        platform_->setRuntime(rt.get());
        mgr_popup.init();
    }
};

}  // namespace sluice::testing
