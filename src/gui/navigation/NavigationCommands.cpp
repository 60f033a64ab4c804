/*
 * Ties three command ids to the three navigation modes; each handler calls setMode() on the pane
 * of the target's child window.
 */
#include "NavigationCommands.h"

#include "NaviView.h"
#include "frame/ChildFrame.h"
#include "frame/CommandHandlers.h"
#include "frame/Commands.h"

namespace wbq::gui {

void RegisterNavigationCommands(CommandHandlers& handlers) {
    // The init-capture copies the mode into each handler, because the pairs are gone once the loop
    // ends.
    for (const auto& [id, mode] : {std::pair{int(ID_NAVI_DATE), NaviMode::ByDate},
                                   std::pair{int(ID_NAVI_KIND), NaviMode::ByKind},
                                   std::pair{int(ID_NAVI_GROUP), NaviMode::ByGroup}})
        handlers.add(id, {[mode = mode](const CommandTarget& t) {
                              t.child->navigation()->setMode(mode);
                          },
                          {}});
}

} // namespace wbq::gui
