#include "common/widgets/ui_text.h"

#include <cmath>

#include "common/log/log.h"
#include "common/toolkit/sptools.h"

namespace sluice {

double nativeFontSize(std::optional<double> size, bool android, double contentScale) {
    double fontSize = size && std::isfinite(*size) ? *size / 2 : 20;
    // Native fields measure in device points: on dense screens other than Android's the half
    // size would come out too small.
    if (!android && contentScale < 0.5) fontSize *= 2;
    return fontSize;
}

std::optional<bool> nativeHasBackground(std::optional<bool> hasBackground, bool apple, const std::string& osVersion) {
    if (hasBackground) return hasBackground;
    if (!apple) return std::nullopt;
    // The major version is the number before the first ".".
    int major = 0;
    for (char c : osVersion) {
        if (c < '0' || c > '9') break;
        major = major * 10 + (c - '0');
        if (major > 1000) break;
    }
    return major > 4;
}

std::shared_ptr<UiText> newText(UiTextOptions options) {
    if (!options.bounds) {
        log.error("ui_text.newText: bounds are required");
        return nullptr;
    }
    return sptools.isSimulator() ? newSimulatedText(std::move(options)) : newNativeText(std::move(options));
}

}  // namespace sluice
