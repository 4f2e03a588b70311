// settings.jsn through the settings store: loaded (a file that does not decode to an object is
// moved aside), read, changed, which saves it, plain or scrambled; loading the saved file must
// give back exactly what the store held.

#include <cstdio>
#include <cstdlib>

#include "common/config/mgr_cfg.h"
#include "common/settings/mgr_settings.h"
#include "support/fuzz_home.h"

using namespace sluice;

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "settings_fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzHome::instance().linkTestResources({"dat/defsettings.jsn"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& home = fuzz::FuzzHome::instance();
    fuzz::FuzzHome::write(home.documents("settings.jsn"), fuzz::bytesOf(data, size));
    // Both save forms, chosen by the input so that each is reached from every seed.
    cfg.set("settings_compressed", size % 2 == 1);

    mgr_settings.load();
    for (const char* key : {"Settings.Music", "lang", "last_stage_page", "stagemaker_on", "1"}) {
        (void)mgr_settings.get(key);
    }
    const auto music = mgr_settings.get("Settings.Music");
    mgr_settings.set("Settings.Music", music && music->is_number() ? Json(music->get<double>() + 1) : Json(0));
    mgr_settings.set("lang", std::nullopt);
    if (!mgr_settings.save()) fault("the store could not save settings.jsn");

    const Json held = mgr_settings.settings();
    mgr_settings.load();
    if (mgr_settings.settings() != held) fault("the saved settings read back differently");
    if (!mgr_settings.defaults().is_object()) fault("the defaults are not an object");
    home.clearWritableAreas();
    return 0;
}
