/*
 * Shows a voucher's documents as a row of previews and lets the user add, remove and open them.
 * Stored documents carry their id in the list item, held ones an index into held_, and the role
 * that is set decides what an action does. With a voucher id above 0 a change goes to the database
 * at once; otherwise the documents gather in held_ until attachHeld links them. Files, drops and
 * pastes meet in takeAll, and changes end in refill, which rebuilds the items and keeps their
 * indexes in step with held_.
 */
#include "DocumentStrip.h"

#include "DocumentCommands.h"
#include "DocumentViewer.h"
#include "app/AppCore.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

namespace wbq::gui {

namespace {

// An item gets one of these two roles. The other reads as an invalid QVariant, which is what the
// isValid tests below rely on.
constexpr int HeldRole = Qt::UserRole + 1; // the index into the held documents
constexpr int IdRole = Qt::UserRole;       // the stored document's id

// Falls back to the theme's general file icon when there is no preview or its bytes do not decode
// as PNG.
QIcon previewIcon(const QByteArray& png) {
    QImage image;
    if (png.isEmpty() || !image.loadFromData(png, "PNG"))
        return QIcon::fromTheme(QStringLiteral("text-x-generic"));
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

// A quick test while the drag is still moving: no file is opened here, so a file accepted now can
// still be refused with its reason after the drop.
bool CarriesDocuments(const QMimeData* mime) {
    if (!mime)
        return false;
    if (mime->hasImage())
        return true;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            return true;
    return false;
}

CDocumentStrip::CDocumentStrip(const GuiContext& context, Database& db, QWidget* parent)
    : QWidget(parent), context_(context), db_(db), list_(new QListWidget(this)),
      remove_(new QPushButton(QStringLiteral("Entfernen"), this)),
      show_(new QPushButton(QStringLiteral("Anzeigen"), this)) {
    setObjectName(QStringLiteral("documentStrip"));
    setAcceptDrops(true);
    list_->setObjectName(QStringLiteral("documents"));
    list_->setViewMode(QListView::IconMode);
    list_->setFlow(QListView::LeftToRight);
    list_->setWrapping(false);
    list_->setIconSize(QSize(64, 64));
    list_->setMovement(QListView::Static);
    list_->setTextElideMode(Qt::ElideMiddle);
    list_->setGridSize(QSize(112, 92));
    list_->setFixedHeight(110);
    list_->setAcceptDrops(false); // the strip takes the drops
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setToolTip(QStringLiteral("Rechnungen und Fotos zum Beleg: Dateien hierher ziehen "
                                     "oder ein Bild mit Strg+V einfügen"));
    auto* add = new QPushButton(QStringLiteral("Hinzufügen..."), this);
    add->setObjectName(QStringLiteral("addDocument"));
    remove_->setObjectName(QStringLiteral("removeDocument"));
    show_->setObjectName(QStringLiteral("showDocument"));
    // In a dialog an auto-default button can be pressed by the Enter key; these buttons should not
    // take Enter from the dialog's own.
    for (QPushButton* b : {add, remove_, show_})
        b->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &CDocumentStrip::chooseFiles);
    connect(remove_, &QPushButton::clicked, this, &CDocumentStrip::removeSelected);
    connect(show_, &QPushButton::clicked, this, &CDocumentStrip::showSelected);
    connect(list_, &QListWidget::itemActivated, this, &CDocumentStrip::showSelected);
    connect(list_, &QListWidget::itemSelectionChanged, this, &CDocumentStrip::updateButtons);
    auto* pasteKey = new QShortcut(QKeySequence::Paste, list_);
    // The shortcut works while the list itself has the focus, so Strg+V in a text field of the
    // same dialog still pastes text. The Delete key below is bound the same way.
    pasteKey->setContext(Qt::WidgetShortcut);
    connect(pasteKey, &QShortcut::activated, this, &CDocumentStrip::paste);
    auto* deleteKey = new QShortcut(QKeySequence::Delete, list_);
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, &CDocumentStrip::removeSelected);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove_);
    buttons->addWidget(show_);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    updateButtons();
}

// Documents still held are dropped, even when the id stays the same; attachHeld has to run before
// this if they are to be kept.
void CDocumentStrip::setVoucher(qint64 voucherId) {
    voucherId_ = voucherId;
    held_.clear();
    refill();
}

