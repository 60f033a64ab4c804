#include "ImportGrid.h"

#include <QHeaderView>
#include <QTableWidget>

namespace wbq::gui {

void SetUpImportGrid(QTableWidget* grid, const QStringList& headers, const QList<int>& widths) {
    grid->setColumnCount(int(headers.size()));
    grid->setHorizontalHeaderLabels(headers);
    grid->horizontalHeaderItem(0)->setToolTip(QStringLiteral("Einnahmen / Ausgaben"));
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setWordWrap(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < widths.size(); ++c)
        grid->setColumnWidth(c, widths[c]);
}

QTableWidgetItem* ImportGridCell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace wbq::gui
