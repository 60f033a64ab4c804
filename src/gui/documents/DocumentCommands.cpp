/*
 * Turns file paths, drops and clipboard contents into checked documents, links them to vouchers
 * and opens them for viewing. The two readers report refusals themselves and return just the
 * accepted documents, so a caller can pass their result straight on; AttachDocuments answers an
 * empty list with 0 and leaves the database alone. The commands registered at the end chain these
 * functions for the selection in the voucher list and fill that list again once something was
 * attached.
 */
#include "DocumentCommands.h"

#include "DocumentIntake.h"
#include "DocumentViewer.h"
#include "app/AppCore.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "data/UndoHistory.h"
#include "data/WBQDoc.h"
#include "doc/GuiDocument.h"
#include "frame/ChildFrame.h"
#include "frame/CommandHandlers.h"
#include "frame/Commands.h"
#include "frame/WaitCursor.h"
#include "vouchers/WBQView.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <stdexcept>

namespace wbq::gui {

// A refused file does not stop the others: the refusals are collected and shown in one message
// after the loop, while the accepted documents are returned in the order of their paths.
QList<DocumentIntake> ReadDocumentFiles(const GuiContext& context, const QStringList& paths) {
    QList<DocumentIntake> read;
    QStringList refused;
    {
        // The inner block ends before the warning, so the wait cursor does not stay up while the
        // message waits for an answer.
        WaitCursor wait;
        for (const QString& path : paths) {
            auto one = ReadDocumentFile(path);
            // Just the first line of a refusal goes into the list, because the accepted kinds of
            // document are named once below it. "a\nb" becomes "a".
            if (const auto* refusal = std::get_if<Refusal>(&one))
                refused << refusal->message.section(QLatin1Char('\n'), 0, 0);
            else
                read << std::get<DocumentIntake>(std::move(one));
        }
    }
    if (!refused.isEmpty())
        context.prompter.warning(
            QStringLiteral("%1\n\n%2")
                .arg(refused.join(QLatin1Char('\n')), AcceptedDocumentsText()));
    return read;
}

QList<DocumentIntake> ReadDroppedDocuments(const GuiContext& context, const QMimeData* mime) {
    if (!mime)
        return {};
    QStringList files;
    // Local files win over a picture carried by the same data. Addresses that are not local are
    // skipped, so a drop with nothing else goes on to the picture test.
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    if (!files.isEmpty())
        return ReadDocumentFiles(context, files);
    if (mime->hasImage()) {
        // a picture from the clipboard or another program, kept as PNG
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A picture that is null or cannot be encoded falls through to the message at the end.
        if (!image.isNull() && image.save(&buffer, "PNG")) {
            auto read = InspectDocument(QStringLiteral("Eingefügtes Bild.png"), png);
            if (auto* d = std::get_if<DocumentIntake>(&read))
                return {std::move(*d)};
            context.prompter.warning(std::get<Refusal>(read).message);
            return {};
        }
    }
    context.prompter.warning(
        QStringLiteral("Hier ist kein Bild und keine Datei.\n%1").arg(AcceptedDocumentsText()));
    return {};
}

// The result counts documents, not links: two documents for three vouchers give 2. A failure on
// the way skips the return in the try block, so the result is the full count or 0, not a number in
// between.
int AttachDocuments(const GuiContext& context, Database& db, const QList<qint64>& vouchers,
                    const QList<DocumentIntake>& documents) {
    if (vouchers.isEmpty() || documents.isEmpty())
        return 0;
    try {
        WaitCursor wait;
        // every document of one drop is one step
        UndoStep step(db, {});
        for (const DocumentIntake& d : documents)
            AttachDocument(db, vouchers, d);
        return int(documents.size());
    } catch (const DbError& e) {
        ReportComError(context.prompter, context.app.log(), e, QStringLiteral("Documents"),
                       __LINE__);
    } catch (const std::invalid_argument& e) {
        context.prompter.warning(QString::fromStdString(e.what()));
    }
    return 0;
}

// False also after a failed read, which has been reported by then. True says that the voucher has
// documents; ShowDocument reports those it cannot open.
bool ShowVoucherDocuments(const GuiContext& context, Database& db, qint64 voucherId,
                          QWidget* owner) {
    QList<DocumentInfo> documents;
    try {
        documents = ListDocuments(db, voucherId);
    } catch (const DbError& e) {
        ReportComError(context.prompter, context.app.log(), e, QStringLiteral("Documents"),
                       __LINE__);
        return false;
    }
    if (documents.isEmpty()) {
        context.prompter.information(QStringLiteral("Zu diesem Beleg ist kein Dokument "
                                                    "aufbewahrt."));
        return false;
    }
    for (const DocumentInfo& d : documents)
        ShowDocument(context, db, d.id, owner);
    return true;
}

void RegisterDocumentCommands(CommandHandlers& handlers) {
    handlers.add(
        ID_SHOW_DOCUMENT,
        {[](const CommandTarget& t) {
             // With several vouchers selected, the documents of the first are shown. Adding,
             // below, links the file to all of them.
             const QList<qint64> ids = t.child->view()->selectedIds();
             if (!ids.isEmpty())
                 ShowVoucherDocuments(t.context, *t.document->core().connection(), ids.first(),
                                      t.child);
         },
         [](const CommandTarget& t) { return t.child && t.child->view()->selectionHasDocuments(); },
         {},
         [](const CommandTarget&) {
             return QStringLiteral("zuerst einen Beleg mit Dokument markieren");
         }});
    handlers.add(ID_ADD_DOCUMENT,
                 {[](const CommandTarget& t) {
                      const QList<qint64> ids = t.child->view()->selectedIds();
                      if (ids.isEmpty() || !t.context.chooseFile)
                          return;
                      const QString path =
                          t.context.chooseFile(FileDialogKind::DocumentFile, t.dialogParent());
                      if (path.isEmpty())
                          return;
                      // A refused file arrives as an empty list, gives 0 and leaves the voucher
                      // list as it is.
                      if (AttachDocuments(t.context, *t.document->core().connection(), ids,
                                          ReadDocumentFiles(t.context, {path})) > 0)
                          t.child->view()->FillList();
                  },
                  [](const CommandTarget& t) { return t.child && t.child->view()->hasSelection(); },
                  {},
                  [](const CommandTarget&) {
                      return QStringLiteral("zuerst einen Beleg in der Liste markieren");
                  }});
}

} // namespace wbq::gui
