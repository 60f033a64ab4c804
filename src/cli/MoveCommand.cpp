/*
 * Moves vouchers from one account to another, optionally only those of one kind, and can ask for
 * the emptied source account to be deleted. The command line is checked first, then account
 * numbers and kind name are resolved to ids inside the opened data file. The ids go into a
 * MoveRequest, and MoveVouchers does the actual work. A refusal becomes a warning and Failure;
 * otherwise the number of moved vouchers is reported.
 */
#include "CliContext.h"
#include "data/SqlValues.h"
#include "data/TextUtil.h"
#include "masterdata/Accounts.h"
#include "masterdata/MoveVouchers.h"

#include <cstdio>

namespace wbq::cli {

// wbq-cli move FILE --from NUMBER --to NUMBER [--kind NAME] [--delete-source]
// "Belege verschieben": the vouchers of one account (of one kind) to another.
int runMove(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("from"), QStringLiteral("von Konto"), QStringLiteral("NUMMER")});
    parser.addOption(
        {QStringLiteral("to"), QStringLiteral("nach Konto"), QStringLiteral("NUMMER")});
    parser.addOption({QStringLiteral("kind"), QStringLiteral("nur Belege dieser Belegart"),
                      QStringLiteral("NAME")});
    parser.addOption(
        {QStringLiteral("delete-source"), QStringLiteral("das leere Konto danach löschen")});
    const QString usage =
        QStringLiteral("wbq-cli move FILE --from NUMMER --to NUMMER [--kind NAME] "
                       "[--delete-source]");
    // The || chain queries the options only after parsing has succeeded. --kind and
    // --delete-source exclude each other, because moving a single kind can leave other vouchers in
    // the source account.
    if (!parseArguments(parser, args, 1, usage) || !parser.isSet(QStringLiteral("from")) ||
        !parser.isSet(QStringLiteral("to")) ||
        (parser.isSet(QStringLiteral("kind")) && parser.isSet(QStringLiteral("delete-source")))) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }
    return runOnDataFile(ctx, parser.positionalArguments().at(0), [&](Database& db) {
        MoveRequest request;
        request.mode = MoveRequest::ByAccount;
        request.from = FindAccount(db, parser.value(QStringLiteral("from")));
        request.to = FindAccount(db, parser.value(QStringLiteral("to")));
        request.deleteSource = parser.isSet(QStringLiteral("delete-source"));
        // Both ids must be valid before MoveVouchers sees the request. The source is tested first,
        // so if both numbers are unknown only that one is named.
        for (const char* side : {"from", "to"})
            if (FindAccount(db, parser.value(QLatin1String(side))) < 0) {
                ctx.fail(QStringLiteral("Konto %1 nicht vorhanden !!!")
                             .arg(parser.value(QLatin1String(side))));
                return int(Failure);
            }
        // Without --kind the request keeps its default for the kind. The name is compared without
        // regard to case, and an unknown one stops the command before anything is moved.
        if (parser.isSet(QStringLiteral("kind"))) {
            const QVariant kind = GetSqlValue(db, QStringLiteral("ID"), QStringLiteral("KIND"),
                                              QStringLiteral("ID>0 AND UCASE(KNAME)=UCASE(?)"),
                                              {parser.value(QStringLiteral("kind"))});
            if (!kind.isValid()) {
                ctx.fail(QStringLiteral("Belegart %1 nicht vorhanden !!!")
                             .arg(parser.value(QStringLiteral("kind"))));
                return int(Failure);
            }
            request.kind = kind.toLongLong();
        }
        // The callback answers true to whatever text it is given, so the command never stops there
        // to ask the user.
        const MoveResult result = MoveVouchers(db, request, [](const QString&) { return true; });
        if (result.refusal) {
            ctx.prompter.warning(result.refusal->message);
            return int(Failure);
        }
        ctx.prompter.information(
            QStringLiteral("%1 verschoben").arg(VoucherCountText(result.moved)));
        return int(Success);
    });
}

} // namespace wbq::cli
