#pragma once

#include <QList>
#include <QSet>
#include <QStringList>

class QTableWidget;
class QTableWidgetItem;

namespace wbq {
class Database;
class Prompter;
struct ImportRule;
} // namespace wbq

namespace wbq::gui {

// The grid of the import dialogs: one voucher per line, whole rows
// selected, the first column "E/A" with its tooltip, the last one stretched.
void SetUpImportGrid(QTableWidget* grid, const QStringList& headers, const QList<int>& widths);
// A cell that can be selected but not edited.
QTableWidgetItem* ImportGridCell(const QString& text);

// After booking: asks whether the payees chosen by hand become rules (those
// the user declined before are left out) and stores them; No keeps them
// from being asked again. True when rules were stored. Throws DbError.
bool OfferImportRules(Prompter& prompter, Database& db, const QList<ImportRule>& proposals,
                      QSet<QString>& declined);

} // namespace wbq::gui
