// MT940 statements and MT942 interim reports, in the German flavour the
// banks delivered for online banking: fields ":NN:" at the start of a line,
// continued on the following lines, messages ended by "-".

#include "BankStatement.h"
#include "CsvReader.h"
#include "data/Amount.h"

#include <QRegularExpression>

namespace wbq {

namespace {

struct Field {
    QString tag;  // "61", "60F", ...
    QString text; // its lines joined by "\n"
    int line = 0;
};

// The messages of the file, each a list of fields.
QList<QList<Field>> messages(const QString& text) {
    QList<QList<Field>> out;
    QList<Field> current;
    static const QRegularExpression fieldStart(QStringLiteral("^:([0-9]{2}[A-Z]?):"));
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    const auto close = [&] {
        if (!current.isEmpty())
            out << current;
        current.clear();
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.trimmed() == QLatin1String("-") || line.trimmed() == QLatin1String("-}")) {
            close();
            continue;
        }
        const QRegularExpressionMatch m = fieldStart.match(line);
        if (m.hasMatch()) {
            // a new ":20:" begins a new message, also without "-" before it
            if (m.captured(1) == QLatin1String("20"))
                close();
            current << Field{m.captured(1), line.mid(m.capturedLength()), i + 1};
        } else if (!current.isEmpty() && !line.isEmpty()) {
            current.last().text += QLatin1Char('\n') + line;
        }
    }
    close();
    return out;
}

QDate date6(const QString& yymmdd, const QDate& today) {
    return QDate(FullYear(yymmdd.left(2).toInt(), today), yymmdd.mid(2, 2).toInt(),
                 yymmdd.mid(4, 2).toInt());
}

// "C200219EUR931052,29": mark, date, currency, amount.
std::optional<StatementBalance> balance(const QString& text, QString* currency,
                                        const QDate& today) {
    static const QRegularExpression re(
        QStringLiteral("^([CD])([0-9]{6})([A-Z]{3})([0-9]+,[0-9]*)"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const auto cents = StatementAmountCents(m.captured(4), QLatin1Char(','));
    if (!cents)
        return std::nullopt;
    if (currency && currency->isEmpty())
        *currency = m.captured(3);
    return StatementBalance{m.captured(1) == QLatin1String("D") ? -*cents : *cents,
                            date6(m.captured(2), today)};
}

// ":25:" as "bank code/account" (a currency may follow) or an IBAN.
void account(const QString& text, BankStatement& s) {
    QString t = text.simplified().remove(QLatin1Char(' '));
    static const QRegularExpression currencyAtEnd(QStringLiteral("(?<=[0-9])[A-Z]{3}$"));
    t.remove(currencyAtEnd);
    const qsizetype slash = t.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        s.bankCode = t.left(slash);
        s.accountNumber = t.mid(slash + 1);
    } else if (t.size() > 2 && t[0].isLetter() && t[1].isLetter()) {
        s.iban = t.toUpper();
    } else {
        s.accountNumber = t;
    }
}

// The ":86:" text: the business transaction code and its "?NN" subfields,
// the lines joined where they were cut.
struct Details {
    QString bookingText, purpose, payee;
    QString account, bankCode; // the counterparty's ("?31", "?30")
};

Details details(const QString& text) {
    Details d;
    static const QRegularExpression structured(QStringLiteral("^[0-9]{3}\\?"));
    if (!structured.match(text).hasMatch()) {
        d.purpose = text.simplified();
        return d;
    }
    const QString joined = QString(text).remove(QLatin1Char('\n'));
    static const QRegularExpression sub(QStringLiteral("\\?([0-9]{2})"));
    QRegularExpressionMatchIterator it = sub.globalMatch(joined);
    QList<QPair<int, qsizetype>> marks; // subfield, where its text starts
    QList<qsizetype> starts;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        marks << QPair<int, qsizetype>(m.captured(1).toInt(), m.capturedEnd());
        starts << m.capturedStart();
    }
    // a fragment that filled its field (27 characters) was cut inside a
    // word and goes on directly; after a shorter one a blank separates them
    constexpr qsizetype FieldLength = 27;
    const auto append = [](QString& to, const QString& value, qsizetype& last) {
        if (!to.isEmpty() && last < FieldLength)
            to += QLatin1Char(' ');
        to += value;
        last = value.size();
    };
    qsizetype lastPurpose = FieldLength, lastPayee = FieldLength;
    for (qsizetype i = 0; i < marks.size(); ++i) {
        const qsizetype end = i + 1 < marks.size() ? starts[i + 1] : joined.size();
        const QString value = joined.mid(marks[i].second, end - marks[i].second);
        const int n = marks[i].first;
        if (n == 0)
            d.bookingText += value;
        else if ((n >= 20 && n <= 29) || (n >= 60 && n <= 63))
            append(d.purpose, value, lastPurpose);
        else if (n == 32 || n == 33)
            append(d.payee, value, lastPayee);
        else if (n == 30)
            d.bankCode += value;
        else if (n == 31)
            d.account += value;
    }
    d.bookingText = d.bookingText.simplified();
    d.purpose = d.purpose.simplified();
    d.payee = d.payee.simplified();
    d.account = d.account.remove(QLatin1Char(' ')).toUpper();
    d.bankCode = d.bankCode.remove(QLatin1Char(' ')).toUpper();
    return d;
}

// A date of the statement that may not exist (30 February): the last day of
// its month, with a note. Only the days 29 to 31 are corrected; any other
// day that does not exist (00, 32) is no date.
QDate existingDate(int year, int month, int day, QString* note) {
    const QDate d(year, month, day);
    if (d.isValid())
        return d;
    if (month < 1 || month > 12 || day < 29 || day > 31)
        return {};
    const QDate last = QDate(year, month, 1).addMonths(1).addDays(-1);
    *note = QStringLiteral("Datum %1.%2.%3 gibt es nicht: %4 angenommen")
                .arg(day, 2, 10, QLatin1Char('0'))
                .arg(month, 2, 10, QLatin1Char('0'))
                .arg(year)
                .arg(last.toString(QStringLiteral("dd.MM.yyyy")));
    return last;
}

StatementEntry entry(const Field& f, const QString& currency, const QString& programCurrency,
                     const QDate& today) {
    StatementEntry e;
    e.position = f.line;
    // value date, entry date, mark (RC is a debit, RD a credit), funds code,
    // amount, transaction type, the owner's reference, "//" the bank's one
    static const QRegularExpression re(QStringLiteral(
        "^([0-9]{6})([0-9]{4})?(RC|RD|C|D)([A-Z])?([0-9]+,[0-9]*)([NFS][A-Z0-9]{3})?([^\\n]*)"));
    const QString first = f.text.section(QLatin1Char('\n'), 0, 0).trimmed();
    const QRegularExpressionMatch m = re.match(first);
    if (!m.hasMatch()) {
        e.state = EntryState::Unreadable;
        e.note = QStringLiteral("Umsatzzeile nicht lesbar");
        return e;
    }
    const QString value = m.captured(1);
    const int year = FullYear(value.left(2).toInt(), today);
    const int valueMonth = value.mid(2, 2).toInt();
    if (m.captured(2).isEmpty()) {
        e.date = existingDate(year, valueMonth, value.mid(4, 2).toInt(), &e.note);
    } else {
        // the booking day's year is the value day's, across the turn of the year
        const int month = m.captured(2).left(2).toInt();
        int entryYear = year;
        if (valueMonth == 12 && month == 1)
            ++entryYear;
        else if (valueMonth == 1 && month == 12)
            --entryYear;
        e.date = existingDate(entryYear, month, m.captured(2).mid(2, 2).toInt(), &e.note);
    }
    if (e.date && !e.date->isValid())
        e.date.reset();
    const QString mark = m.captured(3);
    auto cents = StatementAmountCents(m.captured(5), QLatin1Char(','));
    const bool overLimit = cents && *cents >= AmountLimitCents;
    if (overLimit)
        cents.reset();
    if (cents) {
        const bool debit = mark == QLatin1String("D") || mark == QLatin1String("RC");
        e.cents = debit ? -*cents : *cents;
    }
    // only the bank's reference after "//" tells entries apart; the owner's
    // reference before it repeats with every run of a standing order
    const QString refs = m.captured(7);
    const qsizetype bank = refs.indexOf(QStringLiteral("//"));
    const QString reference = bank >= 0 ? refs.mid(bank + 2).trimmed() : QString();
    if (IsBankReference(reference))
        e.reference = reference;
    if (!e.date) {
        e.state = EntryState::Unreadable;
        e.note = QStringLiteral("ungültiges Datum");
    } else if (!e.cents) {
        e.state = EntryState::Unreadable;
        e.note = overLimit ? QStringLiteral("Betrag %1 über der Grenze des Programms "
                                            "(100.000.000,00)")
                                 .arg(m.captured(5))
                           : QStringLiteral("ungültiger Betrag");
    } else if (!currency.isEmpty() && currency != programCurrency) {
        e.state = EntryState::Unreadable;
        e.note = QStringLiteral("Währung %1").arg(currency);
    }
    return e;
}

} // namespace

