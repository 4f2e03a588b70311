#pragma once
// The popup manager: dialogs shown over the current screen without leaving it. A popup is
// registered by name; every showing builds it afresh above everything on the stage, puts a
// modal backdrop behind it when asked, plays an entrance effect and tells the popup and the
// screen underneath; hiding plays an exit effect, tells them again and destroys the popup.
//
//   mgr_popup.show("common.pop_input", {.params = PopInputParams{...}, .bgalpha = 0, .isModal = true});
//   mgr_popup.hide(*this, {.time = 10, .effect = "fade"});   // from inside the popup
//
// One request at a time: a show or hide while another is being carried out is refused with
// the error entry "mgr_popup is busy.". The manager is independent of the scene manager and
// only asks it which screen is current.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/popup/dlg_scene.h"
#include "common/popup/popup_options.h"

namespace sluice {

enum class OperateStatus { Idle = 0, Showing = 1, Hiding = 2 };

class MgrPopup {
public:
    using Factory = std::function<std::unique_ptr<DlgScene>()>;

    static constexpr double DEFAULT_TIME = 400;
    static constexpr double DEFAULT_BGALPHA = 0.5;
    static constexpr double NO_EFFECT_DELAY = 50;
    static constexpr double HIDDEN_BG_ALPHA = 0.01;

    // Reads the content area's size from the current runtime and registers the common popups
    // ("common.pop_input"). The first show does it when nobody did.
    void init();
    // A popup module under its name; a later registration of the name replaces it.
    void registerPopup(const std::string& name, Factory factory);
    bool hasPopup(const std::string& name) const { return factories_.count(name) != 0; }

    // A dialog scene that answers no lifecycle operation.
    static std::unique_ptr<DlgScene> newDlgScene();

    // Loads the popup, builds it and brings it in. False when busy or when it cannot be loaded.
    bool show(const std::string& name, ShowOptions options = {});
    // Takes the popup out and destroys it afterwards. False when busy, or (quietly) when the
    // scene is not a popup this manager has up.
    bool hide(DlgScene& scene, HideOptions options = {});
    // Loads and builds one popup (a loaded one is returned as it is); nullptr when it cannot be
    // loaded.
    DlgScene* loadScene(const std::string& name, const std::any& params = {});
    // Destroys the popup loaded under name, if any.
    void unloadScene(const std::string& name);

    OperateStatus operateStatus() const { return status_; }
    // The popup up under name, or nullptr.
    DlgScene* loaded(const std::string& name) const;
    // The popup loaded last of those up (the one in front), or nullptr.
    DlgScene* topmost() const;
    size_t loadedCount() const { return loaded_.size(); }

    // Back to the state at start: every popup dropped without its lifecycle, nothing
    // registered, not initialised. Work still scheduled by the old state is ignored.
    void reset();

private:
    struct Hiding {
        std::weak_ptr<DlgScene> scene;
        uint64_t timer = 0;
        uint64_t viewTween = 0;
        uint64_t bgTween = 0;
    };

    void ensureInit();
    void addBackdrop(DlgScene& scene, double alpha);
    void startEntrance(const std::shared_ptr<DlgScene>& scene, const ShowOptions& options);
    void cancelEntrance(DlgScene& scene);
    void finishHide(const std::shared_ptr<DlgScene>& scene);
    void destroy(const std::shared_ptr<DlgScene>& scene);
    std::shared_ptr<DlgScene> find(const DlgScene& scene) const;

    std::map<std::string, Factory> factories_;
    std::map<std::string, std::shared_ptr<DlgScene>> loaded_;
    // Popups already taken down, freed once their own code can no longer be running.
    std::vector<std::shared_ptr<DlgScene>> retired_;
    OperateStatus status_ = OperateStatus::Idle;
    Hiding hiding_;
    bool initialised_ = false;
    double W_ = 0, H_ = 0;
    uint64_t generation_ = 0;
    uint64_t loadCount_ = 0;
};

inline MgrPopup mgr_popup;

}  // namespace sluice
