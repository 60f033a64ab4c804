#pragma once

#include <QIcon>
#include <QList>

namespace wbq::gui {

// The images of a kind's direction: index 0 expense, index 1 income, so that
// a kind's INCOME value is its image index.
inline QList<QIcon> directionIcons() {
    return {QIcon(QStringLiteral(":/theme/icons/16/expense.png")),
            QIcon(QStringLiteral(":/theme/icons/16/income.png"))};
}

} // namespace wbq::gui
