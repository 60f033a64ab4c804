#pragma once

#include <QDateEdit>

namespace wbq::gui {

// A date field with a calendar drop-down, shown as dd.MM.yyyy; Tab leaves
// the field (instead of moving between day, month and year), as in every
// other field of a form.
class CDateEdit : public QDateEdit {
    Q_OBJECT
public:
    CDateEdit(const QDate& date, QWidget* parent);

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

} // namespace wbq::gui
