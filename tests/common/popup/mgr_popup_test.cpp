/*
 * Exercises the life of a popup in mgr_popup: loading by registered name, showing with or without
 * an effect, hiding, and the notices sent to the current screen. The journal classes append the
 * calls they receive to one shared list, which tests empty with take() to compare the exact order.
 * Tests move the clock with rt->advance, so a typical one shows or hides, advances past the
 * entrance or exit, and then looks at the journal, the view and the manager's status. Hooks let a
 * test call the manager from inside a callback.
 */
#include "common/popup/mgr_popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/popup/popup_effects.h"
#include "common/widgets/widget_env.h"
#include "platform/app/tree_dump.h"
#include "platform/display/shapes.h"
#include "platform/scene/scene_manager.h"
#include "platform/tween/tween.h"
#include "platform/widgets/push_button.h"

namespace sluice {
namespace {

using platform::TweenProperty;
using Calls = std::vector<std::string>;

// A popup and a screen that write down every call they get, in one shared journal.
class JournalPopup : public DlgScene {
public:
    explicit JournalPopup(Calls& calls) : calls_(calls) {}
    void onCreate(const std::any& p) override { note("create", p); }
    void onWillEnter(const std::any& p) override { note("willEnter", p); }
    void onEnter(const std::any& p) override {
        note("enter", p);
        // The hook runs after the call is noted, so the journal stays complete even when the hook
        // throws.
        if (onEnterHook) onEnterHook();
    }
    void onExit() override { calls_.push_back(sceneName() + ".exit"); }
    void onDidExit() override {
        calls_.push_back(sceneName() + ".didExit");
        if (onDidExitHook) onDidExitHook(*this);
    }
    void onDestroy() override { calls_.push_back(sceneName() + ".destroy"); }

    std::function<void()> onEnterHook;
    std::function<void(JournalPopup&)> onDidExitHook;

private:
    void note(const char* what, const std::any& params) {
        std::string s = sceneName() + "." + what;
        // The pointer form of any_cast gives null for an empty or differently typed value, so the
        // parentheses appear only when a std::string was passed.
        if (const auto* text = std::any_cast<std::string>(&params)) s += "(" + *text + ")";
        calls_.push_back(s);
    }
    Calls& calls_;
};

class JournalScreen : public platform::Scene {
public:
    JournalScreen(Calls& calls, std::string name) : calls_(calls), name_(std::move(name)) {}
    void onOverlayBegan(const std::string& popup) override { calls_.push_back(name_ + ".overlayBegan:" + popup); }
    void onOverlayEnded(const std::string& popup) override {
        calls_.push_back(name_ + ".overlayEnded:" + popup);
        if (onOverlayEndedHook) onOverlayEndedHook();
    }
    std::function<void()> onOverlayEndedHook;

private:
    Calls& calls_;
    std::string name_;
};

class MgrPopupTest : public testing::WidgetEnv {
protected:
    void SetUp() override {
        WidgetEnv::SetUp();
        for (const char* name : {"pop_a", "pop_b"}) {
            mgr_popup.registerPopup(name, [this, name] {
                auto p = std::make_unique<JournalPopup>(calls);
                // The popup is owned by whoever receives the unique_ptr; this map only observes
                // it. An entry is replaced each time the popup is built again and must not be used
                // once that popup has been destroyed.
                made[name] = p.get();
                return p;
            });
        }
        for (const char* name : {"screen", "other"}) {
            rt->scenes().registerScene(name, [this, name] {
                auto s = std::make_unique<JournalScreen>(calls, name);
                screens[name] = s.get();
                return s;
            });
        }
        rt->scenes().gotoScene("screen");
        // A button on the screen: what a touch that gets through the popup would reach.
        platform::ButtonOptions b;
        b.id = "btnUnder";
        b.onEvent = [this](const platform::ButtonEvent& e) {
            // Only the start of a touch is counted, so one press adds one.
            if (e.phase == platform::TouchPhase::Began) ++underTouches;
            return true;
        };
        platform::PushButton::create(rt->scenes().current()->view(), b);
    }

