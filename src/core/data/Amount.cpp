#include "Amount.h"

#include <QRegularExpression>
#include <cmath>

namespace wbq {

QString InvalidAmountMessage() {
    return QStringLiteral("Betrag ungültig !!!");
}

std::optional<qint64> ReadAmountCents(const QString& input) {
    QString text = input;
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x2019), QLatin1Char('\'')); // the typographic apostrophe
    text = text.trimmed();
    // the currency may stand first ("EUR -3,10"), after the sign ("-€ 5") or last
    static const QRegularExpression leading(QStringLiteral("^(€|EUR)\\s*"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto lead = leading.match(text);
    if (lead.hasMatch())
        text.remove(0, lead.capturedLength());
    static const QRegularExpression shape(
        QStringLiteral(
            "^([+-]?)\\s*(?:(€|EUR)\\s*)?"
            // integer part: plain, or grouped by points or (Swiss) apostrophes
            "([0-9]+|[0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]{1,3}(?:'[0-9]{3})+)?"
            "(?:,([0-9]{0,2})|\\.([0-9]{2}))?"     // decimal comma, or a point with two digits
            "(?:\\s*(€|EUR))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = shape.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int currencies = (lead.hasMatch() ? 1 : 0) + (m.capturedLength(2) > 0 ? 1 : 0) +
                           (m.capturedLength(6) > 0 ? 1 : 0);
    if (currencies > 1)
        return std::nullopt;
    QString whole = m.captured(3);
    const bool comma = m.capturedStart(4) >= 0;
    const bool point = m.capturedLength(5) > 0;
    if (point && whole.contains(QLatin1Char('.')))
        return std::nullopt; // "1.234.56"
    QString fraction = comma ? m.captured(4) : m.captured(5);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt; // no digit at all
    whole.remove(QLatin1Char('.'));
    whole.remove(QLatin1Char('\''));
    whole.remove(QRegularExpression(QStringLiteral("^0+(?=\\d)")));
    if (whole.size() > 12)
        return std::nullopt;
    while (fraction.size() < 2)
        fraction += QLatin1Char('0');
    const qint64 cents = (whole.isEmpty() ? 0 : whole.toLongLong()) * 100 + fraction.toLongLong();
    if (cents >= AmountLimitCents)
        return std::nullopt;
    return m.captured(1) == QLatin1String("-") ? -cents : cents;
}

std::optional<double> ParseAmountText(const QString& text) {
    const auto cents = ReadAmountCents(text);
    if (!cents)
        return std::nullopt;
    return CentsToAmount(*cents);
}

qint64 AmountToCents(double amount) {
    if (!std::isfinite(amount) || std::fabs(amount) >= double(AmountLimitCents) / 100.0)
        return 0;
    // A small nudge away from zero, so that x,xx5 held slightly below by a
    // binary double rounds up as a person would expect.
    const double nudge = amount >= 0 ? 1e-7 : -1e-7;
    return qint64(std::llround(amount * 100.0 + nudge));
}

QString CentsSql(const QString& column) {
    return QStringLiteral("iif(abs(%1)<1e8, CAST(round(%1*100) AS INTEGER), 0)").arg(column);
}

} // namespace wbq
