/*
 * Sets up the grid used for importing, supplies its read-only cells, and offers kinds chosen by
 * hand as lasting rules. The first two shape the widget only; the third asks the user and writes
 * to the database, and its result tells the caller whether to load the rules again.
 */
#include "ImportGrid.h"

#include "app/Prompter.h"
#include "data/Database.h"
#include "data/SqlFunctions.h"
#include "data/UndoHistory.h"
#include "exchange/ImportRules.h"

#include <QHeaderView>
#include <QTableWidget>

namespace wbq::gui {

// Needs at least one header, as the first gets the tooltip for the direction. widths may be
// shorter than headers.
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

// Leaves out the editable flag. The item has no owner until the caller puts it into a table.
QTableWidgetItem* ImportGridCell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// False means nothing was saved. Texts are compared in upper case, so a refused "Miete" also
// covers "MIETE".
bool OfferImportRules(Prompter& prompter, Database& db, const QList<ImportRule>& proposals,
                      QSet<QString>& declined) {
    QList<ImportRule> offered;
    for (const ImportRule& r : proposals)
        if (!declined.contains(GermanUpper(r.text)))
            offered << r;
    if (offered.isEmpty())
        return false;
    QStringList lines;
    // Only the list shown is cut: of 12 rules ten appear, followed by "...", but agreeing saves
    // all 12.
    for (const ImportRule& r : offered.mid(0, 10))
        lines << QStringLiteral("%1 → %2").arg(r.text, r.kindName);
    if (offered.size() > 10)
        lines << QStringLiteral("...");
    if (!prompter.askYesNo(
            QStringLiteral("Sollen diese von Hand zugeordneten Empfänger als Regeln gespeichert "
                           "werden?\n(Künftige Kontoauszüge erhalten dann die Belegart "
                           "automatisch.)\n\n%1")
                .arg(lines.join(QLatin1Char('\n'))))) {
        for (const ImportRule& r : offered) // not offered again in this dialog
            declined.insert(GermanUpper(r.text));
        return false;
    }
    UndoStep step(db, offered.size() == 1
                          ? QString()
                          : QStringLiteral("%1 Regeln gespeichert").arg(offered.size()));
    // All rules share one transaction; an exception in the loop skips the commit and reaches the
    // caller.
    Transaction tx(db);
    for (const ImportRule& r : offered)
        AddImportRule(db, r.text, r.kindId, 0);
    tx.commit();
    return true;
}

} // namespace wbq::gui