    DlgScene* popup(const char* name) const { return mgr_popup.loaded(name); }
    // Returns the journal and leaves it empty, so the next comparison sees just the calls made
    // since.
    Calls take() { return std::exchange(calls, {}); }
    static ShowOptions effect(const char* name, double time) {
        ShowOptions o;
        o.effect = name;
        o.time = time;
        return o;
    }

    Calls calls;
    std::map<std::string, JournalPopup*> made;
    std::map<std::string, JournalScreen*> screens;
    int underTouches = 0;
};

TEST_F(MgrPopupTest, ShowWithoutEffectEntersFiftyMillisecondsLaterWithoutTweens) {
    ShowOptions o;
    o.params = std::string("p");
    o.isModal = true;
    ASSERT_TRUE(mgr_popup.show("pop_a", o));
    // These three calls happen inside show itself; only the enter call waits for the clock.
    EXPECT_EQ(take(), (Calls{"pop_a.create(p)", "pop_a.willEnter(p)", "screen.overlayBegan:pop_a"}));
    // Waiting for the entrance does not make the manager busy, unlike a running exit.
    EXPECT_EQ(mgr_popup.operateStatus(), OperateStatus::Idle);

    DlgScene* p = popup("pop_a");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sceneName(), "pop_a");
    // Placed above everything, backdrop and view in that order; the backdrop at full opacity.
    EXPECT_EQ(rt->stage().children().back().get(), &p->group());
    EXPECT_EQ(p->group().child(0), &p->bg());
    EXPECT_EQ(p->group().child(1), &p->view());
    ASSERT_EQ(p->bg().numChildren(), 1u);
    const auto* backdrop = dynamic_cast<const platform::Rect*>(p->bg().child(0));
    ASSERT_NE(backdrop, nullptr);
    EXPECT_DOUBLE_EQ(backdrop->alpha, 0.5);
    EXPECT_EQ(backdrop->color, (platform::Color{0, 0, 0, 255}));
    EXPECT_DOUBLE_EQ(backdrop->contentBounds().width(), W);
    EXPECT_DOUBLE_EQ(backdrop->contentBounds().height(), H);
    // There are two opacities: the rectangle carries the requested 0.5, while the group around it
    // carries the fade and is at 1 when there is no effect.
    EXPECT_DOUBLE_EQ(p->bg().alpha, 1);
    EXPECT_EQ(rt->tweens().count(), 0u);

