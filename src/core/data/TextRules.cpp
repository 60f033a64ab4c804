/*
 * Checks and cleans the texts a user types or an import brings. CheckName and CheckRemark refuse a
 * text with a German message, or return nullopt when it passes, and share the two character scans.
 * CleanRemark applies the same character tests but repairs the text instead of refusing it.
 */
#include "TextRules.h"

namespace wbq {

bool HasControlCharacter(const QString& text, bool allowLineBreaks) {
    for (const QChar c : text) {
        if (allowLineBreaks && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            continue;
        // The line and paragraph separators U+2028 and U+2029 have categories of their own, and
        // they are refused even where line breaks are allowed.
        const auto category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            return true;
    }
    return false;
}

bool HasInvalidCharacter(const QString& text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // Noncharacters exist beyond 16 bits too: U+1FFFF is stored as D83F DFFF, and neither half
        // alone shows it.
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            if (QChar::isNonCharacter(QChar::surrogateToUcs4(c, text[i + 1])))
                return true;
            // Skips the low half, which the next round would take for a lone surrogate.
            ++i;
        } else if (c.isSurrogate() || c.isNonCharacter()) {
            return true;
        }
    }
    return false;
}

QString CleanRemark(const QString& text) {
    QString line;
    line.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            if (!QChar::isNonCharacter(QChar::surrogateToUcs4(c, text[i + 1])))
                line += c, line += text[i + 1];
            ++i;
        } else if (c.isSurrogate() || c.isNonCharacter()) {
            continue;
        } else {
            const auto category = c.category();
            // A blank rather than nothing keeps words apart: "Miete", a line break and "Mai"
            // become "Miete Mai".
            line += category == QChar::Other_Control || category == QChar::Separator_Line ||
                            category == QChar::Separator_Paragraph
                        ? QChar(QLatin1Char(' '))
                        : c;
        }
    }
    // Runs of blanks are joined before the cut, so they do not use up the limit.
    line = line.simplified().left(RemarkLength);
    if (!line.isEmpty() && line.back().isHighSurrogate())
        line.chop(1); // a pair cut in two at the limit
    return line;
}

std::optional<QString> CheckName(QString& name, int maxLength, const QString& emptyMessage,
                                 const QString& label) {
    // The caller's string is trimmed even when the name is then refused, and the length is
    // measured without the outer blanks.
    name = name.trimmed();
    if (name.isEmpty())
        return emptyMessage;
    if (HasInvalidCharacter(name))
        return QStringLiteral("%1 enthält ungültige Zeichen !!!").arg(label);
    if (HasControlCharacter(name))
        return QStringLiteral(
                   "%1 darf keine Steuerzeichen (Tabulator, Zeilenumbruch) enthalten !!!")
            .arg(label);
    if (name.size() > maxLength)
        return QStringLiteral("%1 darf höchstens %2 Zeichen lang sein !!!")
            .arg(label)
            .arg(maxLength);
    return std::nullopt;
}

// An empty remark passes, and nothing is trimmed. The length counts UTF-16 units, so a character
// stored as a surrogate pair counts as two.
std::optional<QString> CheckRemark(const QString& remark, bool multiLine) {
    if (HasControlCharacter(remark, multiLine))
        return multiLine ? QStringLiteral("Die Bemerkung darf keine Steuerzeichen (Tabulator) "
                                          "enthalten !!!")
                         : QStringLiteral("Die Bemerkung darf keine Steuerzeichen (Tabulator, "
                                          "Zeilenumbruch) enthalten !!!");
    if (HasInvalidCharacter(remark))
        return QStringLiteral("Die Bemerkung enthält ungültige Zeichen !!!");
    if (remark.size() > RemarkLength)
        return QStringLiteral("Die Bemerkung darf höchstens %1 Zeichen lang sein !!!")
            .arg(RemarkLength);
    return std::nullopt;
}

} // namespace wbq
