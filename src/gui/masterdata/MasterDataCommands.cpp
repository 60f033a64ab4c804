/*
 * Connects the master data commands with their dialogs. Each handler builds its dialog on the
 * document's connection, gives up if start fails, runs it and then asks for a refresh that fits
 * what may have changed. The kind and group dialogs share one template; accounts and the moving of
 * vouchers have handlers of their own because they refresh differently.
 */
#include "MasterDataCommands.h"

#include "AccountDlg.h"
#include "Kind2GrpDlg.h"
#include "KindDlg.h"
#include "KindGrpDlg.h"
#include "MoveKindDlg.h"
#include "StdKindDlg.h"
#include "app/AppCore.h"
#include "app/AppOptions.h"
#include "app/GuiContext.h"
#include "data/DocumentHooks.h"
#include "data/WBQDoc.h"
#include "doc/GuiDocument.h"
#include "frame/ChildFrame.h"
#include "frame/CommandHandlers.h"
#include "frame/Commands.h"
#include "navigation/NaviView.h"

namespace wbq::gui {

namespace {

// What a changed kind or group shows in: the list (the kinds' names and
// symbols), the budget and history panes, and the navigation when it lists
// kinds or groups.
int kindBits(const CommandTarget& t) {
    // The navigation is left out if there is no frame or pane, or if it is sorted by date; the
    // bits are then those of the list, the budget and the history.
    CChildFrame* frame = t.document->frame();
    const bool naviShowsKinds =
        frame && frame->navigation() && frame->navigation()->mode() != NaviMode::ByDate;
    return (naviShowsKinds ? RefreshNavigation : 0) | RefreshList | RefreshBudget | RefreshHistory;
}

// A maintenance dialog of the kinds or groups, and the refresh it asks for.
template <class Dialog> CommandHandler kindDialog() {
    // Dialog has to offer start and changed. They are called on the concrete type, so a start that
    // hides the base class's, as in CKindDlg, is the one that runs.
    return {[](const CommandTarget& t) {
                Dialog dlg(t.context, *t.document->core().connection(), t.dialogParent());
                if (!dlg.start())
                    return;
                dlg.exec();
                t.document->refreshAfterChange(dlg.changed(), kindBits(t));
            },
            {}};
}

} // namespace

void RegisterMasterDataCommands(CommandHandlers& handlers) {
    handlers.add(ID_ACCOUNTS,
                 {[](const CommandTarget& t) {
                      CAccountDlg dlg(t.context, *t.document->core().connection(),
                                      t.dialogParent());
                      if (!dlg.start())
                          return;
                      dlg.exec();
                      CChildFrame* frame = t.document->frame();
                      // Refreshes the frame directly and therefore looks at the option for
                      // automatic refreshing itself.
                      if (dlg.changed() && t.context.app.options().autoRefresh && frame) {
                          frame->refresh(RefreshAccounts | RefreshList | RefreshBalance);
                      }
                  },
                  {}});
    handlers.add(ID_KIND, kindDialog<CKindDlg>());
    handlers.add(ID_KIND_GROUP, kindDialog<CKindGrpDlg>());
    handlers.add(ID_KIND_TO_GROUP, kindDialog<CKind2GrpDlg>());
    handlers.add(ID_MOVE_VOUCHERS,
                 {[](const CommandTarget& t) {
                      CMoveKindDlg dlg(t.context, *t.document->core().connection(),
                                       t.dialogParent());
                      if (!dlg.start())
                          return;
                      // Acceptance stands for a completed move here, since this dialog accepts
                      // itself only after one.
                      t.document->refreshAfterChange(dlg.exec() == QDialog::Accepted, RefreshAll);
                  },
                  {}});
}

// Works on a database alone, without a document, and so asks for no refresh.
void RunStandardKinds(const GuiContext& context, Database& db, QWidget* parent) {
    CStdKindDlg dlg(context, db, parent);
    if (dlg.start())
        dlg.exec();
}

} // namespace wbq::gui
