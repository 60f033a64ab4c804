#include "TextRules.h"

namespace wbq {

bool HasControlCharacter(const QString& text, bool allowLineBreaks) {
    for (const QChar c : text) {
        if (allowLineBreaks && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            continue;
        const auto category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            return true;
    }
    return false;
}

std::optional<QString> CheckName(QString& name, int maxLength, const QString& emptyMessage,
                                 const QString& label) {
    name = name.trimmed();
    if (name.isEmpty())
        return emptyMessage;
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

std::optional<QString> CheckRemark(const QString& remark, bool multiLine) {
    if (HasControlCharacter(remark, multiLine))
        return multiLine ? QStringLiteral("Die Bemerkung darf keine Steuerzeichen (Tabulator) "
                                          "enthalten !!!")
                         : QStringLiteral("Die Bemerkung darf keine Steuerzeichen (Tabulator, "
                                          "Zeilenumbruch) enthalten !!!");
    if (remark.size() > RemarkLength)
        return QStringLiteral("Die Bemerkung darf höchstens %1 Zeichen lang sein !!!")
            .arg(RemarkLength);
    return std::nullopt;
}

} // namespace wbq