    // The two steps enclose the delay: nothing has happened after 40 ms, and after 70 ms the 50 ms
    // have passed with room for a whole frame.
    rt->advance(40);
    EXPECT_TRUE(calls.empty());
    rt->advance(30);
    EXPECT_EQ(take(), (Calls{"pop_a.enter(p)"}));
}

TEST_F(MgrPopupTest, FromTopSlidesDownOneContentHeightWhileTheBackdropFadesIn) {
    ShowOptions o = effect("fromTop", 200);
    o.isModal = true;
    mgr_popup.show("pop_a", o);
    DlgScene* p = popup("pop_a");
    take();
    EXPECT_DOUBLE_EQ(p->view().y, -H);
    EXPECT_DOUBLE_EQ(p->bg().alpha, MgrPopup::HIDDEN_BG_ALPHA);
    // Every 100 ms of the clock falls on a frame.
    rt->advance(100);
    EXPECT_NEAR(p->view().y, -H / 2, 1e-4);  // linear by default
    // The backdrop fades from 0.01 to 1, so halfway it stands at 0.01 + 0.99 / 2 = 0.505.
    EXPECT_NEAR(p->bg().alpha, 0.505, 1e-4);
    EXPECT_TRUE(calls.empty());
    rt->advance(100);
    EXPECT_DOUBLE_EQ(p->view().y, 0);
    EXPECT_DOUBLE_EQ(p->bg().alpha, 1);
    EXPECT_EQ(take(), (Calls{"pop_a.enter"}));

    // Hiding with the same effect sends it back up, then the rest of the order.
    ASSERT_TRUE(mgr_popup.hide(*p, {300, "fromTop"}));
    // The exit call comes at once, before the view has moved; the remaining calls wait for the end
    // of the effect.
    EXPECT_EQ(take(), (Calls{"pop_a.exit"}));
    EXPECT_EQ(mgr_popup.operateStatus(), OperateStatus::Hiding);
    rt->advance(100);
    EXPECT_NEAR(p->view().y, -H / 3, 1e-4);
    // After 100 of 300 ms a third of the way is done: the view is at -H / 3, and the backdrop has
    // lost a third of 0.99, leaving 0.67.
    EXPECT_NEAR(p->bg().alpha, 1 - 0.99 / 3, 1e-4);
    EXPECT_TRUE(calls.empty());
    rt->advance(200);
    EXPECT_EQ(take(), (Calls{"pop_a.didExit", "screen.overlayEnded:pop_a", "pop_a.destroy"}));
    EXPECT_EQ(mgr_popup.loaded("pop_a"), nullptr);
    EXPECT_EQ(mgr_popup.operateStatus(), OperateStatus::Idle);
}

TEST_F(MgrPopupTest, HideWithoutOptionsFinishesFiftyMillisecondsLaterAndIsIdleBeforeDidExit) {
    mgr_popup.show("pop_a");
    rt->advance(100);
    take();
    JournalPopup* p = made["pop_a"];
    std::vector<OperateStatus> seen;
    // The status is recorded inside the callback, because by the end of the test it would be idle
    // in any case.
    p->onDidExitHook = [&](JournalPopup&) { seen.push_back(mgr_popup.operateStatus()); };
    // A weak pointer shows when the group is freed without keeping it alive.
    std::weak_ptr<platform::DisplayObject> group = p->group().weak_from_this();

    mgr_popup.hide(*p);
    EXPECT_EQ(rt->tweens().count(), 0u);
    rt->advance(40);
    EXPECT_EQ(take(), (Calls{"pop_a.exit"}));
    rt->advance(30);
    EXPECT_EQ(take(), (Calls{"pop_a.didExit", "screen.overlayEnded:pop_a", "pop_a.destroy"}));
    EXPECT_EQ(seen, (std::vector<OperateStatus>{OperateStatus::Idle}));
    // By now the group must at least be out of the display tree; its memory may be released a
    // little later, which the check after the next 40 ms demands.
    EXPECT_TRUE(group.expired() || group.lock()->removed());
    rt->advance(40);
    EXPECT_TRUE(group.expired());  // freed once its own code can no longer be running
}

TEST_F(MgrPopupTest, RequestsDuringAnExitAreRefusedAsBusyAndWorkAfterIt) {
    mgr_popup.show("pop_a");
    rt->advance(100);
    DlgScene* a = popup("pop_a");
    mgr_popup.hide(*a, {300, "fade"});
    take();

    EXPECT_FALSE(mgr_popup.show("pop_b"));
    EXPECT_FALSE(mgr_popup.hide(*a));  // the second hide of the same popup changes nothing
    // One entry for the refused show and one for the refused hide. Neither request is queued, and
    // the exit that is under way continues undisturbed.
    EXPECT_EQ(countOf(errorLog(), "mgr_popup is busy."), 2u);
    EXPECT_EQ(mgr_popup.loaded("pop_b"), nullptr);
    EXPECT_EQ(mgr_popup.operateStatus(), OperateStatus::Hiding);
    EXPECT_TRUE(calls.empty());

    // The exit takes 300 ms; the extra 20 make sure that the frame which finishes it has run.
    rt->advance(320);
    EXPECT_EQ(take(), (Calls{"pop_a.didExit", "screen.overlayEnded:pop_a", "pop_a.destroy"}));
    EXPECT_TRUE(mgr_popup.show("pop_b"));
    EXPECT_NE(mgr_popup.loaded("pop_b"), nullptr);
}

TEST_F(MgrPopupTest, HidingWhatTheManagerDoesNotHaveUpDoesNothing) {
    // A scene it never loaded.
    auto stray = MgrPopup::newDlgScene();
    EXPECT_FALSE(mgr_popup.hide(*stray));
    EXPECT_EQ(mgr_popup.operateStatus(), OperateStatus::Idle);

    // A popup hiding itself again after it has gone out, from its onDidExit.
    mgr_popup.show("pop_a");
    rt->advance(100);
    bool again = true;
    // The manager is already idle at this point, so the refusal has to come from the popup no
    // longer being up. That is why the log must not contain a busy message either.
    made["pop_a"]->onDidExitHook = [&](JournalPopup& self) { again = mgr_popup.hide(self); };
    mgr_popup.hide(*popup("pop_a"));
    rt->advance(100);
    EXPECT_FALSE(again);
    EXPECT_EQ(mgr_popup.operateStatus(), OperateStatus::Idle);
    const Calls all = take();
    EXPECT_EQ(std::count(all.begin(), all.end(), "pop_a.exit"), 1);
    EXPECT_EQ(all.back(), "pop_a.destroy");
    EXPECT_EQ(errorLog().find("busy"), std::string::npos);
}

TEST_F(MgrPopupTest, UnknownOrFailingPopupsLogTheLoadErrorAndLeaveTheManagerIdle) {
    EXPECT_FALSE(mgr_popup.show("pop_missing"));
    // A factory that throws is reported with the same load message as an unknown name, and the
    // text of the exception is logged too.
    mgr_popup.registerPopup("pop_broken", []() -> std::unique_ptr<DlgScene> { throw std::runtime_error("bad layout"); });
    EXPECT_FALSE(mgr_popup.show("pop_broken"));
    const std::string log = errorLog();
    EXPECT_NE(log.find("Failed to load scene 'pop_missing' - Please check if the file exists and it is correct."),
              std::string::npos);
    EXPECT_NE(log.find("Failed to load scene 'pop_broken'"), std::string::npos);
    EXPECT_NE(log.find("bad layout"), std::string::npos);
    // Loading comes before any notice, so a failed load leaves the screen unaware that a popup was
    // asked for.
    EXPECT_TRUE(calls.empty());  // no overlay notice
    EXPECT_EQ(mgr_popup.loadedCount(), 0u);
    EXPECT_EQ(mgr_popup.operateStatus(), OperateStatus::Idle);
    EXPECT_TRUE(mgr_popup.show("pop_a"));
}

TEST_F(MgrPopupTest, ModalBackdropSwallowsEveryTouchAndANonModalPopupLetsThemThrough) {
    auto pressUnder = [&] { press(100, 30); };  // where the screen's button is, outside the popup
    pressUnder();
    EXPECT_EQ(underTouches, 1);

    // A drawnAlpha of -1 stands for no backdrop at all. With isHidebg the rectangle is drawn at
    // 0.01 whatever bgalpha says, and a modal backdrop with opacity 0 has to stop touches just the
    // same.
    struct Case {
        bool isModal, isHidebg;
        double bgalpha;
        double drawnAlpha;
        int reachesUnder;
    };
    const Case cases[] = {{true, true, 0.5, 0.01, 0}, {true, false, 0, 0, 0}, {false, false, 0.5, -1, 1}};
    for (const Case& c : cases) {
        underTouches = 0;
        ShowOptions o;
        o.isModal = c.isModal;
        o.isHidebg = c.isHidebg;
        o.bgalpha = c.bgalpha;
        mgr_popup.show("pop_a", o);
        DlgScene* p = popup("pop_a");
        if (c.drawnAlpha >= 0) EXPECT_DOUBLE_EQ(p->bg().child(0)->alpha, c.drawnAlpha);
        else EXPECT_EQ(p->bg().numChildren(), 0u);
        pressUnder();
        EXPECT_EQ(underTouches, c.reachesUnder) << "modal " << c.isModal << " hidebg " << c.isHidebg;
        // The popup is hidden before its entrance was due. The 100 ms let the exit finish, so that
        // the next case loads a fresh popup instead of reusing this one.
        mgr_popup.hide(*p);
        rt->advance(100);
    }
}

TEST_F(MgrPopupTest, ShowingAPopupThatIsStillUpReusesItWithAnotherBackdrop) {
    ShowOptions o;
    o.isModal = true;
    o.params = std::string("1");
    mgr_popup.show("pop_a", o);
    rt->advance(100);
    DlgScene* first = popup("pop_a");
    o.params = std::string("2");
    mgr_popup.show("pop_a", o);
    rt->advance(100);
    EXPECT_EQ(popup("pop_a"), first);
    // The second show adds a backdrop on top of the first one instead of replacing it.
    EXPECT_EQ(first->bg().numChildren(), 2u);
    // Reuse skips onCreate, but onWillEnter, the overlay notice and onEnter all come again, with
    // the new parameters.
    EXPECT_EQ(take(), (Calls{"pop_a.create(1)", "pop_a.willEnter(1)", "screen.overlayBegan:pop_a", "pop_a.enter(1)",
                             "pop_a.willEnter(2)", "screen.overlayBegan:pop_a", "pop_a.enter(2)"}));
}

TEST_F(MgrPopupTest, PopupsStackAndTheExitNoticeGoesToTheScreenCurrentAtTheEnd) {
    ShowOptions modal;
    modal.isModal = true;
    mgr_popup.show("pop_a", modal);
    mgr_popup.show("pop_b", modal);
    DlgScene* a = popup("pop_a");
    DlgScene* b = popup("pop_b");
    // A higher index in the stage is drawn later, so the popup shown last lies on top.
    EXPECT_GT(*rt->stage().indexOf(&b->group()), *rt->stage().indexOf(&a->group()));
    // Each dialog is found in the display tree by its popup's name.
    EXPECT_EQ(platform::findVisibleById(*rt, "pop_a"), &a->group());
    EXPECT_EQ(platform::findVisibleById(*rt, "pop_b"), &b->group());
    // A dialog that was not shown by name keeps this general id, so the lookups above depend on
    // the manager setting the popup's name.
    EXPECT_EQ(MgrPopup::newDlgScene()->group().id, "dlgscene");
    rt->advance(100);
    take();

    mgr_popup.hide(*b, {300, "slideLeft"});
    rt->scenes().gotoScene("other");  // the popup changes the screen while it goes
    rt->advance(320);
    // The screen is looked up when the exit ends: "other" gets the notice although "screen" was
    // current when the popup was shown and when hiding began.
    EXPECT_EQ(take(), (Calls{"pop_b.exit", "pop_b.didExit", "other.overlayEnded:pop_b", "pop_b.destroy"}));
    // Neither hiding the popup above it nor changing the screen takes pop_a down.
    EXPECT_EQ(popup("pop_a"), a);
}

TEST_F(MgrPopupTest, ACallbackAfterTheExitMayShowTheSamePopupAgainAndKeepsTheNewOne) {
    mgr_popup.show("pop_a");
    rt->advance(100);
    JournalPopup* old = made["pop_a"];
    take();
    screens["screen"]->onOverlayEndedHook = [&] {
        screens["screen"]->onOverlayEndedHook = nullptr;
        EXPECT_TRUE(mgr_popup.show("pop_a"));
    };
    mgr_popup.hide(*old);
    rt->advance(200);
    DlgScene* fresh = popup("pop_a");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, static_cast<DlgScene*>(old));
    EXPECT_FALSE(fresh->group().removed());
    // The new popup is created before the old one is destroyed, so for a while two popups share
    // the name. Finishing the old one must therefore not remove the entry that now belongs to the
    // new one.
    EXPECT_EQ(take(), (Calls{"pop_a.exit", "pop_a.didExit", "screen.overlayEnded:pop_a", "pop_a.create", "pop_a.willEnter",
                             "screen.overlayBegan:pop_a", "pop_a.destroy", "pop_a.enter"}));
}

