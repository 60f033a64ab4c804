/*
 * Connects the two standing order dialogs with the program: one opens from the ID_CRON command,
 * the other through RunDueStandingOrders. Both follow the same order, start() first and exec()
 * only if it returned true. The command needs a document with an open connection.
 */
#include "StandingCommands.h"

#include "CronDlg.h"
#include "CronExecDlg.h"
#include "data/WBQDoc.h"
#include "doc/GuiDocument.h"
#include "frame/ChildFrame.h"
#include "frame/CommandHandlers.h"
#include "frame/Commands.h"

namespace wbq::gui {

void RegisterStandingCommands(CommandHandlers& handlers) {
    handlers.add(ID_CRON, {[](const CommandTarget& t) {
                              CCronDlg dlg(t.context, *t.document->core().connection(),
                                           t.dialogParent());
                              if (dlg.start())
                                  dlg.exec();
                          },
                          {}});
}

bool RunDueStandingOrders(const GuiContext& context, Database& db, QWidget* parent) {
    CCronExecDlg dlg(context, db, parent);
    if (!dlg.start())
        return false;
    dlg.exec();
    return true;
}

} // namespace wbq::gui
