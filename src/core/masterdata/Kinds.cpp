/*
 * Checks, stores and deletes the rows of KIND and builds the queries that fill its lists. The
 * writing functions share one order: all checks come first and return a refusal, then an UndoStep
 * opens, and the statements run while it lives, so a refused call changes nothing. Tax codes pass
 * through CanonicalTaxCode before they are stored, and no tax line is stored as NULL. Lists and
 * the lookup by name ask for ID>0, which keeps the internal transfer kinds out.
 */
#include "Kinds.h"

#include "data/Conversions.h"
#include "data/SqlValues.h"
#include "data/TextRules.h"
#include "data/UndoHistory.h"
#include "tax/TaxLines.h"

namespace wbq {

std::optional<Refusal> CheckKindsAvailable(Database& db) {
    if (CountAccounts(db) == 0)
        return Refusal{QStringLiteral("Bitte zuerst mind. ein Konto anlegen !!!")};
    return std::nullopt;
}

SaveResult SaveKind(Database& db, const KindInput& input) {
    // A copy, because the typed tax code is replaced by its canonical form below.
    KindInput in = input;
    if (auto message =
            CheckName(in.name, NameLength, QStringLiteral("Bitte zuerst einen Namen angeben !!!")))
        return {Refusal{*message, KindName}};
    if (auto message = CheckRemark(in.remark, true))
        return {Refusal{*message}};
    // The -1 a KindInput starts with is caught here. KindField has no entry for the direction, so
    // the name gets the focus.
    if (in.income != 0 && in.income != 1)
        return {Refusal{QStringLiteral("Bitte zuerst Eingaben/Ausgaben angeben !!!"), KindName}};
    if (!in.taxLine.isEmpty()) {
        const QString code = CanonicalTaxCode(in.taxLine);
        if (code.isEmpty())
            return {Refusal{UnknownTaxLineMessage(in.taxLine)}};
        in.taxLine = code;
    }
    // An existing kind leaves its own row out of the count, so it can keep its name or change only
    // its case: kind 7 "Miete" saved as "MIETE" counts 0, while a new kind "miete" counts 1 and is
    // refused. Without ID>0 here, names of internal kinds are taken as well.
    const long same = in.id < 0 ? GetSqlCount(db, QStringLiteral("KNAME"), QStringLiteral("KIND"),
                                              QStringLiteral("UCASE(KNAME)=UCASE(?)"), {in.name})
                                : GetSqlCount(db, QStringLiteral("KNAME"), QStringLiteral("KIND"),
                                              QStringLiteral("UCASE(KNAME)=UCASE(?) AND NOT ID=?"),
                                              {in.name, in.id});
    if (same > 0)
        return {Refusal{QStringLiteral("Belegart bereits vorhanden !!!"), KindName}};

    // Empty texts are stored as NULL, not as empty strings.
    const QVariant remark = in.remark.isEmpty() ? QVariant() : QVariant(in.remark);
    const QVariant taxLine = in.taxLine.isEmpty() ? QVariant() : QVariant(in.taxLine);
    UndoStep step(db, QStringLiteral("Belegart '%1' gespeichert").arg(in.name));
    if (in.id < 0)
        return {std::nullopt,
                db.appendRow(QStringLiteral("KIND"), {{QStringLiteral("KNAME"), in.name},
                                                      {QStringLiteral("INCOME"), in.income},
                                                      {QStringLiteral("SYMBL"), in.symbol},
                                                      {QStringLiteral("REM"), remark},
                                                      {QStringLiteral("TAXLINE"), taxLine}})};
    db.ExecSql(
        QStringLiteral("UPDATE KIND SET KNAME=?, INCOME=?, SYMBL=?, REM=?, TAXLINE=? WHERE ID=?"),
        {in.name, in.income, in.symbol, remark, taxLine, in.id});
    return {std::nullopt, in.id};
}

// A NULL symbol reads as 0, the value for no icon.
int KindSymbol(Database& db, qint64 id) {
    return GetSqlValue(db, QStringLiteral("SYMBL"), QStringLiteral("KIND"), QStringLiteral("ID=?"),
                       {id})
        .toInt();
}

QString KindTaxLine(Database& db, qint64 id) {
    return VariantToString(GetSqlValue(db, QStringLiteral("TAXLINE"), QStringLiteral("KIND"),
                                       QStringLiteral("ID=?"), {id}));
}

QString UnknownTaxLineMessage(const QString& code) {
    return QStringLiteral("Die Steuerzeile \"%1\" gibt es nicht (\"wbq-cli tax-lines\" "
                          "zeigt alle).")
        .arg(code);
}

std::optional<Refusal> SetKindTaxLine(Database& db, const QString& kindName, const QString& code) {
    // The stored name is read with the ID so that the undo step shows the kind's own spelling, not
    // the typed one.
    Statement kind = db.ExecSql(
        QStringLiteral("SELECT ID, KNAME FROM KIND WHERE ID>0 AND UCASE(KNAME)=UCASE(?)"),
        {kindName});
    if (kind.eof())
        return Refusal{QStringLiteral("Die Belegart \"%1\" gibt es nicht.").arg(kindName)};
    const QVariant id = kind.value(0);
    const QString name = kind.value(1).toString();
    // Stays NULL for an empty code or "none" in any case, which clears the line. Other codes must
    // be in the catalogue or nothing is written.
    QVariant line;
    if (!code.isEmpty() && code.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0) {
        const QString canonical = CanonicalTaxCode(code);
        if (canonical.isEmpty())
            return Refusal{UnknownTaxLineMessage(code)};
        line = canonical;
    }
    UndoStep step(db, QStringLiteral("Steuerzeile der Belegart '%1' gesetzt").arg(name));
    db.ExecSql(QStringLiteral("UPDATE KIND SET TAXLINE=? WHERE ID=?"), {line, id});
    return std::nullopt;
}

std::optional<Refusal> DeleteKind(Database& db, qint64 id) {
    const QVariantList param{id};
    long uses = GetSqlCount(db, QStringLiteral("ID"), QStringLiteral("VOUCHER"),
                            QStringLiteral("KIND_ID=?"), param);
    // Standing orders are counted only when no voucher uses the kind, as one use is enough to
    // refuse: 0 vouchers and 2 rows in CRON give 2.
    if (uses == 0)
        uses = GetSqlCount(db, QStringLiteral("ID"), QStringLiteral("CRON"),
                           QStringLiteral("KIND_ID=?"), param);
    if (uses > 0)
        return Refusal{
            QStringLiteral("Belegart wird bereits verwendet und kann nicht gelöscht werden !!!")};
    // The name for the step is read now, while the row still exists.
    UndoStep step(db, QStringLiteral("Belegart '%1' gelöscht")
                          .arg(VariantToString(GetSqlValue(db, QStringLiteral("KNAME"),
                                                           QStringLiteral("KIND"),
                                                           QStringLiteral("ID=?"), {id}))));
    // Both deletes take effect together at the commit, so a kind that stays keeps its groups. The
    // assignments go first, so none ever names a deleted kind.
    Transaction tx(db);
    db.ExecSql(QStringLiteral("DELETE FROM GRP2KIND WHERE KIND_ID=?"), param);
    db.ExecSql(QStringLiteral("DELETE FROM KIND WHERE ID=?"), param);
    tx.commit();
    return std::nullopt;
}

SqlQuery KindListQuery() {
    return {QStringLiteral("SELECT KNAME AS Name, REM AS Bemerkung, INCOME, ID FROM KIND "
                           "WHERE ID>0 ORDER BY KNAME COLLATE GERMAN"),
            {}};
}

// 'income' is compared as it is: -1 for none chosen finds no kind that SaveKind stored.
SqlQuery KindChoiceQuery(int income) {
    return {QStringLiteral("SELECT ID, KNAME FROM KIND WHERE INCOME=? AND ID>0 "
                           "ORDER BY KNAME COLLATE GERMAN"),
            {income}};
}

SqlQuery KindPickerQuery() {
    return {QStringLiteral("SELECT KNAME AS Name, INCOME, ID FROM KIND WHERE ID>0 "
                           "ORDER BY KNAME COLLATE GERMAN"),
            {}};
}

} // namespace wbq
