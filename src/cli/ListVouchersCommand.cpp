/*
 * Prints the vouchers of a selection as tab-separated rows with a total at the end. The selection
 * options are handled by three functions meant to run in order: one adds the options before
 * parsing, one checks them without a database, and one turns them into a query once the file is
 * open. The caption goes to standard error, so standard output holds just the rows and the total
 * line. Wrong names surface as std::invalid_argument, database trouble as DbError; both end in
 * exit code Failure after the document is closed.
 */
#include "CliContext.h"
#include "data/Amount.h"
#include "data/Conversions.h"
#include "data/DbError.h"
#include "data/DbValues.h"
#include "data/ErrorReport.h"
#include "data/SqlValues.h"
#include "data/WBQDoc.h"
#include "masterdata/Accounts.h"
#include "navigation/VoucherQuery.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>

namespace wbq::cli {

namespace {

// "top100", "month", "quarter", "year", "unconfirmed", "2009.Q3" or "2009.07".
std::optional<NaviNode> parseNode(const QString& text) {
    NaviNode node;
    // An option that was not given has an empty value, so leaving out --node means the same as
    // "top100".
    if (text.isEmpty() || text == QLatin1String("top100"))
        node.type = NaviNodeType::Top100;
    else if (text == QLatin1String("month"))
        node.type = NaviNodeType::CurrentMonth;
    else if (text == QLatin1String("quarter"))
        node.type = NaviNodeType::CurrentQuarter;
    else if (text == QLatin1String("year"))
        node.type = NaviNodeType::CurrentYear;
    else if (text == QLatin1String("unconfirmed"))
        node.type = NaviNodeType::Unconfirmed;
    else {
        static const QRegularExpression quarter(QStringLiteral("^(\\d{4})\\.Q([1-4])$"));
        // The month needs two digits from 01 to 12: "2009.07" matches, while "2009.7" and
        // "2009.13" fall through to nullopt.
        static const QRegularExpression month(QStringLiteral("^(\\d{4})\\.(0[1-9]|1[0-2])$"));
        if (const auto m = quarter.match(text); m.hasMatch()) {
            node.type = NaviNodeType::Quarter;
            node.year = m.captured(1).toInt();
            node.quarter = m.captured(2).toInt();
        } else if (const auto m2 = month.match(text); m2.hasMatch()) {
            node.type = NaviNodeType::Month;
            node.year = m2.captured(1).toInt();
            node.month = m2.captured(2).toInt();
            // Integer division gives the quarter of the month: 1 gives 3/3 = 1, 7 gives 9/3 = 3
            // and 12 gives 14/3 = 4.
            node.quarter = (node.month + 2) / 3;
        } else {
            return std::nullopt;
        }
    }
    // Stays 0 unless SelectionFromOptions puts in the ID of a kind or group.
    node.id = 0;
    return node;
}

} // namespace

void AddSelectionOptions(QCommandLineParser& parser) {
    for (const char* o : {"node", "kind", "group", "search", "account"})
        parser.addOption({QString::fromLatin1(o), QString::fromLatin1(o), QStringLiteral("WERT")});
}

// Needs no open file, so bad syntax is refused as a usage error before any data is touched.
// Whether a kind, group or account exists is found out later, in SelectionFromOptions.
bool SelectionOptionsValid(const QCommandLineParser& parser) {
    return parseNode(parser.value(QStringLiteral("node"))) &&
           !(parser.isSet(QStringLiteral("kind")) && parser.isSet(QStringLiteral("group")));
}

CliSelection SelectionFromOptions(CliContext& ctx, Database& db, const QCommandLineParser& parser) {
    auto node = parseNode(parser.value(QStringLiteral("node")));
    // Guards the dereferences below for a caller that did not run SelectionOptionsValid first.
    if (!node)
        throw std::invalid_argument("Knoten ungültig !!!");
    // Compares without regard to case and gives -1 when no row matches. Table and column become
    // part of the SQL text and must be fixed names; the user's value is bound as a parameter.
    const auto idOf = [&](const char* table, const char* column, const QString& value) {
        const QVariant id =
            GetSqlValue(db, QStringLiteral("ID"), QLatin1String(table),
                        QStringLiteral("UCASE(%1)=UCASE(?)").arg(QLatin1String(column)), {value});
        return id.isValid() ? id.toLongLong() : qint64(-1);
    };
    qint64 account = 0;
    if (parser.isSet(QStringLiteral("account"))) {
        account = FindAccount(db, parser.value(QStringLiteral("account")));
        if (account < 0)
            throw std::invalid_argument("Konto nicht vorhanden !!!");
    }
    NaviMode mode = NaviMode::ByDate;
    // SelectionOptionsValid refuses --kind together with --group, so one pass at most does any
    // work. If both did arrive, the group would win because it comes second.
    for (const char* owner : {"kind", "group"}) {
        const QString name = parser.value(QString::fromLatin1(owner));
        if (name.isEmpty())
            continue;
        const bool kind = owner[0] == 'k';
        node->id = idOf(kind ? "KIND" : "GRP", kind ? "KNAME" : "GNAME", name);
        if (node->id == -1)
            throw std::invalid_argument(kind ? "Belegart nicht vorhanden !!!"
                                             : "Beleggruppe nicht vorhanden !!!");
        node->ownerText = name;
        mode = kind ? NaviMode::ByKind : NaviMode::ByGroup;
        // An explicit --node keeps its period and is narrowed by the mode: --kind X --node 2009.Q3
        // stays a Quarter node with the ID of X and mode ByKind. Without --node the node itself
        // becomes the kind or group.
        if (!parser.isSet(QStringLiteral("node")))
            node->type = kind ? NaviNodeType::Kind : NaviNodeType::Group;
    }
    VoucherSelection selection;
    // A search uses neither node nor mode, yet the names above were looked up already, so an
    // unknown --kind fails here too.
    if (parser.isSet(QStringLiteral("search"))) {
        SearchCriteria criteria;
        criteria.text = parser.value(QStringLiteral("search"));
        selection = SearchSelection(db, criteria);
    } else {
        selection = NaviSelection(*node, mode, ctx.clock.today());
    }
    return {selection.caption, selection.query, account};
}

// wbq-cli vouchers FILE [--node ...] [--kind NAME|--group NAME] [--search TEXT] [--account NUMBER]
int runVouchers(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    AddSelectionOptions(parser);
    const QString usage = QStringLiteral(
        "wbq-cli vouchers FILE [--node top100|month|quarter|year|unconfirmed|JJJJ.QN|JJJJ.MM] "
        "[--kind NAME|--group NAME] [--search TEXT] [--account NUMMER]");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    if (!SelectionOptionsValid(parser)) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }

