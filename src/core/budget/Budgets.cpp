/*
 * Checks, stores, copies, lists and deletes budgets. A save first runs CheckBudget on the input
 * alone, then asks the database whether the group exists and whether the period is free, and only
 * then writes. Copying starts from the stored row through LoadBudget and shares the overlap test
 * with saving. Refusals are returned before an UndoStep is opened, so the steps belong to real
 * write attempts.
 */
#include "Budgets.h"

#include "data/Amount.h"
#include "data/Conversions.h"
#include "data/UndoHistory.h"

#include <QDateTime>
#include "data/SqlValues.h"
#include "data/TextRules.h"

namespace wbq {

namespace {

// The same yyyy-MM-dd form that SQLite's date() returns, so comparing the texts compares the
// dates.
QString day(const QDate& d) {
    return d.toString(Qt::ISODate);
}

// Another budget of the group whose period shares a day with from..to.
bool overlaps(Database& db, qint64 groupId, const QDate& from, const QDate& to, qint64 except) {
    // The conditions catch a stored budget that starts inside the period, ends inside it, or
    // encloses it: a stored year 2024 against March 2024 has neither end inside and is found only
    // by the last one. Both ends count, so sharing a single day is enough. The ID test keeps an
    // edited budget from colliding with its own row.
    return GetSqlCount(db, QStringLiteral("ID"), QStringLiteral("BUDGET"),
                       QStringLiteral("GROUP_ID=? AND ID<>? AND "
                                      "(date(BFROM) BETWEEN ? AND ? OR date(BTO) BETWEEN ? AND ? "
                                      "OR (date(BFROM)<=? AND date(BTO)>=?))"),
                       {groupId, except, day(from), day(to), day(from), day(to), day(from),
                        day(to)}) > 0;
}

Refusal overlapRefusal() {
    return Refusal{QStringLiteral("Zeitraum des Budget bereits vorhanden !!!"), -1};
}

} // namespace

std::optional<Refusal> CheckBudget(const BudgetInput& in) {
    QString code = in.code;
    if (auto message = CheckName(code, BudgetCodeLength,
                                 QStringLiteral("Bitte zuerst ein Kurzzeichen angeben !!!"),
                                 QStringLiteral("Das Kurzzeichen")))
        return Refusal{*message, BudgetCode};
    if (in.groupId <= 0)
        return Refusal{QStringLiteral("Bitte zuerst eine Gruppe auswählen !!!"), BudgetGroup};
    const auto cents = ReadAmountCents(in.amountText);
    if (!cents || *cents <= 0)
        return Refusal{QStringLiteral("Bitte zuerst ein Budget angeben !!!"), BudgetAmount};
    // The end must be later than the start, so a period of one day is refused too.
    if (!in.from.isValid() || !in.to.isValid() || in.from >= in.to)
        return Refusal{QStringLiteral("Zeitraum ungültig !!!"), -1};
    // daysTo() counts the steps between the dates, not the days covered: 1 January to 31 December
    // 2024 gives 365.
    if (in.from.daysTo(in.to) > BudgetMaxDays)
        return Refusal{QStringLiteral("Zeitraum größer als ein Jahr !!!"), -1};
    return std::nullopt;
}

SaveResult SaveBudget(Database& db, const BudgetInput& in) {
    if (auto refusal = CheckBudget(in))
        return {refusal};
    if (GetSqlCount(db, QStringLiteral("ID"), QStringLiteral("GRP"), QStringLiteral("ID=?"),
                    {in.groupId}) == 0)
        return {Refusal{QStringLiteral("Bitte zuerst eine Gruppe auswählen !!!"), BudgetGroup}};
    if (overlaps(db, in.groupId, in.from, in.to, in.id))
        return {overlapRefusal()};
    // The optional can be dereferenced because CheckBudget has already refused a text that gives
    // no amount.
    const double amount = CentsToAmount(*ReadAmountCents(in.amountText));
    const QString code = in.code.trimmed();
    const QDateTime from(in.from, QTime(0, 0));
    const QDateTime to(in.to, QTime(0, 0));
    UndoStep step(db, QStringLiteral("Budget '%1' gespeichert").arg(code));
    if (in.id > 0) {
        db.ExecSql(QStringLiteral("UPDATE BUDGET SET GROUP_ID=?, SC=?, BFROM=?, BTO=?, BUDGET=? "
                                  "WHERE ID=?"),
                   {in.groupId, code, from, to, amount, in.id});
        return {std::nullopt, in.id};
    }
    const qint64 id = db.appendRow(QStringLiteral("BUDGET"), {{QStringLiteral("GROUP_ID"), in.groupId},
                                                              {QStringLiteral("SC"), code},
                                                              {QStringLiteral("BFROM"), from},
                                                              {QStringLiteral("BTO"), to},
                                                              {QStringLiteral("BUDGET"), amount}});
    return {std::nullopt, id};
}

std::optional<BudgetInput> LoadBudget(Database& db, qint64 id) {
    Statement st = db.ExecSql(
        QStringLiteral("SELECT GROUP_ID, SC, BFROM, BTO, BUDGET FROM BUDGET WHERE ID=?"), {id});
    if (st.eof())
        return std::nullopt;
    BudgetInput b;
    b.id = id;
    b.groupId = st.value(0).toLongLong();
    b.code = VariantToString(st.value(1));
    b.from = st.value(2).toDateTime().date();
    b.to = st.value(3).toDateTime().date();
    // The amount goes back into text form with two decimals and a point: 1234.5 becomes 1234.50.
    b.amountText = QString::asprintf("%.2f", st.value(4).toDouble());
    return b;
}

// The source itself takes part in the overlap test: 1 January 2024 to 1 January 2025 would be
// copied to a period that starts on 1 January 2025, a day both share, and is refused.
SaveResult CopyBudgetNextYear(Database& db, qint64 id) {
    const auto b = LoadBudget(db, id);
    if (!b)
        return {Refusal{QStringLiteral("Budget nicht vorhanden !!!"), -1}};
    // a year later keeps month and day; 29 February becomes 28 February
    const QDate from = b->from.addYears(1);
    const QDate to = b->to.addYears(1);
    // Qt gives an empty ISO text for years above 9999, which the overlap query could not compare.
    if (to.year() > 9999)
        return {Refusal{QStringLiteral("Ein Budget nach dem Jahr 9999 ist nicht möglich !!!"), -1}};
    // unlike an edit the source stays: a period of 366 days would overlap it
    if (overlaps(db, b->groupId, from, to, -1))
        return {overlapRefusal()};
    UndoStep step(db, QStringLiteral("Budget '%1' ins nächste Jahr kopiert").arg(b->code));
    // Group, code and amount are taken from the stored row inside SQL, so the amount does not pass
    // through LoadBudget's rounded text.
    db.ExecSql(QStringLiteral("INSERT INTO BUDGET (GROUP_ID, SC, BFROM, BTO, BUDGET) "
                              "SELECT GROUP_ID, SC, ?, ?, BUDGET FROM BUDGET WHERE ID=?"),
               {QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0)), id});
    // Has to follow the INSERT directly, as another insert on the connection would change the
    // reported ID.
    return {std::nullopt, db.ExecSql(QStringLiteral("SELECT last_insert_rowid()")).value(0).toLongLong()};
}

