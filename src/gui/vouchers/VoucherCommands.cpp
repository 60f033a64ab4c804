/*
 * Binds the voucher command IDs to handlers made of an action, an enabled test where one is needed
 * and, for some, a text telling why the command is disabled. Booking, search and transfer run a
 * modal dialog on the document's connection and then bring the window up to date. The commands of
 * the list are passed on by ID to the view of the current child window, which carries them out.
 */
#include "VoucherCommands.h"
#include "data/TextUtil.h"

#include "InOutDlg.h"
#include "SearchDlg.h"
#include "TransDlg.h"
#include "WBQView.h"
#include "data/DocumentHooks.h"
#include "data/WBQDoc.h"
#include "doc/GuiDocument.h"
#include "frame/ChildFrame.h"
#include "frame/CommandHandlers.h"
#include "frame/Commands.h"
#include "navigation/NaviView.h"
#include "navigation/VoucherQuery.h"

namespace wbq::gui {

namespace {

CommandHandler entry(VoucherMode mode) {
    // The mode is captured by value because the handler outlives this call. -1 means no existing
    // voucher, as just the two modes for new ones are registered.
    return {[mode](const CommandTarget& t) {
                CInOutDlg dlg(t.context, *t.document->core().connection(), mode, -1,
                              t.dialogParent());
                if (!dlg.start())
                    return;
                dlg.exec();
                // Goes by booked() and not by the result of exec(), since several vouchers can be
                // booked before the dialog is closed.
                t.document->refreshAfterChange(dlg.booked(), RefreshAll);
            },
            {}};
}

void runSearch(const CommandTarget& t) {
    CSearchDlg dlg(t.context, *t.document->core().connection(), t.dialogParent());
    CChildFrame* frame = t.document->frame();
    // start() fills the account list, so it has to succeed before exec(). Without a frame there is
    // no list to show the result in, and the criteria are dropped even after OK.
    if (!dlg.start() || dlg.exec() != QDialog::Accepted || !frame)
        return;
    const VoucherSelection found =
        SearchSelection(*t.document->core().connection(), dlg.criteria());
    frame->setCaption(found.caption);
    frame->view()->FillList(found.query); // with the count once it is known
    frame->navigation()->clearSelection();
}

// A command of the list itself, enabled by what the list holds.
CommandHandler listCommand(int id, std::function<bool(const CChildFrame&)> enabled,
                           const QString& whyDisabled = {}) {
    // Counts on the enabled test below, which asks for a child window before it looks at the list.
    return {[id](const CommandTarget& t) { t.child->view()->onCommand(id); },
            [enabled](const CommandTarget& t) { return t.child && enabled(*t.child); },
            {},
            [whyDisabled](const CommandTarget&) { return whyDisabled; }};
}

} // namespace

void RegisterVoucherCommands(CommandHandlers& handlers) {
    handlers.add(ID_INCOME, entry(VoucherMode::NewIncome));
    handlers.add(ID_EXPENSE, entry(VoucherMode::NewExpense));
    handlers.add(ID_SEARCH, {runSearch, {}});
    handlers.add(
        ID_TRANSFER,
        {[](const CommandTarget& t) {
             CTransDlg dlg(t.context, *t.document->core().connection(), t.dialogParent());
             if (dlg.start() && dlg.exec() == QDialog::Accepted && t.document->frame())
                 t.document->frame()->refresh(RefreshAll);
         },
         // a transfer needs two accounts
         [](const CommandTarget& t) { return t.child && t.child->accountCount() > 1; },
         {},
         [](const CommandTarget&) { return QStringLiteral("mindestens zwei Konten nötig"); }});
    const auto selected = [](const CChildFrame& c) { return c.view()->hasSelection(); };
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (int id : {int(ID_EDIT), int(ID_COPY), int(ID_DELETE), int(ID_VOUCHERS_OF_KIND)})
        handlers.add(id, listCommand(id, selected,
                                     QStringLiteral("zuerst einen Beleg in der Liste markieren")));
    // more than one voucher in the list, no chart pane in focus
    handlers.add(ID_FILE_PRINT, listCommand(
                                    ID_FILE_PRINT,
                                    [](const CChildFrame& c) {
                                        return c.view()->GetListVoucherCount() > 1 &&
                                               !c.chartPaneHasFocus();
                                    },
                                    QStringLiteral("die Liste zeigt weniger als zwei Belege")));
    // Unlike printing, the preview needs just a child window, so it stays enabled for an empty
    // list.
    handlers.add(ID_FILE_PRINT_PREVIEW,
                 listCommand(ID_FILE_PRINT_PREVIEW, [](const CChildFrame&) { return true; }));
}

} // namespace wbq::gui