    CWBQDoc doc(ctx.app, ctx.prompter, ctx.hooks);
    if (!openDataFile(ctx, doc, parser.positionalArguments().at(0)))
        return Failure;
    Database& db = *doc.connection();
    int rc = Success;
    try {
        const CliSelection selection = SelectionFromOptions(ctx, db, parser);
        std::fprintf(stderr, "%s\n", selection.caption.toLocal8Bit().constData());
        const MappedReading mapped(db);
        Statement st = db.ExecSql(selection.vouchers.sql(
            selection.accountId, QLatin1StringView("ID, BUDAT, KNAME, AMOUNT_EX, KTNR, REM")));
        // Column positions are looked up once, ahead of the loop, rather than for each row.
        const int cId = st.columnIndex(QStringLiteral("ID"));
        const int cDate = st.columnIndex(QStringLiteral("BUDAT"));
        const int cKind = st.columnIndex(QStringLiteral("KNAME"));
        const int cAmount = st.columnIndex(QStringLiteral("AMOUNT_EX"));
        const int cAccount = st.columnIndex(QStringLiteral("KTNR"));
        const int cRemark = st.columnIndex(QStringLiteral("REM"));
        // the rows go out in pieces as they are read, not gathered first
        constexpr qsizetype Piece = 64 * 1024;
        QByteArray out;
        out.reserve(Piece + 4096);
        const auto flush = [&out] {
            std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
            out.clear();
        };
        qint64 sum = 0;
        // Holds "03.07.2009", ten characters and the closing zero. The view passed below takes its
        // length from snprintf, which does not count that zero.
        char day[16];
        for (; !st.eof(); st.moveNext()) {
            AppendTsvField(out, QByteArray::number(st.integer(cId)));
            if (const QDate d = storedDay(st.utf8(cDate)); d.isValid()) {
                AppendTsvField(out,
                               QByteArrayView(day, std::snprintf(day, sizeof day, "%02d.%02d.%04d",
                                                                 d.day(), d.month(), d.year())));
            } else { // a text that is no date, as it stands
                AppendTsvField(
                    out, VariantToString(st.value(cDate), QStringLiteral("%d.%m.%Y")).toUtf8());
            }
            AppendTsvField(out, st.utf8(cKind));
            const double amount = st.real(cAmount);
            // Adding whole cents keeps the total exact: ten times 0.10 summed as double gives
            // 0.9999999999999999, as cents it is 100.
            sum += AmountToCents(amount);
            AppendTsvField(out, QByteArray::number(amount, 'f', 2));
            AppendTsvField(out, st.utf8(cAccount));
            // The last field of a row is the one that passes true. The "Summe" line adds no line
            // break in front of itself, so the row has to be ended here.
            AppendTsvField(out, st.utf8(cRemark), true);
            // Tested after a complete row, so a piece can exceed the limit by part of a row but
            // does not split one.
            if (out.size() >= Piece)
                flush();
        }
        // Adding 0.0 turns a negative zero into a plain one, so the total cannot appear as
        // "-0.00". An empty selection still gets its total line.
        out += "Summe\t" + QByteArray::number(CentsToAmount(sum) + 0.0, 'f', 2) + '\n';
        flush();
    } catch (const DbError& e) {
        // Pieces may already have been written by now. A list cut short shows by its missing
        // "Summe" line and the exit code.
        WBQ_REPORT_COM_ERROR(ctx.prompter, ctx.app.log(), e);
        rc = Failure;
    } catch (const std::invalid_argument& e) {
        ctx.prompter.warning(QString::fromUtf8(e.what()));
        rc = Failure;
    }
    // Reached after success and after a caught error alike. The statement and the mapped reading
    // live inside the try block, so both are gone before the document closes.
    doc.OnCloseDocument(std::nullopt);
    return rc;
}

} // namespace wbq::cli