// A popup whose button takes it down at once, from inside the button's handler.
class SelfClosingPopup : public DlgScene {
public:
    void onCreate(const std::any&) override {
        platform::ButtonOptions b;
        b.id = "btnClose";
        b.onEvent = [this](const platform::ButtonEvent& e) {
            // The press goes on to its end: only the Ended phase takes the popup down, and earlier
            // phases are just accepted.
            if (e.phase != platform::TouchPhase::Ended) return true;
            mgr_popup.unloadScene(sceneName());
            label = "still here";  // under ASan, a popup freed by the line above is caught here
            return true;
        };
        button = platform::PushButton::create(view(), b);
    }
    platform::PushButton* button = nullptr;
    std::string label;
};

TEST_F(MgrPopupTest, APopupTakenDownFromItsOwnHandlerIsFreedOnlyAfterwards) {
    mgr_popup.registerPopup("pop_self", [] { return std::make_unique<SelfClosingPopup>(); });
    mgr_popup.show("pop_self");
    auto* p = dynamic_cast<SelfClosingPopup*>(popup("pop_self"));
    ASSERT_NE(p, nullptr);
    pressCentre(*p->button);
    // The name is given up at once, while the object itself has to outlive the handler that is
    // still running.
    EXPECT_EQ(mgr_popup.loaded("pop_self"), nullptr);
    rt->advance(100);
    EXPECT_EQ(mgr_popup.operateStatus(), OperateStatus::Idle);
    EXPECT_TRUE(mgr_popup.show("pop_self"));
}

