/*
 * Keeps a line of free text and a calendar day in step. typedDate() turns the text into a day and
 * showDate() writes a day back as text; typing, key steps, calendar picks and leaving the field
 * all rest on these two. last_ remembers the latest valid day while the text is unreadable, and
 * dateChanged goes out only for a valid day that differs from it.
 */
#include "DateEdit.h"

#include "app/Clock.h"
#include "data/DateText.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace wbq::gui {

CDateEdit::CDateEdit(const QDate& date, const Clock& clock, QWidget* parent)
    : QLineEdit(parent), clock_(clock) {
    setMaxLength(20);
    setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    setToolTip(QStringLiteral("Datum, z. B. 5.11.25 oder 05.11.2025; F4: Kalender, "
                              "Pfeil auf/ab: einen Tag vor/zurück"));
    QAction* calendar = addAction(QIcon(QStringLiteral(":/theme/icons/16/office-calendar.png")),
                                  QLineEdit::TrailingPosition);
    calendar->setToolTip(QStringLiteral("Kalender (F4)"));
    connect(calendar, &QAction::triggered, this, &CDateEdit::showCalendar);
    // textEdited comes from user input only, not from setText(), so showDate() does not run this
    // again and emits dateChanged itself. last_ is set before the signal, so a handler already
    // sees the new state.
    connect(this, &QLineEdit::textEdited, this, [this] {
        // the mark of an unreadable text goes as soon as the text is changed
        setStyleSheet({});
        const QDate d = typedDate();
        if (d.isValid() && d != last_) {
            last_ = d;
            emit dateChanged(d);
        }
    });
    showDate(date);
}

// The special text stands for the minimum and must match exactly. An unreadable day and one
// outside the range both give an invalid date; nothing is clamped here.
QDate CDateEdit::typedDate() const {
    if (!special_.isEmpty() && text() == special_)
        return minimum_;
    const auto d = ReadDate(text(), clock_.today());
    if (!d || *d < minimum_ || *d > maximum_)
        return {};
    return *d;
}

QDate CDateEdit::date() const {
    return typedDate();
}

void CDateEdit::showDate(const QDate& date) {
    setStyleSheet({});
    if (!special_.isEmpty() && date == minimum_)
        setText(special_);
    else
        setText(DateText(date));
    if (date != last_) {
        last_ = date;
        if (date.isValid())
            emit dateChanged(date);
    }
}

// An invalid date resets last_ without a signal. A valid one is moved into the range: with a
// minimum of 01.01.2025, 31.12.2024 becomes 01.01.2025.
void CDateEdit::setDate(const QDate& date) {
    if (!date.isValid()) {
        showDate({});
        return;
    }
    showDate(std::clamp(date, minimum_, maximum_));
}

void CDateEdit::setDateRange(const QDate& minimum, const QDate& maximum) {
    minimum_ = minimum;
    // std::clamp in setDate() needs minimum <= maximum, so a maximum before the minimum is raised
    // to it.
    maximum_ = std::max(minimum, maximum);
    const QDate d = typedDate();
    // An empty field stays empty; otherwise a day now outside the range falls back to last_, which
    // setDate() then clamps.
    if (!text().isEmpty())
        setDate(d.isValid() ? d : last_);
}

// The text has to fit the field's maximum length of 20, or the shortened text would no longer
// equal special_ in typedDate().
void CDateEdit::setSpecialValueText(const QString& text) {
    special_ = text;
    if (last_ == minimum_)
        showDate(last_);
}

void CDateEdit::markUnreadable() {
    setStyleSheet(QStringLiteral("QLineEdit { color: #b00000; }"));
}

// Starts from the typed day, else the last valid one, else today. addMonths() stops at the month's
// end, so 31.01.2025 plus one month gives 28.02.2025.
void CDateEdit::stepBy(int days, int months) {
    QDate d = typedDate();
    if (!d.isValid())
        d = last_.isValid() ? last_ : clock_.today();
    setDate(d.addMonths(months).addDays(days));
    selectAll();
}

void CDateEdit::keyPressEvent(QKeyEvent* event) {
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_F4:
        showCalendar();
        return;
    case Qt::Key_Down:
        if (alt)
            showCalendar();
        else
            stepBy(-1, 0);
        return;
    case Qt::Key_Up:
        stepBy(1, 0);
        return;
    case Qt::Key_PageDown:
        stepBy(0, -1);
        return;
    case Qt::Key_PageUp:
        stepBy(0, 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // the day in its shown form, then the dialog's default button
        if (const QDate d = typedDate(); d.isValid())
            showDate(d);
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void CDateEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // typing replaces the whole date, as in every form
    if (event->reason() != Qt::PopupFocusReason)
        QTimer::singleShot(0, this, [this] { selectAll(); });
}

// A popup taking the focus, such as the calendar, is not leaving the field. Blank text is marked
// only if a day was there before, so a field that never had one may stay empty.
void CDateEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    const QDate d = typedDate();
    if (d.isValid())
        showDate(d);
    else if (!text().trimmed().isEmpty() || last_.isValid())
        markUnreadable();
}

void CDateEdit::showCalendar() {
    auto* popup = new QWidget(this, Qt::Popup);
    // The popup frees itself on closing; it is also the context of both connections, so they end
    // with it.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(1, 1, 1, 1);
    auto* calendar = new QCalendarWidget(popup);
    calendar->setGridVisible(true);
    calendar->setDateRange(minimum_, maximum_);
    const QDate shown = typedDate().isValid() ? typedDate() : clock_.today();
    calendar->setSelectedDate(shown);
    layout->addWidget(calendar);
    connect(calendar, &QCalendarWidget::activated, popup, [this, popup](const QDate& d) {
        setDate(d);
        popup->close();
        setFocus(Qt::OtherFocusReason);
    });
    connect(calendar, &QCalendarWidget::clicked, popup, [this, popup](const QDate& d) {
        setDate(d);
        popup->close();
        setFocus(Qt::OtherFocusReason);
    });
    // The size must be settled first, because the placing below uses the popup's width and height.
    popup->adjustSize();
    // below the field, or above it when the screen ends below
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        if (at.y() + popup->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - popup->height());
        at.setX(
            std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - popup->width())));
        // The top edge wins when the popup fits neither above nor below.
        at.setY(std::max(at.y(), area.top()));
    }
    popup->move(at);
    popup->show();
    calendar->setFocus();
}

QSize CDateEdit::sizeHint() const {
    QSize s = QLineEdit::sizeHint();
    // Measured with one digit more than a shown date; the extra 48 pixels leave room for the
    // calendar button.
    s.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 48);
    return s;
}

QSize CDateEdit::minimumSizeHint() const {
    return sizeHint();
}

} // namespace wbq::gui
