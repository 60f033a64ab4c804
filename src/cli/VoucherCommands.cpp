/*
 * Books one voucher or one transfer between accounts. runBook and runTransfer take the same path:
 * options and date are checked first, then runOnDataFile hands the database to a lambda that looks
 * up the IDs, fills an input struct and calls the booking function. A refusal from there becomes a
 * warning and the exit code Failure; on success the voucher numbers go to standard output.
 */
#include "CliContext.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/SqlValues.h"
#include "data/WBQDoc.h"
#include "masterdata/Accounts.h"
#include "vouchers/Booking.h"

#include <cstdio>

namespace wbq::cli {

namespace {

// A text that ReadDate rejects and one that yields an invalid QDate end in the same message. The
// empty optional tells the caller that the error is already reported, so it only has to return
// UsageError.
std::optional<QDateTime> bookingDate(CliContext& ctx, const QString& text) {
    const QDate date = ReadDate(text, ctx.clock.now().date()).value_or(QDate());
    if (!date.isValid()) {
        ctx.fail(QStringLiteral("Datum ungültig: %1 (TT.MM.JJJJ erwartet)").arg(text));
        return std::nullopt;
    }
    // like the date picker: the chosen day at the current time of day
    return QDateTime(date, ctx.clock.now().time());
}

// The user's kind or account by name/number, case ignored; -1 when unknown.
qint64 findId(Database& db, const char* table, const char* column, const QString& value) {
    // Table and column are pasted into the SQL text, so they must be fixed names from the code;
    // the value the user typed is bound to the placeholder. ID>0 leaves out rows with ID 0 or
    // below, so a caller can test for a match with > 0.
    const QVariant id = GetSqlValue(
        db, QStringLiteral("ID"), QLatin1String(table),
        QStringLiteral("ID>0 AND UCASE(%1)=UCASE(?)").arg(QLatin1String(column)), {value});
    return id.isValid() ? id.toLongLong() : -1;
}

} // namespace

// wbq-cli book FILE --date DD.MM.YYYY --kind NAME --account NUMBER --amount TEXT
//        [--remark TEXT] [--special] [--duplicate yes|no]
int runBook(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    for (const char* o : {"date", "kind", "account", "amount", "remark", "duplicate", "labour"})
        parser.addOption({QString::fromLatin1(o), QString::fromLatin1(o), QStringLiteral("WERT")});
    parser.addOption({QStringLiteral("special"), QStringLiteral("Sonderbetrag")});
    parser.addOption({QStringLiteral("no-tax"), QStringLiteral("nicht steuerrelevant")});
    const QString usage = QStringLiteral(
        "wbq-cli book FILE --date TT.MM.JJJJ --kind NAME --account NUMMER --amount BETRAG "
        "[--remark TEXT] [--special] [--duplicate yes|no] [--labour BETRAG] [--no-tax]");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    const QString duplicate = parser.value(QStringLiteral("duplicate"));
    if (!duplicate.isEmpty() && duplicate != QLatin1String("yes") &&
        duplicate != QLatin1String("no")) {
        ctx.fail(QStringLiteral("--duplicate erwartet yes oder no."));
        return UsageError;
    }
    // The date is checked before runOnDataFile is called, so a mistyped one ends the command
    // without the data file being opened.
    const auto date = bookingDate(ctx, parser.value(QStringLiteral("date")));
    if (!date)
        return UsageError;
    return runOnDataFile(ctx, parser.positionalArguments().at(0), [&](Database& db) {
        VoucherInput v;
        v.kindId = findId(db, "KIND", "KNAME", parser.value(QStringLiteral("kind")));
        if (v.kindId > 0)
            v.income = GetSqlValue(db, QStringLiteral("INCOME"), QStringLiteral("KIND"),
                                   QStringLiteral("ID=?"), {v.kindId})
                           .toInt();
        // The direction comes from the kind's INCOME column: 1 gives NewIncome, any other value
        // NewExpense. An unknown kind keeps the ID -1, skips that lookup and still goes on to
        // BookVoucher.
        v.mode = v.income == 1 ? VoucherMode::NewIncome : VoucherMode::NewExpense;
        v.accountId = FindAccount(db, parser.value(QStringLiteral("account")));
        v.bookingDate = *date;
        v.amountText = parser.value(QStringLiteral("amount"));
        v.special = parser.isSet(QStringLiteral("special"));
        v.remark = parser.value(QStringLiteral("remark"));
        v.noTax = parser.isSet(QStringLiteral("no-tax"));
        v.labourText = parser.value(QStringLiteral("labour"));
        // Returns before BookVoucher, so a rejected labour share leaves no voucher behind. An
        // unknown kind skips this test, since the message would not fit it.
        if (!v.labourText.isEmpty() && v.kindId > 0 && !IsLabourKind(db, v.kindId)) {
            ctx.prompter.warning(QStringLiteral("Die Belegart steht auf keiner Zeile des § 35a: "
                                                "ein Arbeitskostenanteil zählt dort nicht."));
            return int(Failure);
        }
        // The question is a callback, so BookVoucher decides whether it is asked. The last field
        // is the answer that goes with it: "yes" gives Yes, while "no" and a missing option both
        // give No.
        const BookResult r = BookVoucher(db, ctx.clock, v, [&] {
            return ctx.prompter.show({QStringLiteral("Achtung"),
                                      QStringLiteral("Ein gleicher Buchungsbetrag zu diesem Datum "
                                                     "ist bereits vorhanden !!!\nDennoch buchen?"),
                                      PromptIcon::Question, PromptButtons::YesNo,
                                      duplicate == QLatin1String("yes") ? PromptAnswer::Yes
                                                                        : PromptAnswer::No}) ==
                   PromptAnswer::Yes;
        });
        if (r.refusal) {
            ctx.prompter.warning(r.refusal->message);
            return int(Failure);
        }
        if (r.declined)
            return int(Failure);
        std::printf("%lld\n", static_cast<long long>(r.id));
        ctx.prompter.information(QStringLiteral("Buchung gespeichert..."));
        return int(Success);
    });
}

// wbq-cli transfer FILE --date DD.MM.YYYY --from NUMBER --to NUMBER --amount TEXT [--remark TEXT]
int runTransfer(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    for (const char* o : {"date", "from", "to", "amount", "remark"})
        parser.addOption({QString::fromLatin1(o), QString::fromLatin1(o), QStringLiteral("WERT")});
    const QString usage = QStringLiteral("wbq-cli transfer FILE --date TT.MM.JJJJ --from NUMMER "
                                         "--to NUMMER --amount BETRAG [--remark TEXT]");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    const auto date = bookingDate(ctx, parser.value(QStringLiteral("date")));
    if (!date)
        return UsageError;
    return runOnDataFile(ctx, parser.positionalArguments().at(0), [&](Database& db) {
        // The fields are filled by position: source account, target account, date, amount, remark.
        // Swapping the first two would still compile and turn the transfer round.
        const TransferInput t{FindAccount(db, parser.value(QStringLiteral("from"))),
                              FindAccount(db, parser.value(QStringLiteral("to"))), *date,
                              parser.value(QStringLiteral("amount")),
                              parser.value(QStringLiteral("remark"))};
        const SaveResult r = BookTransfer(db, ctx.clock, t);
        if (r.refusal) {
            ctx.prompter.warning(r.refusal->message);
            return int(Failure);
        }
        // One number comes back for the pair, and the second is taken to be the next one: an id of
        // 41 prints 41, a tab and 42. This relies on BookTransfer numbering its two vouchers
        // consecutively.
        std::printf("%lld\t%lld\n", static_cast<long long>(r.id), static_cast<long long>(r.id + 1));
        return int(Success);
    });
}

} // namespace wbq::cli
