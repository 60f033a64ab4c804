/*
 * Turns stored values into text and converts amounts between doubles, cents and written notation.
 * VariantToString picks a formatter by the runtime type of the value; the numeric formatters let
 * numericFormat vet the caller's format first and fall back to a default when it is refused. The
 * currency functions take separators and symbol from moneyLocale, while GermanCentsText is fixed
 * to de_DE.
 */
#include "Conversions.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <ctime>

namespace wbq {

// In a text comparison '~' sorts after the space, the digits and the letters, so whatever time
// follows the date in a stored value stays below this key.
QString DayEndKey(const QDate& day) {
    return day.toString(Qt::ISODate) + QLatin1Char('~');
}

namespace {

// Checks a printf format for exactly one numeric conversion and rewrites its
// length modifier so that it matches the argument we pass (qlonglong or double).
std::optional<QByteArray> numericFormat(const QString& format, bool integer) {
    static const QRegularExpression conv(
        QStringLiteral("%([-+ #0]*[0-9]*(?:\\.[0-9]+)?)(?:hh|h|ll|l|L|q)?([diouxXfFeEgG])"));
    QString f = format;
    // Literal percent signs are hidden behind a control character, so that the check below for a
    // leftover '%' sees only conversions; they are put back before returning.
    f.replace(QLatin1String("%%"), QLatin1String("\x01"));
    const auto match = conv.match(f);
    if (!match.hasMatch())
        return std::nullopt;
    // no second conversion and no other '%' left
    QString rest = f;
    rest.remove(match.capturedStart(), match.capturedLength());
    if (rest.contains(QLatin1Char('%')))
        return std::nullopt;
    const QChar type = match.captured(2).at(0);
    const bool intConv = QStringLiteral("diouxX").contains(type);
    // The length modifier of the caller is dropped here: for an integer "%05d" becomes "%05lld",
    // for a double "%.2lf" becomes "%.2f".
    QString replacement = QLatin1Char('%') + match.captured(1);
    if (integer && intConv)
        replacement += QLatin1String("ll") + type;
    else if (!integer && !intConv)
        replacement += type;
    else if (integer)
        replacement += QLatin1String(".0f"); // integer printed by a float format
    else
        return std::nullopt;
    f.replace(match.capturedStart(), match.capturedLength(), replacement);
    f.replace(QLatin1String("\x01"), QLatin1String("%%"));
    return f.toUtf8();
}

QString formatInteger(qlonglong v, const QString& format) {
    if (format.isEmpty())
        return QString::number(v);
    const auto f = numericFormat(format, true);
    if (!f)
        return QString::number(v);
    if (f->contains(".0f"))
        return QString::asprintf(f->constData(), double(v));
    return QString::asprintf(f->constData(), v);
}

QString formatDouble(double v, const QString& format) {
    if (format.isEmpty()) // the default, without reading a format (exports call this per value)
        return QString::asprintf("%6.6f", v);
    const auto f = numericFormat(format, false);
    if (!f)
        return QString::asprintf("%6.6f", v);
    return QString::asprintf(f->constData(), v);
}

// "dd.MM.yyyy hh:mm:ss" written digit by digit: the default of every export value.
QString defaultDateTime(const QDateTime& dt) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    // two() writes exactly two digits, so each half of the year must lie within 0 to 99.
    if (d.year() < 0 || d.year() > 9999)
        return {};
    // 10 characters for the date, one space and 8 for the time. The writes through 'out' are not
    // bounds-checked, so a changed layout needs a changed length.
    QString text(19, QLatin1Char(' '));
    QChar* out = text.data();
    const auto two = [&out](int n) {
        *out++ = QLatin1Char(char('0' + n / 10));
        *out++ = QLatin1Char(char('0' + n % 10));
    };
    two(d.day());
    *out++ = QLatin1Char('.');
    two(d.month());
    *out++ = QLatin1Char('.');
    two(d.year() / 100);
    two(d.year() % 100);
    *out++ = QLatin1Char(' ');
    two(t.hour());
    *out++ = QLatin1Char(':');
    two(t.minute());
    *out++ = QLatin1Char(':');
    two(t.second());
    return text;
}

QString formatDateTime(const QDateTime& dt, const QString& format) {
    if (format.isEmpty())
        return defaultDateTime(dt);
    const QString fmt = format.isEmpty() ? QStringLiteral("%d.%m.%Y %H:%M:%S") : format;
    std::tm tm{};
    tm.tm_year = dt.date().year() - 1900;
    tm.tm_mon = dt.date().month() - 1;
    tm.tm_mday = dt.date().day();
    tm.tm_hour = dt.time().hour();
    tm.tm_min = dt.time().minute();
    tm.tm_sec = dt.time().second();
    // Qt counts Sunday as 7, std::tm as 0.
    tm.tm_wday = dt.date().dayOfWeek() % 7;
    tm.tm_yday = dt.date().dayOfYear() - 1;
    tm.tm_isdst = -1;
    char buffer[256];
    // strftime returns 0 when the result does not fit into the buffer, whose content is then
    // unspecified; taking only n bytes makes that an empty text.
    const size_t n = std::strftime(buffer, sizeof buffer, fmt.toUtf8().constData(), &tm);
    return QString::fromUtf8(buffer, qsizetype(n));
}

} // namespace

