#pragma once

#include "data/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace wbq {

// The monthly sums per budget short code ("Ausgaben": all expenses), the
// months in the order of the calendar.
struct PivotTable {
    QStringList columns;   // "Monat", then the codes
    QStringList months;    // "MM.yyyy"
    QList<QList<double>> values; // per month, per code (0 where none)
};

PivotTable LoadPivotTable(Database& db);
// The table as the pivot page shows it: figures right-aligned in German
// notation, the currency in the headers of the figures.
QString PivotTableHtml(const PivotTable& table, const QString& currency);

} // namespace wbq
