#include "ImportDetection.h"

#include "CsvReader.h"
#include "data/Amount.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace wbq {

namespace {

QChar detectSeparator(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() > 25)
        lines = lines.mid(lines.size() / 2); // the table, not the notes above it
    QChar best = QLatin1Char(';');
    int bestScore = 0;
    for (const QChar sep :
         {QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char(','), QLatin1Char('|')}) {
        QMap<qsizetype, int> counts;
        for (const QString& line : lines)
            if (const qsizetype n = line.count(sep); n > 0)
                ++counts[n];
        int score = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            score = std::max(score, it.value() * int(std::min<qsizetype>(it.key(), 4)));
        if (score > bestScore) {
            bestScore = score;
            best = sep;
        }
    }
    return best;
}

} // namespace

ImportSettings DetectImportSettings(const QByteArray& bytes) {
    const QString text = DecodeStatementText(bytes);
    ImportSettings s;
    s.separator = detectSeparator(text);
    s.quote = text.contains(QLatin1Char('"')) ? QLatin1Char('"') : QChar();
    const QList<CsvRecord> records = ReadCsvRecords(text, s.separator, s.quote, 0);

    // the first booking: a date and an amount in one record
    const auto isBooking = [](const CsvRecord& r) {
        bool date = false;
        bool amount = false;
        for (const QString& f : r.fields) {
            if (!date && ReadImportDate(f))
                date = true;
            else if (ReadAmountCents(f) &&
                     f.contains(QRegularExpression(QStringLiteral("[,.]\\d"))))
                amount = true;
        }
        return date && amount;
    };
    // ... followed by another record with a date and as many fields, so that
    // a line of the notes above the table ("01.01.2024;...;12.345,67") is not
    // taken for the first booking
    const auto hasDate = [](const CsvRecord& r) {
        return std::any_of(r.fields.cbegin(), r.fields.cend(),
                           [](const QString& f) { return ReadImportDate(f).has_value(); });
    };
    qsizetype first = -1;
    for (qsizetype i = 0; i < records.size() && first < 0; ++i)
        if (isBooking(records[i]) &&
            (i + 1 >= records.size() ||
             (hasDate(records[i + 1]) && records[i + 1].fields.size() == records[i].fields.size())))
            first = i;
    if (first < 0)
        return s;
    s.skipLines = records[first].line - 1;
    // the bookings shaped like the first (a broken record would shift the columns)
    QList<CsvRecord> data;
    for (qsizetype i = first; i < records.size() && data.size() < 40; ++i)
        if (records[i].fields.size() == records[first].fields.size())
            data << records[i];

    const auto share = [&data](int column, const auto& test) {
        int yes = 0;
        for (const CsvRecord& r : data)
            if (column <= r.fields.size() && test(r.fields[column - 1]))
                ++yes;
        return data.isEmpty() ? 0.0 : double(yes) / double(data.size());
    };
    const auto filled = [&share](int column) {
        return share(column, [](const QString& f) { return !f.isEmpty(); }) > 0;
    };
    const auto distinct = [&data](int column) {
        QSet<QString> values;
        for (const CsvRecord& r : data)
            if (column <= r.fields.size())
                values.insert(r.fields[column - 1]);
        return values.size();
    };
    // the same text in (nearly) every row: the own IBAN, the currency, the
    // account's name; never a remark
    const auto mostlyOneValue = [&data](int column, int fewestRows = 2) {
        if (data.size() < std::max(2, fewestRows))
            return false;
        QHash<QString, int> counts;
        int most = 0;
        for (const CsvRecord& r : data)
            most = std::max(most,
                            ++counts[column <= r.fields.size() ? r.fields[column - 1] : QString()]);
        return most == data.size() || (data.size() >= 3 && most * 5 >= data.size() * 4);
    };
    // titles first
    if (first > 0) {
        const QStringList titles = records[first - 1].fields;
        QList<int> taken;
        // the first column whose title matches; for texts the one with the
        // most different values (the partner, not the own name beside it)
        const auto take = [&](const char* pattern, bool text = false) {
            const QRegularExpression re(QString::fromUtf8(pattern),
                                        QRegularExpression::CaseInsensitiveOption);
            int best = 0;
            for (int c = 1; c <= titles.size(); ++c)
                if (!taken.contains(c) && re.match(titles[c - 1]).hasMatch() &&
                    // a title that says what it holds is believed for a few rows
                    (!text || (filled(c) && !mostlyOneValue(c, 3))) &&
                    (best == 0 || (text && distinct(c) > distinct(best))))
                    best = c;
            if (best > 0)
                taken << best;
            return best;
        };
        s.dateColumn = take("^(buchungstag|buchungsdatum|buchung)$");
        if (!s.dateColumn)
            s.dateColumn = take("(buchung|datum|date)");
        // "Betrag (€)", "Umsatz", but not "Umsatzart" or "Umsatztyp"
        s.amountColumn = take("^(betrag|umsatz|amount)(?![[:alpha:]])");
        if (!s.amountColumn)
            s.amountColumn = take("(betrag|umsatz)(?![[:alpha:]])(?!.*saldo)");
        if (!s.amountColumn) {
            // debit and credit in two columns
            const int debit = take("^(soll|d[eé]bit|belastung|ausgang)(?![[:alpha:]])");
            const int credit = take("^(haben|cr[eé]dit|gutschrift|eingang)(?![[:alpha:]])");
            if (debit && credit) {
                s.amountColumn = debit;
                s.creditColumn = credit;
            }
        }
        // the payee; an "abweichender Empfänger" is mostly the same, or empty
        s.remark1 = take("^(?!.*abweich).*(auftraggeber|empf|beg(ü|ue)nstigt|zahlungspflichtig|"
                         "payee|partner|name)",
                         true);
        s.remark2 = take("(verwendungszweck|vwz|purpose|zweck)", true);
        if (!s.remark2)
            s.remark2 = take("(buchungstext|text|beschreibung|description)", true);
        // no payee of its own: the text first (it names the payee then)
        if (!s.remark1 && s.remark2) {
            s.remark1 = s.remark2;
            s.remark2 = 0;
        }
    }
    // then what the columns hold
    const int columns = int(data.first().fields.size());
    for (int c = 1; c <= columns && !s.dateColumn; ++c)
        if (share(c, [](const QString& f) { return ReadImportDate(f).has_value(); }) >= 0.8)
            s.dateColumn = c;
    for (int c = 1; c <= columns && !s.amountColumn; ++c)
        if (c != s.dateColumn &&
            share(c, [](const QString& f) {
                return ReadAmountCents(f).has_value() &&
                       f.contains(QRegularExpression(QStringLiteral("[,.]\\d")));
            }) >= 0.8)
            s.amountColumn = c;
    // unsigned amounts with the sign in a column of its own ("S" / "H")
    for (int c = 1; c <= columns && s.amountColumn && !s.creditColumn; ++c)
        if (share(c, [](const QString& f) {
                return f.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 ||
                       f.compare(QLatin1String("H"), Qt::CaseInsensitive) == 0;
            }) >= 0.8) {
            s.signColumn = c;
            break;
        }
    if (!s.remark1 || !s.remark2) {
        // the longest texts
        QList<QPair<double, int>> lengths;
        for (int c = 1; c <= columns; ++c) {
            if (c == s.dateColumn || c == s.amountColumn || c == s.remark1 || c == s.remark2 ||
                c == s.signColumn || c == s.creditColumn)
                continue;
            const bool values =
                share(c, [](const QString& f) {
                    return !f.isEmpty() && (ReadAmountCents(f) || ReadImportDate(f));
                }) > 0.5;
            if (values || mostlyOneValue(c))
                continue; // dates or amounts, or the same in every row (currency, own IBAN)
            double total = 0;
            for (const CsvRecord& r : data)
                if (c <= r.fields.size() && !ReadAmountCents(r.fields[c - 1]) &&
                    !ReadImportDate(r.fields[c - 1]))
                    total += double(r.fields[c - 1].size());
            if (total > 0)
                lengths.append({total, c});
        }
        std::sort(lengths.begin(), lengths.end(), std::greater<>());
        for (const auto& [length, c] : lengths) {
            if (!s.remark1)
                s.remark1 = c;
            else if (!s.remark2)
                s.remark2 = c;
        }
    }
    return s;
}

} // namespace wbq
