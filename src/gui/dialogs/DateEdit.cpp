#include "DateEdit.h"

namespace wbq::gui {

CDateEdit::CDateEdit(const QDate& date, QWidget* parent) : QDateEdit(date, parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
}

} // namespace wbq::gui
