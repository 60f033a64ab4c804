/*
 * Manages the rules that give imported rows a kind when their remark holds a certain text, for one
 * account or for all. Rules are loaded, added and deleted in the data file; ApplyImportRules and
 * ProposeImportRules work on lists in memory and write nothing to it. Both first order the rules
 * for the account and fold their texts to upper case, then try them on each remark. Rows filled by
 * a rule are flagged byRule, which later keeps them from being proposed as new rules.
 */
#include "ImportRules.h"

#include "CsvImport.h"
#include "data/Conversions.h"
#include "data/SqlFunctions.h"
#include "data/SqlValues.h"
#include "data/TextRules.h"
#include "data/UndoHistory.h"

#include <QSet>
#include <algorithm>

namespace wbq {

namespace {

// Lets LoadImportRules return an empty list for a data file without the table instead of failing
// on the SELECT.
bool hasRuleTable(Database& db) {
    return GetSqlCount(db, QStringLiteral("*"), QStringLiteral("sqlite_master"),
                       QStringLiteral("type='table' AND name='IMPRULE'")) > 0;
}

// The rules that serve an account, in the order in which they are tried.
QList<ImportRule> rulesFor(const QList<ImportRule>& rules, qint64 accountId) {
    QList<ImportRule> list;
    for (const ImportRule& r : rules)
        if (r.accountId == 0 || r.accountId == accountId)
            list << r;
    // Rules of the account come first, then longer texts before shorter ones, so that the more
    // specific rule wins. With "MIETE" for this account and "STROM" and "STROMABSCHLAG" for all,
    // the order is MIETE, STROMABSCHLAG, STROM. The sort is stable, so ties keep the order of the
    // list passed in.
    std::stable_sort(list.begin(), list.end(), [](const ImportRule& a, const ImportRule& b) {
        if ((a.accountId != 0) != (b.accountId != 0))
            return a.accountId != 0;
        return a.text.size() > b.text.size();
    });
    return list;
}

// The first rule whose text the remark holds; with 'income' 0 or 1 only a
// rule of that direction.
const ImportRule* matching(const QList<ImportRule>& ordered, const QList<QString>& folded,
                           const QString& remark, int income = -1) {
    const QString text = GermanUpper(remark);
    // The lists run in parallel: folded[i] belongs to ordered[i]. The returned pointer leads into
    // 'ordered', which must outlive it.
    for (qsizetype i = 0; i < ordered.size(); ++i)
        if ((income < 0 || ordered.at(i).income == income) && text.contains(folded.at(i)))
            return &ordered.at(i);
    return nullptr;
}

QList<QString> foldedTexts(const QList<ImportRule>& ordered) {
    QList<QString> folded;
    for (const ImportRule& r : ordered)
        folded << GermanUpper(r.text);
    return folded;
}

} // namespace

QList<ImportRule> LoadImportRules(Database& db) {
    QList<ImportRule> rules;
    if (!hasRuleTable(db))
        return rules;
    // The inner join drops rules whose kind is gone. The left join keeps rules without an account,
    // which come out with account 0; the WHERE clause drops those whose account no longer exists,
    // as they would otherwise also read as 0 and serve every account. The column order has to
    // match the fields of ImportRule filled below.
    Statement st = db.ExecSql(QStringLiteral(
        "SELECT IMPRULE.ID, IMPRULE.RTEXT, KIND.ID, KIND.KNAME, KIND.INCOME, "
        "coalesce(ACCOUNTS.ID, 0), coalesce(ACCOUNTS.KTNR, '') FROM IMPRULE "
        "INNER JOIN KIND ON KIND.ID=IMPRULE.KIND_ID "
        "LEFT JOIN ACCOUNTS ON ACCOUNTS.ID=IMPRULE.ACCOUNT_ID "
        "WHERE KIND.ID>0 AND (IMPRULE.ACCOUNT_ID IS NULL OR ACCOUNTS.ID IS NOT NULL) "
        "ORDER BY UCASE(IMPRULE.RTEXT), IMPRULE.ID"));
    for (; !st.eof(); st.moveNext())
        rules << ImportRule{st.value(0).toLongLong(),    VariantToString(st.value(1)),
                            st.value(2).toLongLong(),    VariantToString(st.value(3)),
                            st.value(4).toInt(),         st.value(5).toLongLong(),
                            VariantToString(st.value(6))};
    return rules;
}

SaveResult AddImportRule(Database& db, QString text, qint64 kindId, qint64 accountId) {
    // An empty text must not become a rule: contains() finds it in every remark.
    if (auto message =
            CheckName(text, RuleTextLength, QStringLiteral("Bitte einen Suchtext angeben !!!"),
                      QStringLiteral("Der Suchtext")))
        return {Refusal{*message, 0}};
    if (kindId <= 0 || GetSqlCount(db, QStringLiteral("ID"), QStringLiteral("KIND"),
                                   QStringLiteral("ID=?"), {kindId}) == 0)
        return {Refusal{QStringLiteral("Bitte zuerst eine Belegart auswählen !!!"), 1}};
    if (accountId > 0 && GetSqlCount(db, QStringLiteral("ID"), QStringLiteral("ACCOUNTS"),
                                     QStringLiteral("ID=?"), {accountId}) == 0)
        return {Refusal{QStringLiteral("Konto nicht vorhanden !!!"), 2}};
    const QString folded = GermanUpper(text);
    for (const ImportRule& r : LoadImportRules(db))
        if (r.accountId == std::max<qint64>(accountId, 0) && GermanUpper(r.text) == folded)
            return {Refusal{QStringLiteral("Regel bereits vorhanden !!!"), 0}};
    // Opened only after the checks, so a refused rule leaves no step behind.
    UndoStep step(db, QStringLiteral("Regel '%1' gespeichert").arg(text));
    const qint64 id = db.appendRow(
        QStringLiteral("IMPRULE"),
        {{QStringLiteral("RTEXT"), text},
         {QStringLiteral("KIND_ID"), kindId},
         {QStringLiteral("ACCOUNT_ID"), accountId > 0 ? QVariant(accountId) : QVariant()}});
    return {std::nullopt, id};
}

void DeleteImportRule(Database& db, qint64 id) {
    // The text for the step's title has to be read before the DELETE, while the row still exists.
    UndoStep step(db, QStringLiteral("Regel '%1' gelöscht")
                          .arg(VariantToString(GetSqlValue(db, QStringLiteral("RTEXT"),
                                                           QStringLiteral("IMPRULE"),
                                                           QStringLiteral("ID=?"), {id}))));
    db.ExecSql(QStringLiteral("DELETE FROM IMPRULE WHERE ID=?"), {id});
}

SqlQuery RuleKindChoiceQuery() {
    // Kinds with an ID of 0 or below are left out, just as AddImportRule refuses them. A label
    // reads "Miete (Ausgabe)".
    return {QStringLiteral("SELECT ID, KNAME || iif(INCOME=1, ' (Einnahme)', ' (Ausgabe)') "
                           "FROM KIND WHERE ID>0 ORDER BY KNAME COLLATE GERMAN"),
            {}};
}

int ApplyImportRules(const QList<ImportRule>& rules, qint64 accountId, QList<ImportRow>& rows) {
    return ApplyImportRules(rules, accountId, rows, [](const ImportRow&) { return true; });
}

int ApplyImportRules(const QList<ImportRule>& rules, qint64 accountId, QList<ImportRow>& rows,
                     const std::function<bool(const ImportRow&)>& which) {
    const QList<ImportRule> ordered = rulesFor(rules, accountId);
    if (ordered.isEmpty())
        return 0;
    const QList<QString> folded = foldedTexts(ordered);
    int assigned = 0;
    for (ImportRow& row : rows) {
        // a rule gives a kind of the amount's direction only: a refund from the
        // supermarket is no expense
        if (row.kindId > 0 || row.asTransfer || !row.cents || *row.cents == 0 || !which(row))
            continue;
        if (const ImportRule* rule =
                matching(ordered, folded, row.remark, *row.cents > 0 ? 1 : 0)) {
            row.kindId = rule->kindId;
            row.kindName = rule->kindName;
            row.income = rule->income;
            row.byRule = true;
            ++assigned;
        }
    }
    return assigned;
}

QList<ImportRule> ProposeImportRules(const QList<ImportRule>& rules, qint64 accountId,
                                     const QList<ImportRow>& bookedRows) {
    const QList<ImportRule> ordered = rulesFor(rules, accountId);
    const QList<QString> folded = foldedTexts(ordered);
    QList<ImportRule> proposals;
    QSet<QString> seen;
    for (const ImportRow& row : bookedRows) {
        if (row.byRule || row.kindId <= 0)
            continue;
        // Cut first and trimmed second, since the cut can leave a blank at the end.
        QString payee = row.payee.left(RuleTextLength).trimmed();
        // Here a rule of either direction counts: a remark that some rule already covers brings no
        // proposal.
        if (payee.isEmpty() || matching(ordered, folded, row.remark))
            continue;
        const QString key = GermanUpper(payee);
        // Payees are compared without regard to case, and the first row decides: if a later row of
        // the same payee has another kind, the proposal keeps the first one's.
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // ID 0 marks a rule not yet saved; it is limited to the account of this import.
        proposals << ImportRule{0, payee, row.kindId, row.kindName, row.income, accountId, {}};
    }
    return proposals;
}

} // namespace wbq
