#pragma once

#include "documents/Documents.h"

#include <QList>
#include <QStringList>

class QMimeData;
class QWidget;

namespace wbq {
class Database;
}

namespace wbq::gui {

class CommandHandlers;
struct GuiContext;

// "Beleg anzeigen" and "Beleg hinzufügen..." of the voucher list.
void RegisterDocumentCommands(CommandHandlers& handlers);

// Reads and checks the files, or the picture, a drop or the clipboard
// brings; every file refused is shown with its reason.
QList<DocumentIntake> ReadDocumentFiles(const GuiContext& context, const QStringList& paths);
QList<DocumentIntake> ReadDroppedDocuments(const GuiContext& context, const QMimeData* mime);

// Keeps the documents with the vouchers, all in one step that can be taken
// back; returns how many were kept (0 after a reported failure).
int AttachDocuments(const GuiContext& context, Database& db, const QList<qint64>& vouchers,
                    const QList<DocumentIntake>& documents);

// Shows every document of the voucher in a viewer of 'owner'; false when
// it has none.
bool ShowVoucherDocuments(const GuiContext& context, Database& db, qint64 voucherId,
                          QWidget* owner);

} // namespace wbq::gui
