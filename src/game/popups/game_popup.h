#pragma once
// The base of the game's popups: each builds one layout document into its view when it is
// created and releases it when it is destroyed, its buttons reporting to onButton. A new popup
// names its document, its name for error entries and its back button, and fills in the hooks:
//
//   class PopHelp : public GamePopup {
//   public:
//       PopHelp() : GamePopup({.document = "scn_help.tui", .name = "pop_help", .backButton = "btnClose"}) {}
//   private:
//       void onBuilt() override;                      // root() is set: fill the layout in
//       bool onButton(const TuiEvent& e) override;
//   };
//
// and is registered under its name in game/app/register_screens.cpp.

#include <any>
#include <string>

#include "common/popup/dlg_scene.h"
#include "common/tui/tui_event.h"

namespace sluice::platform {
class DisplayObject;
}

namespace sluice::game {

struct PopupLayout {
    const char* document = "";    // the layout document, "scn_clear.tui"
    const char* name = "";        // the popup's name in error entries, "pop_clear"
    const char* backButton = "";  // the button the Escape key presses
    const char* focusButton = "";  // the button the keyboard's focus starts on ("": the first)
};

class GamePopup : public DlgScene {
public:
    explicit GamePopup(PopupLayout layout) : layout_(layout) {}

    // onOpen, the layout built, then onBuilt when it could be.
    void onCreate(const std::any& params) final;
    // onRelease, then the layout taken out of the view.
    void onDestroy() final;
    std::string backButtonId() const final { return layout_.backButton; }
    std::string focusButtonId() const final { return layout_.focusButton; }

    // The layout's root, for tests and tools; nullptr when it could not be built and after onDestroy.
    platform::DisplayObject* root() const { return root_; }

protected:
    // Before the layout is built: the parameters the popup was shown with.
    virtual void onOpen(const std::any& /*params*/) {}
    virtual void onBuilt() {}
    virtual bool onButton(const TuiEvent& e) = 0;
    virtual void onRelease() {}

    // Copies the parameters into out when they are of its type; otherwise out keeps its value.
    template <class Params>
    static void readParams(const std::any& params, Params& out) {
        if (const auto* p = std::any_cast<Params>(&params)) out = *p;
    }

private:
    PopupLayout layout_;
    platform::DisplayObject* root_ = nullptr;
};

}  // namespace sluice::game
