/*
 * Adds up one year's vouchers per tax line and renders the result as an HTML page, text records or
 * sheet rows. LoadTaxSummary starts from the year's catalogue, assigns each voucher of one query
 * to a line, and then works out credits and notes. The rendering functions only read the finished
 * TaxSummary and don't touch the database. Sums are kept in whole cents and become amounts when
 * they are rendered.
 */
#include "TaxSummary.h"

#include "data/Amount.h"
#include "data/Conversions.h"
#include "masterdata/Accounts.h"

#include <QSet>
#include <algorithm>

namespace wbq {

namespace {

QString money(qint64 cents) {
    return moneyLocale().toString(CentsToAmount(cents), 'f', 2);
}

QString plainMoney(qint64 cents) {
    // asprintf ignores the locale, so the decimal sign stays a point, unlike in money().
    return QString::asprintf("%.2f", CentsToAmount(cents));
}

// The credit on the labour costs: the rate of them, rounded to the cent (half
// a cent up), cut at the cap.
void computeCredit(TaxLineSum& sum) {
    // Refunds can bring the labour costs to zero or below; the credit then stays 0. The rounding
    // below also relies on a positive number.
    if (sum.labourCents <= 0)
        return;
    // At 20 percent, 1003 cents give 20060 + 50 = 20110, divided to 201; 1002 cents give 20090,
    // divided to 200. A cap of 0 means there is none, and a credit that just equals the cap isn't
    // marked as capped.
    const qint64 credit = (sum.labourCents * sum.line.ratePercent + 50) / 100;
    sum.capped = sum.line.capCents > 0 && credit > sum.line.capCents;
    sum.creditCents = sum.capped ? sum.line.capCents : credit;
}

} // namespace

const TaxLineSum* TaxSummary::line(const QString& code) const {
    // Finds only lines that had vouchers in the year, so nullptr doesn't mean that the code is
    // unknown. The pointer goes into 'lines' and ends with it.
    for (const TaxLineSum& l : lines)
        if (l.line.code == code)
            return &l;
    return nullptr;
}

qint64 TaxSummary::sectionCents(const QString& section) const {
    qint64 cents = 0;
    for (const TaxLineSum& l : lines)
        if (l.line.section == section)
            cents += l.cents;
    return cents;
}

QString TaxAttentionText(TaxAttention reason) {
    // A further reason would get the cash text here and "bar" in TaxSummaryRecords, so both need
    // extending together with the enum.
    return reason == TaxAttention::LabourMissing ? QStringLiteral("Arbeitskostenanteil fehlt")
                                                 : QStringLiteral("bar bezahlt – nicht begünstigt");
}

TaxSummary LoadTaxSummary(Database& db, int year) {
    TaxSummary summary;
    summary.year = year;
    const TaxCatalogue catalogue = LoadTaxCatalogue(year);
    // Without lines there is nothing to assign vouchers to, so the query is skipped and the note
    // is the whole result.
    if (catalogue.lines.isEmpty()) {
        summary.notes << QStringLiteral("Für das Steuerjahr %1 kennt das Programm keine "
                                        "Steuerzeilen.")
                             .arg(year);
        return summary;
    }
    QList<TaxLineSum> sums;
    // One sum per catalogue line, in the same order; this gives the finished summary the order of
    // the return.
    for (const TaxLine& l : catalogue.lines)
        sums.append(TaxLineSum{l});
    // Kind name and code, joined by a tab. As a set it yields one note per kind and code, however
    // many vouchers are concerned.
    QSet<QString> unknownKinds;
    // the year's vouchers by the date index; the kinds without a line and
    // the vouchers left out are none of the summary's
    Statement st = db.ExecSql(
        QStringLiteral("SELECT V.ID, V.BUDAT, V.INCOME, %1, K.KNAME, K.TAXLINE, A.BLZ, "
                       "T.LABOUR IS NULL, %2, V.REM FROM VOUCHER V "
                       "INNER JOIN KIND K ON K.ID=V.KIND_ID "
                       "INNER JOIN ACCOUNTS A ON A.ID=V.ACCOUNT_ID "
                       "LEFT JOIN VOUCHERTAX T ON T.VOUCHER_ID=V.ID "
                       "WHERE V.BUDAT>=? AND V.BUDAT<? AND K.TAXLINE IS NOT NULL "
                       "AND coalesce(T.NOTAX, 0)=0 ORDER BY V.BUDAT, V.ID")
            .arg(CentsSql(QStringLiteral("V.AMOUNT")), CentsSql(QStringLiteral("T.LABOUR"))),
        {QDate(year, 1, 1).toString(Qt::ISODate), DayEndKey(QDate(year, 12, 31))});
    // The rows come by date and then ID, and 'vouchers' and 'listed' take over that order.
    for (; !st.eof(); st.moveNext()) {
        const QString code = st.value(5).toString();
        TaxLineSum* sum = nullptr;
        for (TaxLineSum& s : sums)
            if (s.line.code == code)
                sum = &s;
        // The code has no line in this year's catalogue, though another year may have it. The
        // voucher enters neither a sum nor 'vouchers'; only the note tells of it.
        if (!sum) {
            unknownKinds.insert(st.value(4).toString() + QLatin1Char('\t') + code);
            continue;
        }
        // On an expense line, an expense of 5000 cents adds 5000 (false == false, sign 1) and an
        // income voucher of 1200 subtracts it (true == false, sign -1). The line ends at 3800 with
        // a count of 2.
        const qint64 cents = st.value(3).toLongLong();
        // a refund (an income kind on an expense line) or the other way round
        const int sign = (st.value(2).toInt() != 0) == sum->line.income ? 1 : -1;
        ++sum->count;
        sum->cents += sign * cents;
        summary.vouchers << st.value(0).toLongLong();
        if (!sum->line.labour())
            continue;
        // Being listed doesn't take a voucher out of the line: count and cents already include it,
        // and only its labour share is left out. The listed amount is the one booked, without the
        // sign.
        const auto list = [&](TaxAttention reason) {
            summary.listed.append({reason, st.value(0).toLongLong(), st.value(1).toDate(), cents,
                                   st.value(4).toString(), VariantToString(st.value(9)), code});
        };
        // Cash is tested first, so a cash voucher without a share is listed once, as paid in cash.
        // Column 7 tells whether LABOUR is NULL, which also holds for a voucher without a
        // VOUCHERTAX row. A stored share of 0 isn't missing: it adds nothing and isn't listed.
        if (IsCashAccount(st.value(6).toString()))
            list(TaxAttention::PaidCash);
        else if (st.value(7).toInt() != 0)
            list(TaxAttention::LabourMissing);
        else
            sum->labourCents += sign * st.value(8).toLongLong();
    }
    // The credit has to wait until all vouchers are read, because rounding and cap apply to the
    // year's labour costs of the line, not to single vouchers.
    for (TaxLineSum& s : sums)
        if (s.count > 0) {
            if (s.line.labour())
                computeCredit(s);
            summary.lines << s;
        }
    for (const QString& section : catalogue.sections()) {
        const TaxFlat* flat = catalogue.flat(section);
        // A section without vouchers also sums to 0 and would fall below its flat amount; this
        // test keeps it from getting a note.
        const bool used =
            std::any_of(summary.lines.cbegin(), summary.lines.cend(),
                        [&](const TaxLineSum& l) { return l.line.section == section; });
        const qint64 cents = summary.sectionCents(section);
        // A flat amount of 100000 cents gives a note against a sum of 80000 but none against
        // 100000. The sum itself isn't replaced by the flat amount.
        if (flat && used && flat->cents > cents)
            summary.notes << QStringLiteral("Die Summe der %1 (%2 €) liegt unter dem %3 von %4 € "
                                            "(%5).")
                                 .arg(section, money(cents), flat->name, money(flat->cents),
                                      flat->remark);
    }
    // A set has no fixed order; sorting keeps the notes in the same order from run to run.
    QStringList unknown(unknownKinds.cbegin(), unknownKinds.cend());
    unknown.sort();
    // Field 0 is the kind's name and the rest is the code, as joined in the voucher loop.
    for (const QString& k : unknown)
        summary.notes << QStringLiteral("Die Belegart \"%1\" steht auf der Steuerzeile \"%2\", "
                                        "die es im Steuerjahr %3 nicht gibt: ihre Belege sind "
                                        "nicht gezählt.")
                             .arg(k.section(QLatin1Char('\t'), 0, 0),
                                  k.section(QLatin1Char('\t'), 1), QString::number(year));
    return summary;
}

QString TaxSummaryHtml(const TaxSummary& summary, const QString& currency) {
    // Texts from the data must pass through this before they enter the page, because remarks and
    // names may contain '<' or '&'.
    const auto e = [](const QString& s) { return s.toHtmlEscaped(); };
    const QString cur = e(currency);
    QString html;
    if (summary.lines.isEmpty())
        html += QStringLiteral("<p>Im Steuerjahr %1 steht kein Beleg auf einer Steuerzeile. "
                               "Die Belegarten erhalten ihre Zeile unter Stammdaten → "
                               "Belegarten (\"Steuer\").</p>\n")
                    .arg(summary.year);
    else {
        html += QStringLiteral("<table border=0 cellpadding=4 cellspacing=0>\n<thead><tr>"
                               "<th align='left'>Zeile</th><th align='left'>Bezeichnung</th>"
                               "<th align='right'>Anzahl</th><th align='right'>Betrag (%1)</th>"
                               "<th align='right'>Arbeitskosten (%1)</th>"
                               "<th align='right'>Steuerermäßigung (%1)</th></tr></thead>\n")
                    .arg(cur);
        // A heading row is written whenever the section changes, with the sum of the whole
        // section. This relies on the lines of a section standing together; a section that came
        // back later would get a second heading with the same sum.
        QString section;
        for (const TaxLineSum& l : summary.lines) {
            if (l.line.section != section) {
                section = l.line.section;
                html += QStringLiteral("<tr bgcolor='#ece9d8'><td colspan=3><b>%1</b></td>"
                                       "<td align='right'><nobr><b>%2</b></nobr></td>"
                                       "<td></td><td></td></tr>\n")
                            .arg(e(section), money(summary.sectionCents(section)));
            }
            // Both stay empty on lines outside § 35a, which leaves blank cells instead of zeros.
            QString labour, credit;
            if (l.line.labour()) {
                labour = money(l.labourCents);
                credit = money(l.creditCents);
                // The credit is inserted unescaped below, so that this break stays markup.
                if (l.capped)
                    credit += QStringLiteral("<br>(Höchstbetrag)");
            }
            html += QStringLiteral("<tr><td><nobr>%1</nobr></td><td>%2</td>"
                                   "<td align='right'>%3</td><td align='right'><nobr>%4</nobr></td>"
                                   "<td align='right'><nobr>%5</nobr></td>"
                                   "<td align='right'><nobr>%6</nobr></td></tr>\n")
                        .arg(e(l.line.code), e(l.line.name), QString::number(l.count),
                             money(l.cents), labour, credit);
        }
        html += QStringLiteral("</table>\n");
    }
    if (!summary.listed.isEmpty()) {
        html += QStringLiteral("<p><b>Zu prüfen</b></p>\n"
                               "<table border=0 cellpadding=4 cellspacing=0>\n<thead><tr>"
                               "<th align='left'>Hinweis</th><th align='left'>Datum</th>"
                               "<th align='left'>Belegart</th><th align='right'>Betrag (%1)</th>"
                               "<th align='left'>Bemerkung</th><th align='right'>Beleg</th>"
                               "</tr></thead>\n")
                    .arg(cur);
        int row = 0;
        // The texts go into a single arg call. With chained calls, a remark containing "%7" would
        // be taken for a placeholder.
        for (const TaxListedVoucher& v : summary.listed)
            html += QStringLiteral("%1<td><nobr>%2</nobr></td><td><nobr>%3</nobr></td><td>%4</td>"
                                   "<td align='right'><nobr>%5</nobr></td><td>%6</td>"
                                   "<td align='right'>%7</td></tr>\n")
                        .arg(row++ % 2 == 0 ? QStringLiteral("<tr bgcolor='#ece9d8'>")
                                            : QStringLiteral("<tr>"),
                             e(TaxAttentionText(v.reason)),
                             v.date.toString(QStringLiteral("dd.MM.yyyy")), e(v.kind),
                             money(v.cents), e(v.remark), QString::number(v.id));
        html += QStringLiteral("</table>\n");
    }
    // Notes and the closing sentence also follow when no line has vouchers, so the reader still
    // learns of kinds that weren't counted.
    for (const QString& note : summary.notes)
        html += QStringLiteral("<p>%1</p>\n").arg(e(note));
    html += QStringLiteral("<p><i>Eine Zusammenstellung der gebuchten Belege, keine "
                           "Steuerberechnung: maßgeblich sind die Belege selbst.</i></p>\n");
    return html;
}

QList<QStringList> TaxSummaryRecords(const TaxSummary& summary) {
    QList<QStringList> records;
    for (const TaxLineSum& l : summary.lines) {
        // A record has three fields, or five on a line of § 35a; those of the listed vouchers
        // below have four. The cap and the notes don't appear in the records.
        QStringList r{l.line.code, QString::number(l.count), plainMoney(l.cents)};
        if (l.line.labour())
            r << plainMoney(l.labourCents) << plainMoney(l.creditCents);
        records << r;
    }
    for (const TaxListedVoucher& v : summary.listed)
        records << QStringList{v.reason == TaxAttention::LabourMissing ? QStringLiteral("fehlt")
                                                                       : QStringLiteral("bar"),
                               QString::number(v.id), v.date.toString(Qt::ISODate),
                               plainMoney(v.cents)};
    return records;
}

QList<QVariantList> TaxSummarySheet(const TaxSummary& summary) {
    QList<QVariantList> rows;
    rows << QVariantList{QStringLiteral("Abschnitt"),        QStringLiteral("Zeile"),
                         QStringLiteral("Bezeichnung"),      QStringLiteral("Anzahl"),
                         QStringLiteral("Betrag"),           QStringLiteral("Arbeitskosten"),
                         QStringLiteral("Steuerermäßigung"), QStringLiteral("Höchstbetrag")};
    for (const TaxLineSum& l : summary.lines) {
        // Other lines end after five cells. The last three columns belong to § 35a, so the cells
        // still match the header.
        QVariantList r{l.line.section, l.line.code, l.line.name, l.count, CentsToAmount(l.cents)};
        if (l.line.labour())
            r << CentsToAmount(l.labourCents) << CentsToAmount(l.creditCents)
              << (l.capped ? QStringLiteral("erreicht") : QString());
        rows << r;
    }
    if (!summary.listed.isEmpty()) {
        // WriteTaxSummaryXlsx finds the heading after this empty row by its first cell, "Zu
        // prüfen", to set it bold. The text has to stay the same in both places.
        rows << QVariantList{};
        rows << QVariantList{QStringLiteral("Zu prüfen"), QStringLiteral("Beleg"),
                             QStringLiteral("Datum"),     QStringLiteral("Belegart"),
                             QStringLiteral("Betrag"),    QStringLiteral("Bemerkung")};
        for (const TaxListedVoucher& v : summary.listed)
            rows << QVariantList{TaxAttentionText(v.reason), v.id,    v.date.startOfDay(), v.kind,
                                 CentsToAmount(v.cents),     v.remark};
    }
    if (!summary.notes.isEmpty()) {
        rows << QVariantList{};
        // A note is a row of one cell, which WriteTaxSummaryXlsx doesn't take for a heading.
        for (const QString& note : summary.notes)
            rows << QVariantList{note};
    }
    return rows;
}

} // namespace wbq