TEST_F(MgrPopupTest, HidingDuringTheEntranceCancelsItsOnEnter) {
    mgr_popup.show("pop_a", effect("zoomOutIn", 400));
    rt->advance(100);
    // Hiding is accepted 100 ms into a 400 ms entrance. The 600 ms that follow cover both the rest
    // of the entrance and the 200 ms exit, so a leftover onEnter would show up in the journal.
    mgr_popup.hide(*popup("pop_a"), {200, "fade"});
    rt->advance(600);
    EXPECT_EQ(take(), (Calls{"pop_a.create", "pop_a.willEnter", "screen.overlayBegan:pop_a", "pop_a.exit",
                             "pop_a.didExit", "screen.overlayEnded:pop_a", "pop_a.destroy"}));
}

TEST_F(MgrPopupTest, EveryEffectStartsAndEndsTheViewWhereItsRowSays) {
    using V = PropertyValues;
    const double w = W, h = H;
    // show holds the values the view has as the entrance begins, hide those it has reached when
    // the exit ends.
    struct Row {
        const char* name;
        V show;
        V hide;
    };
    const auto X = TweenProperty::X, Y = TweenProperty::Y, XS = TweenProperty::XScale, YS = TweenProperty::YScale,
               R = TweenProperty::Rotation, A = TweenProperty::Alpha;
    // The offsets keep the view centred while it is scaled from its top left corner. At nearly
    // zero size it sits at w / 2; at scale 2, a view spanning 0 to w is moved by -w / 2 and spans
    // -w / 2 to 3w / 2.
    const V zoomOut{{X, w / 2}, {Y, h / 2}, {XS, 0.001}, {YS, 0.001}};
    const V zoomIn{{X, -w / 2}, {Y, -h / 2}, {XS, 2}, {YS, 2}};
    auto plus = [](V v, std::pair<TweenProperty, double> extra) {
        v.push_back(extra);
        return v;
    };
    // Most rows leave the way they came. The slide effects go out on the opposite side, and the
    // rotating zooms differ in scale, such as 4 on the way in and 2 on the way out for
    // zoomInOutRotate.
    const Row rows[] = {
        {"fade", {{A, 0}}, {{A, 0}}},
        {"crossfade", {{A, 0.001}}, {{A, 0.001}}},
        {"zoomOutIn", zoomOut, zoomOut},
        {"zoomOutInFade", plus(zoomOut, {A, 0.001}), plus(zoomOut, {A, 0.001})},
        {"zoomInOut", zoomIn, zoomIn},
        {"zoomInOutFade", plus(zoomIn, {A, 0.001}), plus(zoomIn, {A, 0.001})},
        {"flip", {{X, w / 2}, {XS, 0.001}}, {{X, w / 2}, {XS, 0.001}}},
        {"flipFadeOutIn", {{X, w / 2}, {XS, 0.001}, {A, 0.001}}, {{X, w / 2}, {XS, 0.001}, {A, 0.001}}},
        {"zoomOutInRotate", plus(zoomOut, {R, -360}), plus(zoomOut, {R, -360})},
        {"zoomOutInFadeRotate", {{X, w / 2}, {Y, h / 2}, {R, -360}, {XS, 0.001}, {YS, 1}, {A, 0}},
         {{X, w / 2}, {Y, h / 2}, {R, -360}, {XS, 0.001}, {YS, 0.001}, {A, 0}}},
        {"zoomInOutRotate", {{X, w / 2}, {Y, h / 2}, {R, -360}, {XS, 4}, {YS, 1}},
         {{X, w / 2}, {Y, h / 2}, {R, -360}, {XS, 2}, {YS, 1}}},
        {"zoomInOutFadeRotate", {{X, w / 2}, {Y, h / 2}, {R, -360}, {XS, 4}, {A, 0}},
         {{X, w / 2}, {Y, h / 2}, {R, -360}, {XS, 2}, {A, 0}}},
        {"fromRight", {{X, w}, {Y, 0}}, {{X, w}}},
        {"fromLeft", {{X, -w}}, {{X, -w}}},
        {"fromTop", {{Y, -h}, {X, 0}}, {{Y, -h}}},
        {"fromBottom", {{Y, h}}, {{Y, h}}},
        {"slideLeft", {{X, w}}, {{X, -w}}},
        {"slideRight", {{X, -w}}, {{X, w}}},
        {"slideDown", {{Y, -h}}, {{Y, h}}},
        {"slideUp", {{Y, h}}, {{Y, -h}}},
    };
    // Compares just the listed properties, so a row says nothing about the ones it leaves out. The
    // const_cast is there because view() is called on a non-const popup.
    auto check = [](const DlgScene* p, const V& values, const std::string& what) {
        for (const auto& [property, value] : values) {
            EXPECT_NEAR(platform::getProperty(const_cast<DlgScene*>(p)->view(), property), value, 1e-9)
                << what << " property " << static_cast<int>(property);
        }
    };
    // Checked in full after every entrance, so an effect may not leave a property it touched away
    // from its resting value.
    const V rest{{X, 0}, {Y, 0}, {XS, 1}, {YS, 1}, {R, 0}, {A, 1}};
    for (const Row& row : rows) {
        mgr_popup.show("pop_a", effect(row.name, 300));
        DlgScene* p = popup("pop_a");
        check(p, row.show, std::string(row.name) + " show");
        rt->advance(400);
        check(p, rest, std::string(row.name) + " rest");
        bool checked = false;
        // The end of the exit can be seen only from this callback, since the popup is destroyed
        // right after it. The flag proves that the callback ran.
        made["pop_a"]->onDidExitHook = [&](JournalPopup& self) {
            check(&self, row.hide, std::string(row.name) + " hide");
            checked = true;
        };
        mgr_popup.hide(*p, {300, row.name});
        rt->advance(400);
        EXPECT_TRUE(checked) << row.name;
        // Stops the test here, because a popup that is still loaded would be reused by the next
        // row.
        ASSERT_EQ(mgr_popup.loaded("pop_a"), nullptr) << row.name;
    }
    // Names are compared exactly: anything else is no effect at all.
    PopupEffect none;
    EXPECT_FALSE(findPopupEffect("FromTop", w, h, none));
    EXPECT_FALSE(findPopupEffect("", w, h, none));
}

