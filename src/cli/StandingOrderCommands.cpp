/*
 * Lists, creates and posts standing orders from the command line. The handlers with options check
 * them before runOnDataFile opens the data file; the work then happens in a lambda that gets the
 * database and returns the exit code. The booking and saving themselves lie in PostStandingOrder
 * and SaveStandingOrder, which answer with a result whose refusal has to be tested before its
 * other fields are used. Records go to stdout separated by tabs, refusals and closing messages to
 * the prompter. Listing and creating share one table that ties the stored interval number to its
 * word.
 */
#include "CliContext.h"
#include "data/Conversions.h"
#include "data/DbError.h"
#include "data/SqlValues.h"
#include "data/WBQDoc.h"
#include "masterdata/Accounts.h"
#include "standing/Schedule.h"
#include "standing/StandingOrders.h"

#include <cstdio>

namespace wbq::cli {

namespace {

// The index is the number kept in CRON.SEQUENZE: 0 month, 1 quarter, 2 halfyear, 3 year. The
// listing goes from number to word and --sequence from word to number, so reordering the entries
// would change the meaning of stored orders. The bounds are written out at both places (3 in the
// listing, 4 in the search loop) and must grow with the table.
const char* const SequenceNames[] = {"month", "quarter", "halfyear", "year"};

} // namespace

// wbq-cli list FILE standing-orders
int listStandingOrders(CliContext& ctx, const QString& path) {
    return runOnDataFile(ctx, path, [](Database& db) {
        // The LEFT JOINs keep an order in the list even when its kind or account row is missing;
        // those columns are then NULL. The value(n) calls below count the SELECT columns from 0,
        // so a column inserted in the middle shifts every later index. eof() is tested before the
        // first row is read, so an empty table prints nothing.
        for (Statement st = db.ExecSql(QStringLiteral(
                 "SELECT CRON.ID, CNAME, KIND.KNAME, ACCOUNTS.KTNR, AMOUNT, SEQUENZE, CDAY, "
                 "CMONTH, NEXT_EXEC, ACTIVE FROM CRON LEFT JOIN KIND ON KIND.ID=CRON.KIND_ID "
                 "LEFT JOIN ACCOUNTS ON ACCOUNTS.ID=CRON.ACCOUNT_ID ORDER BY CNAME COLLATE "
                 "GERMAN"));
             !st.eof(); st.moveNext()) {
            // A number outside 0 to 3 is printed as it is, so a stored 7 shows as "7" instead of
            // reading past the end of the table.
            const int sequence = st.value(5).toInt();
            const QStringList row{
                VariantToString(st.value(0)),
                VariantToString(st.value(1)),
                VariantToString(st.value(2)),
                VariantToString(st.value(3)),
                QString::asprintf("%.2f", st.value(4).toDouble()),
                sequence >= 0 && sequence <= 3 ? QString::fromLatin1(SequenceNames[sequence])
                                               : QString::number(sequence),
                VariantToString(st.value(6)),
                VariantToString(st.value(7)),
                VariantToString(st.value(8), QStringLiteral("%d.%m.%Y")),
                st.value(9).toInt() ? QStringLiteral("aktiv") : QStringLiteral("inaktiv")};
            // fputs adds no line break, so the record has to bring its own. The temporary
            // QByteArray lives until the end of this statement, which keeps constData() valid for
            // the call.
            std::fputs(TsvRecord(row).constData(), stdout);
        }
        return int(Success);
    });
}

// wbq-cli post-due FILE [--without-voucher ID] [--duplicate yes|no]
int runPostDue(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("without-voucher"), QStringLiteral("ohne Beleg buchen"),
                      QStringLiteral("ID")});
    parser.addOption(
        {QStringLiteral("duplicate"), QStringLiteral("yes|no"), QStringLiteral("WERT")});
    const QString usage =
        QStringLiteral("wbq-cli post-due FILE [--without-voucher ID] [--duplicate yes|no]");
    // The 1 asks for FILE as the one positional argument; the at(0) further down relies on this
    // check.
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    // value() gives an empty string for an option that was not set, so leaving out --duplicate
    // passes the test and counts as "no". The comparison is case-sensitive: "Yes" is turned down.
    const QString duplicate = parser.value(QStringLiteral("duplicate"));
    if (!duplicate.isEmpty() && duplicate != QLatin1String("yes") &&
        duplicate != QLatin1String("no")) {
        ctx.fail(QStringLiteral("--duplicate erwartet yes oder no."));
        return UsageError;
    }
    const bool duplicates = duplicate == QLatin1String("yes");
    // PostStandingOrder calls this when it has a question. The option only chooses the default
    // answer handed to the prompter; posting goes on just when the prompter returns Yes.
    const auto confirm = [&](const QString& question) {
        return ctx.prompter.show(
                   {QStringLiteral("Achtung"), question, PromptIcon::Question, PromptButtons::YesNo,
                    duplicates ? PromptAnswer::Yes : PromptAnswer::No}) == PromptAnswer::Yes;
    };
    return runOnDataFile(ctx, parser.positionalArguments().at(0), [&](Database& db) {
        // With --without-voucher exactly one order is handled, whether or not it is due, and the
        // function returns before the loop over the due orders. The false passed on is what sets
        // this call apart from the one in the loop.
        if (parser.isSet(QStringLiteral("without-voucher"))) {
            const qint64 id = parser.value(QStringLiteral("without-voucher")).toLongLong();
            const PostResult r = PostStandingOrder(db, ctx.clock, id, false, confirm);
            if (r.refusal) {
                ctx.prompter.warning(r.refusal->message);
                // The casts give every return in this lambda the type int. rc is an int too, and a
                // bare enumerator beside it would break the deduction of the return type.
                return int(Failure);
            }
            // Same first three columns as in the loop below, with a fixed 0 as the voucher count.
            std::printf(
                "%lld\t0\t%s\n", static_cast<long long>(id),
                r.nextExecution.toString(QStringLiteral("dd.MM.yyyy")).toUtf8().constData());
            ctx.prompter.information(QStringLiteral("Dauerauftrag ohne Beleg gebucht..."));
            return int(Success);
        }
        int processed = 0;
        int rc = Success;
        // The due orders are asked for once, before the first posting, so the next dates moved on
        // by posting do not change which orders this run visits.
        for (const DueOrder& order : DueStandingOrders(db, ctx.clock.today())) {
            const PostResult r = PostStandingOrder(db, ctx.clock, order.id, true, confirm);
            // One refused order does not stop the others, but the exit code remembers it. With
            // three due orders and the second refused, the first and third are posted and printed,
            // and the command still ends with Failure.
            if (r.refusal) {
                ctx.prompter.warning(r.refusal->message);
                rc = Failure;
                continue;
            }
            // Counts vouchers, not orders: two orders with 1 and 3 vouchers are reported as 4.
            processed += r.vouchers;
            std::fputs(
                TsvRecord({QString::number(order.id), QString::number(r.vouchers),
                           r.nextExecution.toString(QStringLiteral("dd.MM.yyyy")), order.name})
                    .constData(),
                stdout);
        }
        ctx.prompter.information(QStringLiteral("%1 Beleg(e) gebucht...").arg(processed));
        return rc;
    });
}

