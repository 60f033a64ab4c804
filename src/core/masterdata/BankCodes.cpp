/*
 * Brings typed account numbers and bank codes into one stored form and tests that form. The checks
 * expect normalized text: their patterns accept neither spaces nor lower case. FormatAccountNumber
 * adds spaces for display only.
 */
#include "BankCodes.h"

#include <QRegularExpression>

namespace wbq {

namespace {

bool hasLetter(const QString& text) {
    for (const QChar c : text)
        if (c.isLetter())
            return true;
    return false;
}

QString withoutSpaces(const QString& text) {
    QString s = text;
    s.remove(QLatin1Char(' '));
    // The no-break space often comes along with pasted numbers.
    s.remove(QChar(0x00A0));
    return s;
}

bool allDigits(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

} // namespace

QString NormalizeAccountNumber(const QString& typed) {
    const QString compact = withoutSpaces(typed.trimmed());
    if (hasLetter(compact))
        return compact.toUpper();
    if (allDigits(compact))
        return compact;
    // Neither letters nor pure digits, such as "12-34 5": inner spaces stay, and
    // CheckAccountNumber refuses it.
    return typed.trimmed();
}

QString NormalizeBankCode(const QString& typed) {
    return NormalizeAccountNumber(typed);
}

bool LooksLikeIban(const QString& n) {
    static const QRegularExpression shape(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}$"));
    return shape.match(n).hasMatch();
}

bool IbanCheckDigitsValid(const QString& n) {
    if (!LooksLikeIban(n))
        return false;
    const QString moved = n.mid(4) + n.left(4);
    int rest = 0;
    for (const QChar c : moved) {
        const int value = c.isDigit() ? c.digitValue() : c.unicode() - 'A' + 10;
        // A letter stands for two digits and so shifts the remainder by 100: remainder 5 followed
        // by D (13) gives 513 % 97 = 28. Reducing at each step keeps the long number within an
        // int.
        rest = value >= 10 ? (rest * 100 + value) % 97 : (rest * 10 + value) % 97;
    }
    return rest == 1;
}

QString FormatAccountNumber(const QString& stored) {
    if (!LooksLikeIban(stored))
        return stored;
    QString grouped;
    for (qsizetype i = 0; i < stored.size(); i += 4) {
        if (i > 0)
            grouped += QLatin1Char(' ');
        grouped += stored.mid(i, 4);
    }
    return grouped;
}

std::optional<QString> CheckAccountNumber(const QString& n) {
    if (allDigits(n))
        return std::nullopt;
    if (!LooksLikeIban(n))
        return QStringLiteral("Kontonummer ungültig: bitte nur Ziffern oder eine IBAN angeben !!!");
    if (!IbanCheckDigitsValid(n))
        return QStringLiteral("IBAN ungültig: die Prüfziffern stimmen nicht !!!");
    return std::nullopt;
}

std::optional<QString> CheckBankCode(const QString& n) {
    // Eight characters, or eleven with the optional last three.
    static const QRegularExpression bic(QStringLiteral("^[A-Z]{6}[A-Z0-9]{2}([A-Z0-9]{3})?$"));
    if (allDigits(n) || bic.match(n).hasMatch())
        return std::nullopt;
    return QStringLiteral("Bankleitzahl ungültig: bitte nur Ziffern oder eine BIC angeben !!!");
}

} // namespace wbq
