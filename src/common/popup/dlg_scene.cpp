#include "common/popup/dlg_scene.h"

namespace sluice {

DlgScene::DlgScene() : group_(std::make_shared<platform::Group>()) {
    group_->id = "dlgscene";
    bg_ = group_->add<platform::Group>();
    bg_->id = "bg";
    view_ = group_->add<platform::Group>();
    view_->id = "view";
}

// Nothing of a popup stays on the screen once the popup is gone.
DlgScene::~DlgScene() { group_->removeSelf(); }

}  // namespace sluice
