/*
 * Turns a document name into a tree of display objects: the parsed JSON comes from the cache or
 * the resource manager, the tree is built under a private holder group, and the root goes back to
 * the caller for placing. The holder is what keeps a root alive until then.
 */
#include "common/tui/mgr_tui.h"

#include <vector>

#include "common/data/mgr_res.h"
#include "common/log/log.h"
#include "common/tui/tui_build.h"

namespace sluice {

std::string MgrTui::documentName(std::string_view name) {
    if (!name.empty() && name.back() == '/') name.remove_suffix(1);
    if (const auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    // The last four characters are cut whatever they are, and a shorter name gives an empty text.
    return std::string(name.substr(0, name.size() >= 4 ? name.size() - 4 : 0));
}

const Json* MgrTui::document(std::string_view name) {
    const std::string key(name);
    if (auto it = mgr_res.tuistoredResource.find(key); it != mgr_res.tuistoredResource.end()) return &it->second;
    auto parsed = mgr_res.readObjfromFile(name);
    if (!parsed) return nullptr;
    return &mgr_res.tuistoredResource.emplace(key, std::move(*parsed)).first->second;
}

platform::Group& MgrTui::unplaced() {
    if (!unplaced_) unplaced_ = std::make_shared<platform::Group>();
    return *unplaced_;
}

platform::DisplayObject* MgrTui::loadtui(std::string_view name, TuiHandler handler) {
    const Json* doc = document(name);
    if (!doc) {
        log.error("mgr_tui: layout document " + std::string(name) + " cannot be read");
        return nullptr;
    }
    // The list starts with this document's own name. It lives on this stack frame and ctx only
    // points to it, so nothing built may keep that pointer.
    std::vector<std::string> nesting{std::string(name)};
    tui::BuildContext ctx{documentName(name), std::string(name),
                          handler ? std::make_shared<const TuiHandler>(std::move(handler)) : nullptr, &nesting, 0};
    platform::Group& holder = unplaced();
    platform::DisplayObject* root = tui::newTUIObject(*doc, holder, nullptr, ctx);
    if (!root) log.error("mgr_tui: layout document " + std::string(name) + " builds nothing");
    return root;
}

platform::DisplayObject* MgrTui::loadtuiInto(platform::Group& parent, std::string_view name, TuiHandler handler,
                                             std::string_view owner) {
    platform::DisplayObject* root = loadtui(name, std::move(handler));
    if (!root) {
        log.error(std::string(owner) + ": the layout " + std::string(name) + " cannot be built");
        return nullptr;
    }
    // From here the parent holds the root, and reset() no longer reaches it.
    parent.insert(root);
    return root;
}

void MgrTui::reset() {
    // The holder itself stays and serves later loads.
    if (unplaced_) unplaced_->removeChildren();
}

}  // namespace sluice
