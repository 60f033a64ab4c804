/*
 * Reads the kinds offered in STDKIND and copies the chosen ones into KIND, where they are rows
 * like those the user enters. The choice comes back as names and directions, not as row IDs.
 */
#include "StandardKinds.h"

#include "data/UndoHistory.h"
#include "tax/TaxLines.h"

namespace wbq {

QList<StandardKind> StandardKinds(Database& db) {
    QList<StandardKind> list;
    for (Statement st = db.ExecSql(
             QStringLiteral("SELECT KNAME, INCOME FROM STDKIND ORDER BY KNAME COLLATE GERMAN"));
         !st.eof(); st.moveNext())
        list << StandardKind{st.value(0).toString(), st.value(1).toInt()};
    return list;
}

int CreateStandardKinds(Database& db, const QList<StandardKind>& chosen) {
    // One step spans the whole loop, so the kinds are taken back together. Its title counts the
    // chosen ones.
    UndoStep step(db, QStringLiteral("%1 Standardbelegarten übernommen").arg(chosen.size()));
    int written = 0;
    for (const StandardKind& k : chosen) {
        // the line of the tax return where it is plain from the kind
        const QString line = StandardKindTaxLine(k.name);
        // No tax line becomes NULL, as in SaveKind, so KindTaxLine reads both alike.
        db.appendRow(QStringLiteral("KIND"),
                     {{QStringLiteral("KNAME"), k.name},
                      {QStringLiteral("INCOME"), k.income},
                      {QStringLiteral("SYMBL"), 0},
                      {QStringLiteral("TAXLINE"), line.isEmpty() ? QVariant() : QVariant(line)}});
        ++written;
    }
    return written;
}

SqlQuery StandardKindListQuery() {
    return {QStringLiteral(
                "SELECT KNAME AS Belegart, INCOME FROM STDKIND ORDER BY KNAME COLLATE GERMAN"),
            {}};
}

} // namespace wbq
