/*
 * Holds the date and account a calendar shows and signals when the user changes either; loading
 * vouchers is left to the receiver of changed(), which reads date() and accountId(). The arrow
 * buttons and the month picker all end in setDate(), which stores the date, renews the title and
 * then emits. The chosen account is kept only in the combo box.
 */
#include "CalNaviDlg.h"

#include "app/AppCore.h"
#include "app/GuiContext.h"
#include "calendar/CalendarMonth.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "frame/Balance.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

namespace wbq::gui {

CCalNaviDlg::CCalNaviDlg(const GuiContext& context, Database& db, const QDate& today,
                         QWidget* parent)
    : QWidget(parent), date_(today), title_(new QLabel(this)), accounts_(new QComboBox(this)),
      month_(new QToolButton(this)) {
    setObjectName(QStringLiteral("CalNaviDlg"));
    auto* previous = new QToolButton(this);
    previous->setObjectName(QStringLiteral("previous"));
    previous->setText(QStringLiteral("<"));
    previous->setToolTip(QStringLiteral("voriger Monat"));
    auto* next = new QToolButton(this);
    next->setObjectName(QStringLiteral("next"));
    next->setText(QStringLiteral(">"));
    next->setToolTip(QStringLiteral("nächster Monat"));
    month_->setObjectName(QStringLiteral("month"));
    month_->setText(QStringLiteral("Monat"));
    title_->setObjectName(QStringLiteral("monthTitle"));
    title_->setAlignment(Qt::AlignCenter);
    title_->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: #666666;"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    font.setWeight(QFont::ExtraBold);
    accounts_->setFont(font);
    // The ID 0 stands for all accounts. As the first item of an empty combo box it becomes the
    // current one, and it remains available if loading the accounts fails.
    accounts_->addItem(QStringLiteral("[Alle Konten]"), 0);
    try {
        for (const AccountChoice& a : AccountChoices(db))
            accounts_->addItem(a.text, a.id);
    } catch (const DbError& e) {
        ReportComError(context.prompter, context.app.log(), e, QStringLiteral("CalNaviDlg"),
                       __LINE__);
    }
    connect(previous, &QToolButton::clicked, this, &CCalNaviDlg::previousMonth);
    connect(next, &QToolButton::clicked, this, &CCalNaviDlg::nextMonth);
    connect(month_, &QToolButton::clicked, this, &CCalNaviDlg::pickMonth);
    // activated is emitted for a choice by the user, not when code changes the index, so such code
    // has to trigger a refresh itself.
    connect(accounts_, QOverload<int>::of(&QComboBox::activated), this, &CCalNaviDlg::changed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(previous);
    layout->addWidget(title_, 1);
    layout->addWidget(next);
    layout->addWidget(month_);
    layout->addWidget(accounts_);
    setFixedHeight(44);
    // Set directly instead of through setDate(), so that no changed() is emitted during
    // construction.
    title_->setText(CalendarTitle(date_));
}

qint64 CCalNaviDlg::accountId() const {
    // With no current entry the data is invalid and converts to 0, the same as all accounts.
    return accounts_->currentData().toLongLong();
}

void CCalNaviDlg::previousMonth() {
    setDate(CalendarPreviousMonth(date_));
}

void CCalNaviDlg::nextMonth() {
    setDate(CalendarNextMonth(date_));
}

// Date and title are in place before the signal, so slots see the new month. The signal is emitted
// even for an unchanged date.
void CCalNaviDlg::setDate(const QDate& date) {
    date_ = date;
    title_->setText(CalendarTitle(date_));
    emit changed();
}

void CCalNaviDlg::pickMonth() {
    QMenu popup(this);
    auto* picker = new QCalendarWidget(&popup);
    picker->setSelectedDate(date_);
    picker->setGridVisible(true);
    auto* action = new QWidgetAction(&popup);
    action->setDefaultWidget(picker);
    popup.addAction(action);
    // exec() blocks until the popup closes, so the lambdas may capture this local by reference. It
    // stays false when the popup is dismissed with Escape or a click outside, and leafing through
    // months in the picker does not count as a choice.
    bool picked = false;
    connect(picker, &QCalendarWidget::activated, &popup, [&](const QDate&) {
        picked = true;
        popup.close();
    });
    connect(picker, &QCalendarWidget::clicked, &popup, [&](const QDate&) {
        picked = true;
        popup.close();
    });
    popup.exec(month_->mapToGlobal(QPoint(0, month_->height())));
    if (picked)
        setDate(picker->selectedDate());
}

} // namespace wbq::gui
