/*
 * Registers the command that opens the reconciliation window for the target's document and
 * selected account, closing an earlier window of that document first.
 */
#include "ReconcileCommands.h"

#include "ReconcileDlg.h"
#include "frame/ChildFrame.h"
#include "frame/CommandHandlers.h"
#include "frame/Commands.h"

namespace wbq::gui {

void RegisterReconcileCommands(CommandHandlers& handlers) {
    handlers.add(ID_RECONCILE,
                 {[](const CommandTarget& t) {
                      // one per document window: a new one replaces the old
                      if (QWidget* old = t.child->ownWindow(QStringLiteral("ReconcileDlg")))
                          old->close();
                      // No pointer is kept: the dialog deletes itself on closing and has the
                      // document window as its parent.
                      auto* window = new CReconcileDlg(t.context, t.child->document(),
                                                       t.child->selectedAccount(), t.child);
                      window->show();
                  },
                  {}});
}

} // namespace wbq::gui
