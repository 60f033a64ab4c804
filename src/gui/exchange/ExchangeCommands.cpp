/*
 * The commands for import, assignment rules, export and printer setup are bound here to the
 * dialogs that do the work. Importing first asks for the kind of source and then follows one of
 * three paths: another data file, a bank statement file, or a statement for an account chosen by
 * hand. Each path refreshes the document window only when its dialog reports that something was
 * imported.
 */
#include "ExchangeCommands.h"

#include "ExportDlg.h"
#include "ImpRuleDlg.h"
#include "ImpWBQDlg.h"
#include "ImportDlg.h"
#include "PrinterSetup.h"
#include "StatementImportDlg.h"
#include "app/GuiContext.h"
#include "data/DocumentHooks.h"
#include "data/WBQDoc.h"
#include "doc/GuiDocument.h"
#include "frame/ChildFrame.h"
#include "frame/CommandHandlers.h"
#include "frame/Commands.h"
#include "vouchers/SelKtnrDlg.h"
#include "vouchers/WBQView.h"

namespace wbq::gui {

namespace {

// Needs a target with a document: it is dereferenced without a test. Cancelling any of the dialogs
// on the way ends the command with nothing imported.
void runImport(const CommandTarget& t) {
    CWBQDoc& doc = t.document->core();
    QWidget* parent = t.dialogParent();
    CChildFrame* frame = t.document->frame();
    // the source, the account, then the statement
    CImpSrcDlg source(t.context, parent);
    if (source.exec() != QDialog::Accepted)
        return;
    if (source.source() == 1) {
        CImpWBQDlg other(t.context, *doc.connection(), doc.version(), parent);
        if (!other.start())
            return;
        other.exec();
        // The result of exec() says nothing about the import, because "Zurück" rejects the dialog
        // even after vouchers were taken over; imported() is what counts.
        if (other.imported() && frame)
            frame->refresh(RefreshAll);
        return;
    }
    if (source.source() == 2) {
        // a statement in the bank's own format names its account itself
        const QString path = t.context.chooseFile(FileDialogKind::StatementFile, parent);
        if (!path.isEmpty())
            ImportStatementFile(t, path);
        return;
    }
    CSelKtnrDlg account(t.context, *doc.connection(), parent);
    // An accepted dialog can still carry no account, which a negative id shows.
    if (!account.start() || account.exec() != QDialog::Accepted || account.accountId() < 0)
        return;
    CImportDlg dlg(t.context, *doc.connection(), account.accountId(), parent);
    if (!dlg.start())
        return;
    dlg.exec();
    if (dlg.imported() && frame)
        frame->refresh(RefreshAll);
}

} // namespace

// Unlike the registered commands it checks for a document itself, since it can also be called from
// outside them.
void ImportStatementFile(const CommandTarget& t, const QString& path) {
    if (!t.document)
        return;
    CStatementImportDlg dlg(t.context, *t.document->core().connection(), t.dialogParent());
    if (!dlg.start(path))
        return;
    dlg.exec();
    if (dlg.imported() && t.document->frame())
        t.document->frame()->refresh(RefreshAll);
}

void RegisterExchangeCommands(CommandHandlers& handlers) {
    handlers.add(ID_IMPORT, {runImport, {}});
    // The 0 proposes no single account, so the dialog starts with "[alle Konten]".
    handlers.add(ID_IMPORT_RULES, {[](const CommandTarget& t) {
                                       CImpRuleDlg dlg(t.context, *t.document->core().connection(),
                                                       0, t.dialogParent());
                                       if (dlg.start())
                                           dlg.exec();
                                   },
                                   {}});
    handlers.add(ID_EXPORT, {[](const CommandTarget& t) {
                                 // Stays empty without a frame, and the dialog then offers only
                                 // the export of the whole data file.
                                 std::optional<SqlQuery> current;
                                 if (CChildFrame* frame = t.document->frame())
                                     current = frame->view()->GetListQuery();
                                 CWBQDoc& doc = t.document->core();
                                 CExportDlg dlg(t.context, *doc.connection(), doc.clientName(),
                                                current, t.dialogParent());
                                 dlg.exec();
                             },
                             {}});
    handlers.add(ID_FILE_PRINT_SETUP,
                 {[](const CommandTarget& t) { RunPrinterSetup(t.dialogParent()); }, {}});
}

} // namespace wbq::gui