// held_ grows just while there is no voucher id, and setVoucher empties it, so the list shows
// stored or held documents, not a mixture.
void CDocumentStrip::refill() {
    // This deletes the items: pointers from selectedItems are invalid afterwards, and the
    // selection is gone.
    list_->clear();
    if (voucherId_ > 0) {
        try {
            for (const DocumentInfo& d : ListDocuments(db_, voucherId_, true)) {
                auto* item = new QListWidgetItem(previewIcon(d.thumbnail), d.name, list_);
                item->setData(IdRole, d.id);
                // The size is rounded up to whole KB: 1 byte shows as 1, 1025 bytes as 2, 2048
                // bytes as 2.
                item->setToolTip(
                    QStringLiteral("%1 (%2 KB)").arg(d.name).arg((d.size + 1023) / 1024));
            }
        } catch (const DbError& e) {
            ReportComError(context_.prompter, context_.app.log(), e,
                           QStringLiteral("DocumentStrip"), __LINE__);
        }
    }
    for (int i = 0; i < held_.size(); ++i) {
        auto* item = new QListWidgetItem(previewIcon(held_[i].thumbnail), held_[i].name, list_);
        item->setData(HeldRole, i);
        item->setToolTip(QStringLiteral("%1 (wird mit dem Beleg gespeichert)").arg(held_[i].name));
    }
    updateButtons();
}

void CDocumentStrip::updateButtons() {
    const bool chosen = !list_->selectedItems().isEmpty();
    remove_->setEnabled(chosen);
    // The viewer reads by the stored id, so a held document can be removed but not shown. Testing
    // 'chosen' first keeps first() away from an empty list.
    show_->setEnabled(chosen && list_->selectedItems().first()->data(IdRole).isValid());
}

int CDocumentStrip::addFiles(const QStringList& paths) {
    return takeAll(ReadDocumentFiles(context_, paths));
}

int CDocumentStrip::addMime(const QMimeData* mime) {
    return takeAll(ReadDroppedDocuments(context_, mime));
}

// For a stored voucher the count is 0 after a failure, and changed() stays silent. Held documents
// do not emit it either, as nothing is stored yet.
int CDocumentStrip::takeAll(const QList<DocumentIntake>& documents) {
    int taken = 0;
    if (voucherId_ > 0) {
        taken = AttachDocuments(context_, db_, {voucherId_}, documents);
        if (taken > 0)
            emit changed();
    } else {
        held_ << documents;
        taken = int(documents.size());
    }
    refill();
    return taken;
}

void CDocumentStrip::chooseFiles() {
    if (!context_.chooseFile)
        return;
    const QString path = context_.chooseFile(FileDialogKind::DocumentFile, this);
    if (!path.isEmpty())
        addFiles({path});
}

void CDocumentStrip::paste() {
    addMime(QApplication::clipboard()->mimeData());
}

void CDocumentStrip::removeSelected() {
    const QList<QListWidgetItem*> chosen = list_->selectedItems();
    if (chosen.isEmpty())
        return;
    QList<int> heldGone;
    for (QListWidgetItem* item : chosen) {
        if (item->data(HeldRole).isValid()) {
            // Held documents are just noted here; removing them inside the loop would shift the
            // indexes that the remaining items carry.
            heldGone << item->data(HeldRole).toInt();
            continue;
        }
        try {
            if (DetachDocument(db_, voucherId_, item->data(IdRole).toLongLong()))
                emit changed();
        } catch (const DbError& e) {
            ReportComError(context_.prompter, context_.app.log(), e,
                           QStringLiteral("DocumentStrip"), __LINE__);
            // The first failure ends the loop, so the remaining documents stay linked. Those
            // detached before it stay detached.
            break;
        }
    }
    // Removal runs from the highest index down. With A, B, C held and 0 and 2 chosen, taking 2 and
    // then 0 leaves B; the other way round, index 2 would lie outside the two that remain.
    std::sort(heldGone.begin(), heldGone.end(), std::greater<>());
    for (int i : heldGone)
        held_.removeAt(i);
    refill();
}

void CDocumentStrip::showSelected() {
    const QList<QListWidgetItem*> chosen = list_->selectedItems();
    if (chosen.isEmpty() || !chosen.first()->data(IdRole).isValid())
        return;
    // The dialog's window is the owner, not the strip, since ShowDocument looks for an open viewer
    // among the owner's direct children.
    ShowDocument(context_, db_, chosen.first()->data(IdRole).toLongLong(), window());
}

// A DbError is not caught here but passes to the caller, whose step this belongs to. held_ is
// cleared after the loop, so the documents are still held when linking fails.
void CDocumentStrip::attachHeld(const QList<qint64>& vouchers) {
    for (const DocumentIntake& d : std::as_const(held_))
        AttachDocument(db_, vouchers, d);
    held_.clear();
    refill();
}

void CDocumentStrip::dragEnterEvent(QDragEnterEvent* event) {
    // Without this acceptance Qt delivers no drop event to the strip.
    if (CarriesDocuments(event->mimeData()))
        event->acceptProposedAction();
}

void CDocumentStrip::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    addMime(event->mimeData());
}

} // namespace wbq::gui
