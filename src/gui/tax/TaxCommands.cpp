/*
 * Asks for a tax year, loads that year's summary and shows it in a print window of the document
 * window, which can also save it in two more formats. The command runs the year dialog first and
 * goes on only when it is accepted. The saving happens later, whenever the user asks for it, so
 * everything it needs is copied into the writer while the summary is shown; only the database
 * connection is reached by pointer.
 */
#include "TaxCommands.h"

#include "TaxOutput.h"
#include "TaxYearDlg.h"
#include "app/AppCore.h"
#include "app/AppOptions.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "data/WBQDoc.h"
#include "documents/DocumentPackage.h"
#include "exchange/PrintOutput.h"
#include "exchange/ZipWriter.h"
#include "frame/ChildFrame.h"
#include "frame/CommandHandlers.h"
#include "frame/Commands.h"
#include "frame/WaitCursor.h"
#include "tax/TaxExport.h"

#include <QApplication>
#include <QPointer>

namespace wbq::gui {

namespace {

// Used both to find an open summary and to name a new one, so the lookup works only while the two
// agree.
const QString WindowName = QStringLiteral("TaxSummaryFrm");

void showTaxSummary(const GuiContext& context, CChildFrame& child, int year) {
    CWBQDoc& doc = child.document();
    TaxSummary summary;
    // The wait cursor ends with this block, also when loading throws, so the normal cursor is back
    // before the error is reported.
    try {
        WaitCursor wait;
        summary = LoadTaxSummary(*doc.connection(), year);
    } catch (const DbError& e) {
        ReportComError(context.prompter, context.app.log(), e, QStringLiteral("TaxSummary"),
                       __LINE__);
        return;
    }
    // one summary per document window: a new one replaces the old
    QPointer<CPrintFrm> window = qobject_cast<CPrintFrm*>(child.ownWindow(WindowName));
    // The pointer is null when the document window has no summary yet. After success it is used
    // without a further check, so it then holds the window that shows the output.
    if (!ShowPrintOutput(context, window, &child, TaxSummaryTitle(year),
                         TaxSummaryHtml(summary, context.app.options().currency), doc.clientName(),
                         doc.path(), QStringLiteral("TaxSummary")))
        return;
    // The name is what lets the next call find this window again.
    window->setObjectName(WindowName);
    window->setWindowTitle(TaxSummaryTitle(year));
    // The time is taken now, so a file saved later carries the moment the summary was shown.
    const TaxPageInput input{doc.clientName(), context.app.clock().now(),
                             QApplication::applicationFilePath(), context.app.options().currency};
    const QString dataFile = doc.path();
    // the window closes with the document: its connection outlives it
    Database* db = doc.connection();
    const QString client = doc.clientName();
    // Captures by value, because it runs after this function has returned. Both formats share it:
    // the path is the only thing that differs between their calls. The voucher documents are
    // collected only if WriteTaxSummary() calls the inner function.
    const auto write = [summary, input, dataFile, db, client](const QString& path) {
        return WriteTaxSummary(summary, input, path, dataFile, [&] {
            return PackageMembers(*db, VouchersByIdQuery(summary.vouchers), client,
                                  QStringLiteral("Belege"));
        });
    };
    window->addSaveFormat(
        {QStringLiteral("Excel-Arbeitsmappe (*.xlsx)"), QStringLiteral(".xlsx"), write});
    window->addSaveFormat(
        {QStringLiteral("Paket für die Steuerberatung: PDF, Excel und Belege (*.zip)"),
         QStringLiteral(".zip"), write});
}

} // namespace

void RegisterTaxCommands(CommandHandlers& handlers) {
    // The dialog is still alive after exec(), so its year can be read from it.
    handlers.add(ID_TAX_SUMMARY, {[](const CommandTarget& t) {
                                      CTaxYearDlg dlg(t.context, t.child);
                                      if (dlg.exec() != QDialog::Accepted)
                                          return;
                                      showTaxSummary(t.context, *t.child, dlg.year());
                                  },
                                  {}});
}

} // namespace wbq::gui