StatementFile ReadMt940(const QByteArray& bytes, const QString& currency, const QDate& today) {
    StatementFile file;
    file.format = QStringLiteral("MT940");
    for (const QList<Field>& message : messages(DecodeStatementText(bytes))) {
        BankStatement s;
        // MT942 (interim report, its lines pending): known by its floor
        // limit (":34F:") or its date and time (":13D:")
        bool interim = false;
        // a ":86:" after the balances is the bank's message to the owner
        bool afterBalances = false;
        for (const Field& f : message) {
            if (f.tag == QLatin1String("20"))
                s.id = f.text.simplified();
            else if (f.tag == QLatin1String("25"))
                account(f.text, s);
            else if (f.tag == QLatin1String("60F") || f.tag == QLatin1String("60M")) {
                s.opening = balance(f.text, &s.currency, today);
                if (s.opening) {
                    s.opening->endOfDay = true; // the closing of the statement before
                    s.opening->intermediate = f.tag == QLatin1String("60M");
                }
            } else if (f.tag == QLatin1String("62F") || f.tag == QLatin1String("62M")) {
                s.closing = balance(f.text, &s.currency, today);
                if (s.closing)
                    s.closing->intermediate = f.tag == QLatin1String("62M");
                afterBalances = true;
            } else if (f.tag == QLatin1String("64") || f.tag == QLatin1String("65")) {
                if (f.tag == QLatin1String("64"))
                    s.available = balance(f.text, &s.currency, today);
                afterBalances = true;
            } else if (f.tag == QLatin1String("34F") || f.tag == QLatin1String("13D")) {
                interim = true;
                if (f.tag == QLatin1String("34F") && s.currency.isEmpty())
                    s.currency = f.text.trimmed().left(3);
            } else if (f.tag == QLatin1String("61")) {
                s.entries << entry(f, s.currency, currency, today);
                afterBalances = false;
            } else if (f.tag == QLatin1String("86") && afterBalances) {
                s.note = (s.note + QLatin1Char(' ') + f.text).simplified();
            } else if (f.tag == QLatin1String("86") && !s.entries.isEmpty()) {
                const Details d = details(f.text);
                StatementEntry& e = s.entries.last();
                e.bookingText = d.bookingText;
                e.purpose = d.purpose;
                e.payee = d.payee;
                e.counterAccount = d.account;
                e.counterBankCode = d.bankCode;
            }
        }
        if (interim)
            for (StatementEntry& e : s.entries)
                if (e.state == EntryState::Booked)
                    e.state = EntryState::Pending;
        if (!s.entries.isEmpty() || s.opening || s.closing)
            file.statements << s;
    }
    if (file.statements.isEmpty())
        file.error = QStringLiteral("Die Datei enthält keinen lesbaren MT940-Kontoauszug.");
    return file;
}

} // namespace wbq