TEST_F(MgrPopupTest, JsonOptionsOfTheWrongTypeCountAsAbsent) {
    // Each value is close to a usable one, but nothing is converted: the text "200" is not a time,
    // 1 is not true, and null parameters leave the std::any empty.
    const Json wrong = Json::parse(R"({"time": "200", "bgalpha": "0.2", "effect": 5, "isModal": "true",
                                       "isHidebg": 1, "transition": 3, "params": null})");
    const ShowOptions a = showOptionsFromJson(wrong);
    EXPECT_DOUBLE_EQ(a.time, 400);
    EXPECT_DOUBLE_EQ(a.bgalpha, 0.5);
    EXPECT_EQ(a.effect, "");
    EXPECT_FALSE(a.isModal);
    EXPECT_FALSE(a.isHidebg);
    EXPECT_EQ(a.transition, platform::easing::linear);
    EXPECT_FALSE(a.params.has_value());

    const Json right = Json::parse(R"({"time": 200, "bgalpha": 0, "effect": "fromTop", "isModal": true,
                                       "isHidebg": true, "transition": "outQuad", "params": {"level": 3}})");
    const ShowOptions b = showOptionsFromJson(right);
    EXPECT_DOUBLE_EQ(b.time, 200);
    // Zero is a valid opacity and must not be mistaken for an absent value, which would give 0.5.
    EXPECT_DOUBLE_EQ(b.bgalpha, 0);
    EXPECT_EQ(b.effect, "fromTop");
    EXPECT_TRUE(b.isModal);
    EXPECT_TRUE(b.isHidebg);
    EXPECT_EQ(b.transition, platform::easing::outQuad);
    // The parameters are handed on whole as a Json value, so a popup has to cast to Json to read
    // them.
    EXPECT_EQ(std::any_cast<Json>(b.params)["level"], 3);

    const HideOptions h = hideOptionsFromJson(Json::parse(R"({"time": 300, "effect": "fade", "params": 1})"));
    EXPECT_DOUBLE_EQ(h.time, 300);
    EXPECT_EQ(h.effect, "fade");
    // Input that is not an object, such as an array or a plain text, gives the defaults.
    EXPECT_DOUBLE_EQ(hideOptionsFromJson(Json::array()).time, 400);
    EXPECT_EQ(showOptionsFromJson(Json("fade")).effect, "");

    // Times and opacities no tween could use fall back too.
    EXPECT_DOUBLE_EQ(effectTime(-5), 400);
    EXPECT_DOUBLE_EQ(effectTime(std::nan("")), 400);
    // An opacity above 1 is cut down to 1 and does not return to the default of 0.5.
    EXPECT_DOUBLE_EQ(backdropAlpha(3), 1);
}

TEST_F(MgrPopupTest, APopupThatThrowsInItsLifecycleIsLoggedAndTheManagerGoesOn) {
    mgr_popup.show("pop_a");
    // The hook can be set after show because onEnter is still 50 ms away, so the exception is
    // thrown while the clock advances.
    made["pop_a"]->onEnterHook = [] { throw std::runtime_error("enter failed"); };
    rt->advance(100);
    EXPECT_NE(errorLog().find("enter failed"), std::string::npos);
    // A failed onEnter still leaves a popup that can be hidden and unloaded in the normal way.
    EXPECT_TRUE(mgr_popup.hide(*popup("pop_a")));
    rt->advance(100);
    EXPECT_EQ(mgr_popup.loadedCount(), 0u);
}

}  // namespace
}  // namespace sluice
