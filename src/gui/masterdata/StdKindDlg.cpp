/*
 * Offers the standard voucher kinds as a list with check boxes and creates the ticked ones in the
 * database. After construction, start() fills the list and clears the ticks; the user then ticks
 * rows singly or with the two marking buttons, and accept() collects the ticked rows and hands
 * them to CreateStandardKinds. An event filter on the list decides whether a blank belongs to a
 * name being typed or toggles the row.
 */
#include "StdKindDlg.h"

#include "DirectionIcons.h"
#include "app/AppCore.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "frame/WaitCursor.h"
#include "masterdata/StandardKinds.h"
#include "vouchers/AdoList.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace wbq::gui {

CStdKindDlg::CStdKindDlg(const GuiContext& context, Database& db, QWidget* parent)
    : CDialogEx(context, Id, parent), db_(db), list_(new CAdoList(context, this)) {
    setObjectName(QStringLiteral("StdKindDlg"));
    setWindowTitle(QStringLiteral("Belegarten erstellen"));
    list_->setObjectName(QStringLiteral("list"));
    list_->setImages(directionIcons());
    auto* all = new QPushButton(QStringLiteral("alle markieren"), this);
    all->setObjectName(QStringLiteral("all"));
    auto* none = new QPushButton(QStringLiteral("keinen markieren"), this);
    none->setObjectName(QStringLiteral("none"));
    auto* take = new QPushButton(QStringLiteral("Übernehmen"), this);
    take->setObjectName(QStringLiteral("take"));
    take->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    // A focused auto-default button would take over the Enter key from "Übernehmen", so the other
    // three give up that role.
    for (QPushButton* b : {all, none, cancel})
        b->setAutoDefault(false);
    connect(all, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAllChecked(false); });
    connect(take, &QPushButton::clicked, this, &CStdKindDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CStdKindDlg::reject);

    auto* marks = new QHBoxLayout;
    marks->addWidget(all);
    marks->addWidget(none);
    marks->addStretch();
    marks->addWidget(take);
    marks->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("verfügbare Standardbelegarten:"), this));
    layout->addWidget(list_, 1);
    layout->addLayout(marks);
    resize(420, 560);
    list_->installEventFilter(this);
}

// typing_ is valid only while the last key belonged to a search. With an input interval of 400 ms,
// a blank 200 ms after "s" extends the search, while one after 600 ms falls through to the list
// and toggles the row.
bool CStdKindDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool searching =
            typing_.isValid() && typing_.elapsed() < QApplication::keyboardInputInterval();
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && searching) {
            // The blank is passed to the search by hand, and returning true keeps the list from
            // also toggling the check box. The restart gives the next letter a full interval
            // again.
            list_->keyboardSearch(QStringLiteral(" "));
            typing_.restart();
            return true;
        }
        // Any other key, such as an arrow, ends the search, so a blank straight after it ticks the
        // row at once.
        if (!text.isEmpty() && text.at(0).isLetterOrNumber())
            typing_.restart();
        else
            typing_.invalidate();
    }
    return CDialogEx::eventFilter(watched, event);
}

bool CStdKindDlg::start() {
    // A negative result is the failure signal; an empty list still counts as success.
    if (list_->Fill(db_, StandardKindListQuery(), 1, 1) < 0)
        return false;
    // Qt draws a check box only for an item that has a check state, so this gives each row an
    // unticked box as well as a known starting state.
    setAllChecked(false);
    return true;
}

void CStdKindDlg::setAllChecked(bool checked) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        list_->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// Closes the dialog only after the kinds were written. With nothing ticked, or after a database
// error, it returns early and the ticks stay as they are for another try.
void CStdKindDlg::accept() {
    QList<StandardKind> chosen;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list_->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            chosen << StandardKind{item->text(0), int(CAdoList::itemId(item))};
    }
    if (chosen.isEmpty()) {
        context().prompter.warning(QStringLiteral("Bitte mind. einen Eintrag markieren !!!"));
        return;
    }
    int written = 0;
    try {
        // The wait cursor lives only inside the try block, so it is gone before the error or
        // success message appears, also when an exception leaves the block.
        WaitCursor wait;
        written = CreateStandardKinds(db_, chosen);
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("StdKindDlg"),
                       __LINE__);
        return;
    }
    // The count shown is the one CreateStandardKinds returned, not the number of ticked rows.
    context().prompter.information(QStringLiteral("%1 Belegarten erstellt...").arg(written));
    CDialogEx::accept();
}

} // namespace wbq::gui
