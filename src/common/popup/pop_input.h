#pragma once
// The text input popup "common.pop_input": a box with a title, a message, a one-line text
// field and the buttons "Ok" and "Cancel". Its callbacks run once it has gone out, when the
// popup manager is idle again, so they may open another popup or change the screen.
//
//   mgr_popup.show(POP_INPUT_NAME, {.params = PopInputParams{"Save", "Level id", onOk, {}},
//                                   .bgalpha = 0, .isModal = true});

#include <functional>
#include <memory>
#include <string>

#include "common/popup/dlg_scene.h"

namespace sluice {

class MgrPopup;
class UiText;
namespace platform {
class PushButton;
}

inline constexpr const char* POP_INPUT_NAME = "common.pop_input";

// The popup's params (a std::any holding this record). A JSON object with "title" and "msg"
// texts serves too, without callbacks.
struct PopInputParams {
    std::string title{};
    std::string msg{};
    // The text exactly as typed; without one the text goes to a debug entry.
    std::function<void(const std::string&)> onOk{};
    std::function<void()> onCancle{};
    // What the field holds when the popup opens.
    std::string text{};
};

void registerPopInput(MgrPopup& manager);

// Shows the popup as the game's prompts are shown: modal over an invisible backdrop, without an
// effect. False when the popup manager refused (busy).
bool showTextPrompt(PopInputParams params);

class PopInput final : public DlgScene {
public:
    void onCreate(const std::any& params) override;
    void onDidExit() override;
    void onDestroy() override;
    std::string backButtonId() const override { return "btn_cancel"; }

    // The field while the popup takes input; nullptr once it has been released.
    UiText* inputText() const;
    const std::string& strInputText() const { return strInputText_; }
    // "btn_ok" or "btn_cancel" once closing has begun; "" before.
    const std::string& exitByButtonName() const { return exitByButtonName_; }

private:
    void close(const std::string& buttonId);
    void releaseField();
    void requestHide();

    PopInputParams params_;
    std::weak_ptr<UiText> inputText_;
    std::string strInputText_;
    std::string exitByButtonName_;
};

}  // namespace sluice