void DeleteBudget(Database& db, qint64 id) {
    // The code for the step's title is read here, while the row still exists.
    UndoStep step(db, QStringLiteral("Budget '%1' gelöscht").arg(VariantToString(GetSqlValue(db, QStringLiteral("SC"), QStringLiteral("BUDGET"), QStringLiteral("ID=?"), {id}))));
    db.ExecSql(QStringLiteral("DELETE FROM BUDGET WHERE ID=?"), {id});
}

// Sorts by the stored BFROM and BTO rather than the formatted columns; as text, 02.01.2025 would
// come before 15.03.2024.
SqlQuery BudgetListQuery() {
    return {QStringLiteral("SELECT SC AS Kurz, GNAME AS Gruppe, strftime('%d.%m.%Y', BFROM) AS von, "
                           "strftime('%d.%m.%Y', BTO) AS bis, "
                           "replace(printf('%.2f', BUDGET), '.', ',') AS Budget, ID "
                           "FROM SEL_BUDGET ORDER BY GNAME COLLATE GERMAN, BFROM, BTO"),
            {}};
}

SqlQuery BudgetGroupQuery() {
    return {QStringLiteral("SELECT ID, GNAME FROM GRP ORDER BY GNAME COLLATE GERMAN"), {}};
}

} // namespace wbq
