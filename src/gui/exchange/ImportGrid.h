#pragma once

#include <QList>
#include <QStringList>

class QTableWidget;
class QTableWidgetItem;

namespace wbq::gui {

// The grid of the import dialogs: one voucher per line, whole rows
// selected, the first column "E/A" with its tooltip, the last one stretched.
void SetUpImportGrid(QTableWidget* grid, const QStringList& headers, const QList<int>& widths);
// A cell that can be selected but not edited.
QTableWidgetItem* ImportGridCell(const QString& text);

} // namespace wbq::gui
