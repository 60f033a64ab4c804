/*
 * Keeps standing orders in the CRON table and turns due ones into vouchers. SaveStandingOrder
 * checks the input and sets the first due day in NEXT_EXEC, DueStandingOrders lists active orders
 * whose day has come, and PostStandingOrder books or skips one of them and moves NEXT_EXEC on.
 * That column is the only record of how far an order has been worked off, so vouchers and the new
 * date are written in one transaction. Saving, deleting and posting each open an undo step.
 */
#include "StandingOrders.h"

#include "Schedule.h"
#include "app/Clock.h"
#include "data/Amount.h"
#include "data/Conversions.h"
#include "data/SqlValues.h"
#include "data/TextRules.h"
#include "data/UndoHistory.h"
#include "vouchers/Booking.h"

#include <cmath>

namespace wbq {

// Checks run in a fixed order and the first failure is returned, mostly with the field it belongs
// to. Nothing is written before all have passed.
SaveResult SaveStandingOrder(Database& db, const Clock& clock, const StandingOrderInput& input) {
    StandingOrderInput in = input;
    if (auto message =
            CheckName(in.name, NameLength, QStringLiteral("Bitte zuerst einen Namen angeben !!!")))
        return {Refusal{*message, OrderName}};
    if (in.income != 0 && in.income != 1)
        return {Refusal{QStringLiteral("Bitte zuerst eine Buchungsart auswählen !!!")}};
    if (in.kindId <= 0)
        return {Refusal{QStringLiteral("Bitte zuerst eine Belegart auswählen !!!"), OrderKind}};
    if (in.accountId <= 0)
        return {Refusal{QStringLiteral("Bitte zuerst ein Konto auswählen !!!"), OrderAccount}};
    const auto amount = ParseAmountText(in.amountText);
    if (!amount || *amount == 0)
        return {Refusal{InvalidAmountMessage(), OrderAmount}};
    if (in.day < 1 || in.day > 31)
        return {Refusal{QStringLiteral("Tag der Sequenz ungültig !!!"), OrderDay}};
    if (in.month < 1 || in.month > std::max(1, CronMonthLimit(in.sequence)))
        return {Refusal{QStringLiteral("Monat der Sequenz ungültig !!!"), OrderMonth}};
    // A negative id means a new order. For an existing one its own row is left out of the count,
    // or saving it under an unchanged name would be refused.
    const long same = in.id < 0 ? GetSqlCount(db, QStringLiteral("CNAME"), QStringLiteral("CRON"),
                                              QStringLiteral("UCASE(CNAME)=UCASE(?)"), {in.name})
                                : GetSqlCount(db, QStringLiteral("CNAME"), QStringLiteral("CRON"),
                                              QStringLiteral("UCASE(CNAME)=UCASE(?) AND NOT ID=?"),
                                              {in.name, in.id});
    if (same > 0)
        return {Refusal{QStringLiteral("Dauerauftrag bereits vorhanden !!!"), OrderName}};

    const FieldValues fields{{QStringLiteral("CNAME"), in.name},
                             {QStringLiteral("INCOME"), in.income},
                             {QStringLiteral("KIND_ID"), in.kindId},
                             {QStringLiteral("ACCOUNT_ID"), in.accountId},
                             {QStringLiteral("AMOUNT"), *amount},
                             {QStringLiteral("SEQUENZE"), in.sequence},
                             {QStringLiteral("CDAY"), in.day},
                             {QStringLiteral("CMONTH"), in.month},
                             {QStringLiteral("ACTIVE"), in.active ? 1 : 0}};
    // Always after today, so a saved order never books on the day it is entered.
    const QDate first = CronFirstExecution(clock.now(), in.sequence, in.day, in.month);
    UndoStep step(db, QStringLiteral("Dauerauftrag '%1' gespeichert").arg(in.name));
    if (in.id < 0) {
        FieldValues all = fields;
        all.append({QStringLiteral("NEXT_EXEC"), first});
        return {std::nullopt, db.appendRow(QStringLiteral("CRON"), all)};
    }
    QStringList sets;
    QVariantList values;
    for (const auto& [column, value] : fields) {
        sets << column + QLatin1String("=?");
        values << value;
    }
    // Saving an active order starts its schedule afresh: a monthly order for the 1st, overdue
    // since 01.03. and saved on 10.03., is next due on 01.04. An inactive order keeps its old
    // NEXT_EXEC.
    if (in.active) {
        sets << QStringLiteral("NEXT_EXEC=?");
        values << first;
    }
    // Must come last, as WHERE ID=? is the last placeholder of the statement.
    values << in.id;
    db.ExecSql(QStringLiteral("UPDATE CRON SET %1 WHERE ID=?").arg(sets.join(QLatin1Char(','))),
               values);
    return {std::nullopt, in.id};
}

std::optional<StandingOrderInput> LoadStandingOrder(Database& db, qint64 id) {
    Statement st = db.ExecSql(QStringLiteral("SELECT * FROM CRON WHERE ID=?"), {id});
    if (st.eof())
        return std::nullopt;
    StandingOrderInput o;
    o.id = id;
    o.name = VariantToString(st.value(QStringLiteral("CNAME")));
    o.income = st.value(QStringLiteral("INCOME")).toInt();
    o.kindId = st.value(QStringLiteral("KIND_ID")).toLongLong();
    o.accountId = st.value(QStringLiteral("ACCOUNT_ID")).toLongLong();
    // The amount goes back as text with two decimals, the form in which SaveStandingOrder takes
    // it.
    o.amountText = VariantToString(st.value(QStringLiteral("AMOUNT")), QStringLiteral("%.2lf"));
    o.sequence = st.value(QStringLiteral("SEQUENZE")).toInt();
    o.day = st.value(QStringLiteral("CDAY")).toInt();
    o.month = st.value(QStringLiteral("CMONTH")).toInt();
    o.active = st.value(QStringLiteral("ACTIVE")).toInt() != 0;
    return o;
}

void DeleteStandingOrder(Database& db, qint64 id) {
    // The name for the undo step has to be read before the row is gone.
    UndoStep step(db, QStringLiteral("Dauerauftrag '%1' gelöscht")
                          .arg(VariantToString(GetSqlValue(db, QStringLiteral("CNAME"),
                                                           QStringLiteral("CRON"),
                                                           QStringLiteral("ID=?"), {id}))));
    db.ExecSql(QStringLiteral("DELETE FROM CRON WHERE ID=?"), {id});
}

// date() on both sides drops any time of day, so an order due today is included. A row without a
// readable NEXT_EXEC compares as NULL and is left out.
QList<DueOrder> DueStandingOrders(Database& db, const QDate& today) {
    QList<DueOrder> due;
    for (Statement st = db.ExecSql(
             QStringLiteral("SELECT ID, CNAME, INCOME, AMOUNT, NEXT_EXEC FROM CRON WHERE ACTIVE<>0 "
                            "AND date(NEXT_EXEC)<=date(?) ORDER BY CNAME COLLATE GERMAN"),
             {today});
         !st.eof(); st.moveNext())
        due << DueOrder{st.value(0).toLongLong(), VariantToString(st.value(1)), st.value(2).toInt(),
                        st.value(3).toDouble(), st.value(4).toDateTime().date()};
    return due;
}

// Books the executions due up to today, or with 'post' false passes over one without a voucher.
// The stored row is checked again here, as it need not have come through SaveStandingOrder. A
// refusal returns before the first write and leaves NEXT_EXEC as it was, so the order stays due.
PostResult PostStandingOrder(Database& db, const Clock& clock, qint64 id, bool post,
                             const std::function<bool(const QString&)>& confirmDuplicate) {
    // Read once, so that all vouchers of the run share one CREDAT and the loop's end cannot shift
    // at midnight.
    const QDateTime now = clock.now();
    // The step is opened before the order's name is known and gets its own name once the row is
    // read.
    UndoStep step(db, {});
    Transaction tx(db);
    Statement st = db.ExecSql(QStringLiteral("SELECT * FROM CRON WHERE ID=?"), {id});
    PostResult result;
    if (st.eof()) {
        result.refusal = Refusal{QStringLiteral("Dauerauftrag nicht vorhanden !!!")};
        return result;
    }
    const QString name = VariantToString(st.value(QStringLiteral("CNAME")));
    step.setName(post ? QStringLiteral("Dauerauftrag '%1' gebucht").arg(name)
                      : QStringLiteral("Dauerauftrag '%1' übersprungen").arg(name));
    // Accepts whole numbers only: 3 and 3.0 give 3, while 2.5, text and NULL give nullopt. The
    // limit of 1e15 stays within what a double holds exactly and qint64 can take.
    const auto number = [&st](const char* column) -> std::optional<qint64> {
        const QVariant v = st.value(QString::fromLatin1(column));
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            return v.toLongLong();
        if (v.typeId() == QMetaType::Double) {
            const double d = v.toDouble();
            if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
                return qint64(d);
        }
        return std::nullopt;
    };
    const auto sequence = number("SEQUENZE");
    const auto day = number("CDAY");
    const auto month = number("CMONTH");
    const auto kind = number("KIND_ID");
    const auto account = number("ACCOUNT_ID");
    const auto income = number("INCOME");
    const QVariant amountValue = st.value(QStringLiteral("AMOUNT"));
    QDate d = st.value(QStringLiteral("NEXT_EXEC")).toDateTime().date();
    // The lambda 'number' reads from st by reference, so every column must be fetched before this.
    st.close();
    const auto skip = [&](const QString& what) {
        result.refusal =
            Refusal{QStringLiteral("Der Dauerauftrag '%1' hat %2 und wird übersprungen !!!")
                        .arg(name, what)};
        return result;
    };
    const auto inRange = [](const std::optional<qint64>& v, int low, int high) {
        return v && *v >= low && *v <= high;
    };
    // The order matters: inRange rules out empty and oversized values before they are dereferenced
    // and narrowed to int for CheckSchedule.
    if (!inRange(sequence, 0, 3) || !inRange(day, 1, 31) || !inRange(month, 1, 12) ||
        CheckSchedule(int(*sequence), int(*day), int(*month)) || !d.isValid())
        return skip(QStringLiteral("keinen gültigen Termin (Sequenz, Tag oder Monat)"));
    // vouchers carry amounts without sign; the direction is INCOME
    const bool numeric = amountValue.typeId() == QMetaType::Double ||
                         amountValue.typeId() == QMetaType::Int ||
                         amountValue.typeId() == QMetaType::LongLong;
    // A stored -12.50 becomes 1250 cents and is booked as 12.50. A value that is not numeric gives
    // 0 and is refused below, as is one that rounds to 0 cents.
    const qint64 cents = numeric ? std::llabs(AmountToCents(amountValue.toDouble())) : 0;
    if (cents == 0)
        return skip(QStringLiteral("keinen gültigen Betrag"));
    const double amount = CentsToAmount(cents);
    // An invalid QVariant stands for both a missing kind id and a kind that no longer exists.
    const QVariant kindIncome =
        kind && *kind > 0 ? GetSqlValue(db, QStringLiteral("INCOME"), QStringLiteral("KIND"),
                                        QStringLiteral("ID=?"), {*kind})
                          : QVariant();
    if (!kindIncome.isValid())
        return skip(QStringLiteral("keine gültige Belegart"));
    if (!account || GetSqlCount(db, QStringLiteral("ID"), QStringLiteral("ACCOUNTS"),
                                QStringLiteral("ID=?"), {*account}) == 0)
        return skip(QStringLiteral("kein gültiges Konto"));
    // The order holds its own copy of the direction, which must still match its kind; otherwise
    // the voucher would contradict the kind it is booked under.
    if (!income || *income != kindIncome.toLongLong())
        return skip(QStringLiteral("eine Buchungsart, die nicht zur Belegart passt,"));

    if (post) {
        // Catches up on every missed execution, each under its own date. A monthly order for the
        // 31st, due since 31.01.2025 and posted on 10.04.2025, books 31.01., 28.02. and 31.03. and
        // is next due on 30.04. If the order is not due yet, no voucher is written and the date
        // stays.
        while (d <= now.date()) {
            const long same = CountSameVouchers(db, *kind, d, amount);
            // Without a confirmDuplicate callback a likely duplicate is not booked.
            const bool book =
                same == 0 ||
                (confirmDuplicate &&
                 confirmDuplicate(QStringLiteral("Ein gleicher Buchungsbetrag zu diesem Datum ist "
                                                 "bereits vorhanden !!!\n(%1, %2, %3)\nDennoch "
                                                 "importieren?")
                                      .arg(name, d.toString(QStringLiteral("dd.MM.yyyy")),
                                           QString::asprintf("%.2f", amount))));
            if (book) {
                db.appendRow(QStringLiteral("VOUCHER"), {{QStringLiteral("CREDAT"), now},
                                                         {QStringLiteral("KIND_ID"), *kind},
                                                         {QStringLiteral("ACCOUNT_ID"), *account},
                                                         {QStringLiteral("INCOME"), *income},
                                                         {QStringLiteral("BUDAT"), d},
                                                         {QStringLiteral("AMOUNT"), amount},
                                                         {QStringLiteral("SPEZIAL"), 0},
                                                         {QStringLiteral("REM"), name}});
                ++result.vouchers;
            }
            // Moves on even when the voucher was declined, so that date is not asked about again.
            d = CronNextExecution(d, int(*sequence), int(*day), int(*month));
        }
    } else {
        // Exactly one period, so an order overdue by several periods stays due after a skip.
        d = CronNextExecution(d, int(*sequence), int(*day), int(*month));
    }
    db.ExecSql(QStringLiteral("UPDATE CRON SET NEXT_EXEC=? WHERE ID=?"), {d, id});
    tx.commit();
    result.nextExecution = d;
    return result;
}

// The unnamed fourth column packs direction and state into one number: 0 and 1 for active expense
// and income, 2 and 3 for the same when inactive.
SqlQuery StandingOrderListQuery() {
    return {QStringLiteral(
                "SELECT CNAME AS Bezeichnung, replace(printf('%.2f', AMOUNT), '.', ',') AS Betrag, "
                "strftime('%d.%m.%Y', NEXT_EXEC) AS \"nächster Termin\", "
                "iif(ACTIVE<>0, INCOME, INCOME+2), ID FROM CRON "
                "ORDER BY CNAME COLLATE GERMAN"),
            {}};
}

} // namespace wbq