QString VariantToString(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UChar:
        return formatInteger(value.toLongLong(), format);
    case QMetaType::Float:
    case QMetaType::Double:
        return formatDouble(value.toDouble(), format);
    case QMetaType::QDateTime:
        return formatDateTime(value.toDateTime(), format);
    case QMetaType::QDate:
        // A plain date counts as midnight, so the default format ends in " 00:00:00".
        return formatDateTime(QDateTime(value.toDate(), QTime(0, 0)), format);
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return QString::fromLatin1(value.typeName());
    }
}

QLocale moneyLocale() {
    const QLocale system = QLocale::system();
    // Only the language is compared: a German-speaking system in Austria or Switzerland keeps its
    // own separators and currency symbol.
    if (system.language() == QLocale::German)
        return system;
    return QLocale(QLocale::German, QLocale::Germany);
}

QString FormatCurrency(double amount) {
    QString text = moneyLocale().toCurrencyString(amount);
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    text.replace(QChar(0x202F), QLatin1Char(' '));
    return text;
}

QString GermanCentsText(qint64 cents) {
    static const QLocale german(QLocale::German, QLocale::Germany);
    // Splitting the magnitude keeps the sign for amounts below one euro: -50 / 100 alone would be
    // 0. So -50 becomes "−0,50", and -125007 becomes "−1.250,07" with the cents padded to two
    // digits.
    const qint64 whole = (cents < 0 ? -cents : cents);
    const QString text = german.toString(whole / 100) + QLatin1Char(',') +
                         QStringLiteral("%1").arg(whole % 100, 2, 10, QLatin1Char('0'));
    return cents < 0 ? QChar(0x2212) + text : text;
}

std::optional<double> ParseCurrency(const QString& input) {
    const QLocale locale = moneyLocale();
    QString text = input;
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.remove(locale.currencySymbol(QLocale::CurrencySymbol));
    text.remove(locale.currencySymbol(QLocale::CurrencyIsoCode));
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    double v = locale.toDouble(text, &ok);
    // The locale refuses misplaced group separators; the second try reads the text without them,
    // so in de_DE "12.34,5" is taken as "1234,5".
    if (!ok) {
        QString plain = text;
        plain.remove(locale.groupSeparator());
        v = locale.toDouble(plain, &ok);
    }
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    // Four decimals are kept, so "1,23456" gives 1.2346; rounding to whole cents is left to the
    // caller.
    return std::round(v * 10000.0) / 10000.0;
}

double RoundCents(double amount) {
    // A small nudge away from zero, so that amounts typed as x,xx5 (which
    // binary doubles hold slightly below) round up as a person would expect.
    const double nudge = amount >= 0 ? 1e-7 : -1e-7;
    // 1.005 * 100 is held as 100.49999999999999; the nudge lifts it past 100.5, so the result is
    // 1.01 instead of 1.00. Negative amounts mirror this, -1.005 giving -1.01.
    return std::round(amount * 100.0 + nudge) / 100.0;
}

} // namespace wbq