// wbq-cli add-standing-order FILE --name N --kind K --account A --amount TEXT
//        --sequence month|quarter|halfyear|year --day D [--month M] [--inactive]
int runAddStandingOrder(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    for (const char* o : {"name", "kind", "account", "amount", "sequence", "day", "month"})
        parser.addOption({QString::fromLatin1(o), QString::fromLatin1(o), QStringLiteral("WERT")});
    parser.addOption({QStringLiteral("inactive"), QStringLiteral("inaktiv")});
    const QString usage = QStringLiteral(
        "wbq-cli add-standing-order FILE --name N --kind K --account A --amount BETRAG "
        "--sequence month|quarter|halfyear|year --day T [--month M] [--inactive]");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    // -1 means no match. A missing --sequence yields an empty string, which equals none of the
    // names, so the option is required in effect. "halfyear" gives 2.
    int sequence = -1;
    for (int i = 0; i < 4; ++i)
        if (parser.value(QStringLiteral("sequence")) == QLatin1String(SequenceNames[i]))
            sequence = i;
    if (sequence < 0) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }
    return runOnDataFile(ctx, parser.positionalArguments().at(0), [&](Database& db) {
        StandingOrderInput o;
        o.name = parser.value(QStringLiteral("name"));
        // The name is compared without regard to case, and only rows with a positive ID count. An
        // unknown kind is not reported here: it travels on as -1, and the decision is left to
        // SaveStandingOrder.
        const QVariant kind = GetSqlValue(db, QStringLiteral("ID"), QStringLiteral("KIND"),
                                          QStringLiteral("ID>0 AND UCASE(KNAME)=UCASE(?)"),
                                          {parser.value(QStringLiteral("kind"))});
        o.kindId = kind.isValid() ? kind.toLongLong() : -1;
        o.income = kind.isValid()
                       ? GetSqlValue(db, QStringLiteral("INCOME"), QStringLiteral("KIND"),
                                     QStringLiteral("ID=?"), {kind})
                             .toInt()
                       : 0;
        o.accountId = FindAccount(db, parser.value(QStringLiteral("account")));
        o.amountText = parser.value(QStringLiteral("amount"));
        o.sequence = sequence;
        // toInt() gives 0 for a missing or unreadable number, so that is what SaveStandingOrder
        // then sees as the day. The month falls back to 1 only when --month is absent; an
        // unreadable month also arrives as 0.
        o.day = parser.value(QStringLiteral("day")).toInt();
        o.month = parser.isSet(QStringLiteral("month"))
                      ? parser.value(QStringLiteral("month")).toInt()
                      : 1;
        o.active = !parser.isSet(QStringLiteral("inactive"));
        const SaveResult r = SaveStandingOrder(db, ctx.clock, o);
        if (r.refusal) {
            ctx.prompter.warning(r.refusal->message);
            return int(Failure);
        }
        // The next execution date is read back from the saved row, so the output shows what was
        // stored and not a second calculation.
        std::printf(
            "%lld\t%s\n", static_cast<long long>(r.id),
            VariantToString(GetSqlValue(db, QStringLiteral("NEXT_EXEC"), QStringLiteral("CRON"),
                                        QStringLiteral("ID=?"), {r.id}),
                            QStringLiteral("%d.%m.%Y"))
                .toUtf8()
                .constData());
        return int(Success);
    });
}

} // namespace wbq::cli
