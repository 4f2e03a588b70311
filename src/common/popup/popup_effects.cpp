/*
 * Turns an effect name into the concrete property values a popup's view enters from and leaves
 * towards. A table built on first use stores each value as a factor and a unit, so one set of rows
 * serves any content size. findPopupEffect picks the row by name and resolve multiplies its
 * factors by the width or height passed in. restingValue supplies the other end of the movement,
 * the state of a view fully shown.
 */
#include "common/popup/popup_effects.h"


namespace sluice {

using platform::TweenProperty;

namespace {

// A value as a multiple of the content width, of the content height, or as it stands.
enum class Unit { One, W, H };

// The unit defaults to One, so {XS, 2} is a plain scale of 2, while positions name W or H.
struct Term {
    TweenProperty property;
    double factor;
    Unit unit = Unit::One;
};

struct EffectRow {
    const char* name;
    std::vector<Term> show;
    std::vector<Term> hide;
};

constexpr auto X = TweenProperty::X;
constexpr auto Y = TweenProperty::Y;
constexpr auto XS = TweenProperty::XScale;
constexpr auto YS = TweenProperty::YScale;
constexpr auto R = TweenProperty::Rotation;
constexpr auto A = TweenProperty::Alpha;

const std::vector<EffectRow>& effectRows() {
    static const std::vector<EffectRow> rows = [] {
        // These offsets keep a scaled view centred, given that it scales about its own origin. At
        // scale s the shift is (1 - s) / 2 of the content size: near 0.5 when s is 0.001, and
        // exactly -0.5 when s is 2. With a width of 640 and scale 2, x is -320, so the view spans
        // -320 to 960 and its middle stays at 320. A new scale needs its own matching offset.
        const Term centreX{X, 0.5, Unit::W}, centreY{Y, 0.5, Unit::H};
        const Term outsideX{X, -0.5, Unit::W}, outsideY{Y, -0.5, Unit::H};
        const std::vector<Term> zoomOutIn{centreX, centreY, {XS, 0.001}, {YS, 0.001}};
        const std::vector<Term> zoomInOut{outsideX, outsideY, {XS, 2}, {YS, 2}};
        const std::vector<Term> flip{centreX, {XS, 0.001}};
        // Takes the list by value, so the shared base list stays unchanged for the rows that use
        // it without the extra term.
        auto with = [](std::vector<Term> terms, Term extra) {
            terms.push_back(extra);
            return terms;
        };
        const Term faint{A, 0.001};
        const Term spin{R, -360};
        // For effects whose exit ends at the values the entrance started from.
        auto both = [](const char* name, std::vector<Term> terms) { return EffectRow{name, terms, terms}; };
        return std::vector<EffectRow>{
            both("fade", {{A, 0}}),
            both("crossfade", {faint}),
            both("zoomOutIn", zoomOutIn),
            both("zoomOutInFade", with(zoomOutIn, faint)),
            both("zoomInOut", zoomInOut),
            both("zoomInOutFade", with(zoomInOut, faint)),
            both("flip", flip),
            both("flipFadeOutIn", with(flip, faint)),
            both("zoomOutInRotate", with(zoomOutIn, spin)),
            // Enters with only its width growing; leaves shrinking both ways.
            {"zoomOutInFadeRotate", {centreX, centreY, spin, {XS, 0.001}, {A, 0}},
             {centreX, centreY, spin, {XS, 0.001}, {YS, 0.001}, {A, 0}}},
            // Enters from an x scale of 4 but leaves towards 2.
            {"zoomInOutRotate", {centreX, centreY, spin, {XS, 4}}, {centreX, centreY, spin, {XS, 2}}},
            {"zoomInOutFadeRotate", {centreX, centreY, spin, {XS, 4}, {A, 0}}, {centreX, centreY, spin, {XS, 2}, {A, 0}}},
            both("fromRight", {{X, 1, Unit::W}}),
            both("fromLeft", {{X, -1, Unit::W}}),
            both("fromTop", {{Y, -1, Unit::H}}),
            both("fromBottom", {{Y, 1, Unit::H}}),
            {"slideLeft", {{X, 1, Unit::W}}, {{X, -1, Unit::W}}},
            {"slideRight", {{X, -1, Unit::W}}, {{X, 1, Unit::W}}},
            {"slideDown", {{Y, -1, Unit::H}}, {{Y, 1, Unit::H}}},
            {"slideUp", {{Y, 1, Unit::H}}, {{Y, -1, Unit::H}}},
        };
    }();
    return rows;
}

// With W = 640, {X, -0.5, Unit::W} becomes -320, while {A, 0.001} passes through unchanged.
PropertyValues resolve(const std::vector<Term>& terms, double W, double H) {
    PropertyValues out;
    out.reserve(terms.size());
    for (const Term& t : terms) {
        const double unit = t.unit == Unit::W ? W : t.unit == Unit::H ? H : 1.0;
        out.emplace_back(t.property, t.factor * unit);
    }
    return out;
}

}  // namespace

// On false, out is left as the caller had it. The names are compared by content, because
// std::string's == is used against the row's C string.
bool findPopupEffect(const std::string& name, double W, double H, PopupEffect& out) {
    for (const EffectRow& row : effectRows()) {
        if (name == row.name) {
            out = PopupEffect{resolve(row.show, W, H), resolve(row.hide, W, H)};
            return true;
        }
    }
    return false;
}

// The default branch covers X, Y and Rotation; a new property that does not rest at 0 needs its
// own case.
double restingValue(TweenProperty property) {
    switch (property) {
        case TweenProperty::XScale:
        case TweenProperty::YScale:
        case TweenProperty::Alpha: return 1;
        default: return 0;
    }
}

}  // namespace sluice
