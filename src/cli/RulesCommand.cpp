/*
 * Lists, adds and deletes the import rules of a data file, each of which links a text to a kind
 * and optionally to an account. One condition checks the whole command line, since the three
 * actions need different arguments. The lambda then handles list and delete with early returns,
 * and what remains is add. Names and numbers typed by the user are resolved to ids before a rule
 * is stored.
 */
#include "CliContext.h"
#include "data/SqlValues.h"
#include "exchange/ImportRules.h"
#include "masterdata/Accounts.h"

#include <cstdio>

namespace wbq::cli {

// wbq-cli rules FILE list|add --text T --kind K [--account NUMBER]|delete ID
int runRules(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    for (const char* o : {"text", "kind", "account"})
        parser.addOption({QString::fromLatin1(o), QString::fromLatin1(o), QStringLiteral("WERT")});
    const QString usage = QStringLiteral(
        "wbq-cli rules FILE list|add --text T --kind K [--account NUMMER]|delete ID");
    // The -1 takes the place of a fixed argument count, because delete needs one argument more
    // than the others. The exact number is checked per action below.
    if (!parseArguments(parser, args, -1, usage))
        return UsageError;
    const QStringList pos = parser.positionalArguments();
    // value() gives an empty string when the argument is missing, where at() would require it to
    // exist. An absent action thus simply matches none of the three.
    const QString action = pos.value(1);
    bool idOk = false;
    const qint64 id = pos.value(2).toLongLong(&idOk);
    // Surplus arguments are rejected as well: "list 5" has three positional arguments and fails.
    // idOk matters only for delete, so the failed conversion of a missing id does no harm to list
    // or add.
    const bool valid =
        (action == QLatin1String("list") && pos.size() == 2) ||
        (action == QLatin1String("add") && pos.size() == 2 &&
         parser.isSet(QStringLiteral("text")) && parser.isSet(QStringLiteral("kind"))) ||
        (action == QLatin1String("delete") && pos.size() == 3 && idOk && id > 0);
    if (!valid) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }
    return runOnDataFile(ctx, pos.at(0), [&](Database& db) {
        if (action == QLatin1String("list")) {
            QByteArray out;
            for (const ImportRule& r : LoadImportRules(db))
                out += TsvRecord({QString::number(r.id), r.text, r.kindName, r.accountNumber});
            std::fputs(out.constData(), stdout);
            return int(Success);
        }
        if (action == QLatin1String("delete")) {
            // Counting first lets an unknown id end with a warning and Failure instead of passing
            // as a deletion.
            if (GetSqlCount(db, QStringLiteral("ID"), QStringLiteral("IMPRULE"),
                            QStringLiteral("ID=?"), {id}) == 0) {
                ctx.prompter.warning(QStringLiteral("Regel nicht vorhanden !!!"));
                return int(Failure);
            }
            DeleteImportRule(db, id);
            return int(Success);
        }
        const QVariant kind = GetSqlValue(db, QStringLiteral("ID"), QStringLiteral("KIND"),
                                          QStringLiteral("ID>0 AND UCASE(KNAME)=UCASE(?)"),
                                          {parser.value(QStringLiteral("kind"))});
        if (!kind.isValid()) {
            ctx.prompter.warning(QStringLiteral("Belegart nicht vorhanden !!!"));
            return int(Failure);
        }
        // An account of 0 means that none was named. It differs from the negative result of
        // FindAccount, which stands for a number that was given but not found.
        qint64 account = 0;
        if (parser.isSet(QStringLiteral("account"))) {
            account = FindAccount(db, parser.value(QStringLiteral("account")));
            if (account < 0) {
                ctx.prompter.warning(QStringLiteral("Konto nicht vorhanden !!!"));
                return int(Failure);
            }
        }
        const SaveResult saved =
            AddImportRule(db, parser.value(QStringLiteral("text")), kind.toLongLong(), account);
        if (saved.refusal) {
            ctx.prompter.warning(saved.refusal->message);
            return int(Failure);
        }
        // Prints just the new id, which can be passed to the delete action later. The cast makes
        // the argument match %lld whatever type qint64 is on the platform.
        std::printf("%lld\n", static_cast<long long>(saved.id));
        return int(Success);
    });
}

} // namespace wbq::cli
