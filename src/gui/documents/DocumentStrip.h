#pragma once

#include "documents/Documents.h"

#include <QList>
#include <QWidget>

class QListWidget;
class QMimeData;
class QPushButton;

namespace wbq {
class Database;
}

namespace wbq::gui {

struct GuiContext;

// "Belege": the receipts of a voucher as small previews in the voucher
// dialog. Added through the file dialog, by dropping files onto the strip or
// by pasting a picture or files (Strg+V); removed and shown. A voucher being
// edited changes at once (each change a step of its own); a new voucher's
// documents are held until it is booked.
class CDocumentStrip : public QWidget {
    Q_OBJECT
public:
    CDocumentStrip(const GuiContext& context, Database& db, QWidget* parent);

    // The voucher whose documents are shown; 0 for a voucher not booked yet.
    void setVoucher(qint64 voucherId);
    qint64 voucher() const { return voucherId_; }
    // Links the documents held for a new voucher to the vouchers booked from
    // it (inside the caller's step) and empties the strip.
    void attachHeld(const QList<qint64>& vouchers);
    int heldCount() const { return int(held_.size()); }

    // Takes the files in; refusals are shown, each with its reason. Returns
    // how many were taken.
    int addFiles(const QStringList& paths);
    // What Strg+V or a drop brings: files or a picture.
    int addMime(const QMimeData* mime);

    QListWidget* list() const { return list_; }

signals:
    // The stored documents of the voucher changed.
    void changed();

public slots:
    void chooseFiles();
    void paste();
    void removeSelected();
    void showSelected();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int takeAll(const QList<DocumentIntake>& documents);
    void refill();
    void updateButtons();

    const GuiContext& context_;
    Database& db_;
    qint64 voucherId_ = 0;
    QList<DocumentIntake> held_;
    QListWidget* list_;
    QPushButton* remove_;
    QPushButton* show_;
};

// Whether the drag brings files or a picture the program may keep.
bool CarriesDocuments(const QMimeData* mime);

} // namespace wbq::gui
