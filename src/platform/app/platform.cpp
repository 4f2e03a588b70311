#include "platform/app/platform.h"

#include <cassert>

namespace sluice::platform {
namespace {
Platform* gCurrent = nullptr;
}

Platform::Platform(FileAreas files, DeviceProfile device, bool headless)
    : files_(std::move(files)), device_(std::move(device)), headless_(headless),
      content_(computeContentArea(device_.screenWidth, device_.screenHeight)) {
    gCurrent = this;
}

Platform::~Platform() {
    if (gCurrent == this) gCurrent = nullptr;
}

Platform& current() {
    assert(gCurrent && "no Platform exists");
    return *gCurrent;
}

bool hasCurrent() { return gCurrent != nullptr; }

}  // namespace sluice::platform
