#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace wbq {
class Clock;
}

namespace wbq::gui {

// A date field as Germans type dates: "5.11.25", "05.11.2025", "5.11." or
// "05112025" (the core's date reader), shown as dd.MM.yyyy once the field is
// left. "." and "," are typed like any other character, so the focus stays
// in the field until Tab. Up and Down step a day, Page Up and Page Down a
// month; F4 or Alt+Down and the button at its end open a calendar. A text
// that names no day is marked and date() is then invalid, so the dialog's
// check names it.
class CDateEdit : public QLineEdit {
    Q_OBJECT
public:
    CDateEdit(const QDate& date, const Clock& clock, QWidget* parent);

    // The day shown or typed; invalid when the text names none (or one
    // outside the range).
    QDate date() const;
    void setDate(const QDate& date);
    void setDateRange(const QDate& minimum, const QDate& maximum);
    QDate minimumDate() const { return minimum_; }
    QDate maximumDate() const { return maximum_; }
    // Shown instead of the minimum date (" ": an empty field).
    void setSpecialValueText(const QString& text);
    // Opens the calendar below the field.
    void showCalendar();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void dateChanged(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QDate typedDate() const;
    void showDate(const QDate& date);
    void markUnreadable();
    void stepBy(int days, int months);

    const Clock& clock_;
    QDate minimum_{1752, 9, 14};
    QDate maximum_{9999, 12, 31};
    QString special_;
    QDate last_; // the last day shown, for dateChanged
};

} // namespace wbq::gui
