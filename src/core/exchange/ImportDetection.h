#pragma once

#include "CsvImport.h"

#include <QByteArray>

namespace wbq {

// Proposes how to read a statement: separator (the one that splits the last
// lines most evenly), quote character, the lines before the first booking,
// and the columns of booking date, amount and the two remarks — from the
// column titles (Buchungstag/Datum, Betrag/Umsatz, Auftraggeber/Empfänger/
// Beguenstigter, Verwendungszweck) where there are any, else from what the
// columns hold. The user checks the proposal before saving it.
ImportSettings DetectImportSettings(const QByteArray& bytes);

} // namespace wbq
