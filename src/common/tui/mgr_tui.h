#pragma once
// The layout loader: reads layout documents (".tui" data files) through the resource manager,
// keeps each parsed document for the rest of the run, and builds trees of layout objects from
// them. Every button, touchable node and scroll view of a tree reports to the one handler
// given to loadtui.
//
//   DisplayObject* root = mgr_tui.loadtui("scn_clear.tui", [this](const TuiEvent& e) {
//       if (e.is(TouchPhase::Ended) && e.target->id == "btnNext") next();
//       return true;
//   });
//   if (root) view().insert(root);
//   ...
//   tui_removeSelf(*root);

#include <memory>
#include <string>
#include <string_view>

#include "base/json.h"
#include "common/tui/layout_object.h"
#include "common/tui/tui_event.h"
#include "platform/display/group.h"

namespace sluice {

class MgrTui {
public:
    // Builds the document; returns its root, or nullptr (with an error entry) when the document
    // cannot be read or its root builds nothing. The root waits outside every screen, held by
    // the loader, until the caller inserts it into a group; take it down with tui_removeSelf.
    platform::DisplayObject* loadtui(std::string_view name, TuiHandler handler = {});
    // The same, inserted into parent (a screen's or popup's view); on failure one more error
    // entry names the owner that is left without its view.
    platform::DisplayObject* loadtuiInto(platform::Group& parent, std::string_view name, TuiHandler handler,
                                         std::string_view owner);

    // A transient message centred on the screen: a dark rounded square with the text, fading
    // out over 1500 ms and then removing itself. nullptr without a runtime.
    platform::Group* showTip(const std::string& text);
    // The same square that stays until its owner removes it (removeSelf), for work under way.
    platform::Group* showStayingTip(const std::string& text);

    // The parsed document, read through the cache (mgr_res.tuistoredResource) on first use; a
    // read that fails is not kept, so the next use tries again. nullptr when unreadable.
    const Json* document(std::string_view name);

    // "scn_clear.tui" and "ui/scn_clear.tui" give "scn_clear".
    static std::string documentName(std::string_view name);

    // Takes down roots that were built but never inserted anywhere.
    void reset();

private:
    platform::Group& unplaced();

    std::shared_ptr<platform::Group> unplaced_;
};

inline MgrTui mgr_tui;

}  // namespace sluice
