#include "ImportDetection.h"

#include "CsvReader.h"
#include "data/Amount.h"

#include <QMap>
#include <QRegularExpression>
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

int titleColumn(const QStringList& titles, const QRegularExpression& re, const QList<int>& taken) {
    for (int c = 0; c < titles.size(); ++c)
        if (!taken.contains(c + 1) && re.match(titles[c]).hasMatch())
            return c + 1;
    return 0;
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
    qsizetype first = -1;
    for (qsizetype i = 0; i < records.size() && first < 0; ++i)
        if (isBooking(records[i]) &&
            (i + 1 >= records.size() || isBooking(records[i + 1]) || i + 1 == records.size() - 1))
            first = i;
    if (first < 0)
        return s;
    s.skipLines = records[first].line - 1;
    const QList<CsvRecord> data = records.mid(first, 40);

    // titles first
    if (first > 0) {
        const QStringList titles = records[first - 1].fields;
        QList<int> taken;
        const auto take = [&](const char* pattern) {
            const int c = titleColumn(titles,
                                      QRegularExpression(QString::fromUtf8(pattern),
                                                         QRegularExpression::CaseInsensitiveOption),
                                      taken);
            if (c > 0)
                taken << c;
            return c;
        };
        s.dateColumn = take("^(buchungstag|buchungsdatum|buchung)$");
        if (!s.dateColumn)
            s.dateColumn = take("(buchung|datum|date)");
        s.amountColumn = take("^(betrag|umsatz|amount)");
        if (!s.amountColumn)
            s.amountColumn = take("(betrag|umsatz)(?!.*saldo)");
        s.remark1 =
            take("(auftraggeber|empf|beg(ü|ue)nstigt|zahlungspflichtig|payee|partner|name)");
        s.remark2 = take("(verwendungszweck|vwz|purpose|zweck)");
        if (!s.remark2)
            s.remark2 = take("(buchungstext|text|beschreibung)");
    }
    // then what the columns hold
    const auto share = [&data](int column, const auto& test) {
        int yes = 0;
        for (const CsvRecord& r : data)
            if (column <= r.fields.size() && test(r.fields[column - 1]))
                ++yes;
        return data.isEmpty() ? 0.0 : double(yes) / double(data.size());
    };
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
    if (!s.remark1 || !s.remark2) {
        // the longest texts
        QList<QPair<double, int>> lengths;
        for (int c = 1; c <= columns; ++c) {
            if (c == s.dateColumn || c == s.amountColumn || c == s.remark1 || c == s.remark2)
                continue;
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
