/*
 * Answers device questions from the current platform on each call; hasCurrent is tested first, so
 * current() is not reached without one.
 */
#include "common/config/mgr_cfg.h"
#include "common/toolkit/sptools.h"
#include "platform/app/platform.h"

namespace sluice {
namespace {

bool runsOn(platform::OperatingSystem os) {
    return platform::hasCurrent() && platform::current().device().os == os;
}

}  // namespace

bool SpTools::isSimulator() const { return platform::hasCurrent() && platform::current().device().simulator; }

// The switch affects this test alone: a simulator pretending to be iOS still fails isRealiOS and
// isApple.
bool SpTools::isiOS() const { return isRealiOS() || (isSimulator() && cfg.flag("simulatorpretendios")); }

bool SpTools::isRealiOS() const { return runsOn(platform::OperatingSystem::IOS); }

bool SpTools::isApple() const { return isRealiOS(); }

bool SpTools::isAndroid() const { return runsOn(platform::OperatingSystem::Android); }

}  // namespace sluice
