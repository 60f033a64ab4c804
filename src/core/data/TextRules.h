#pragma once

#include <QString>
#include <optional>

namespace wbq {

// The lengths of the texts a user types, as the data file's columns hold them.
inline constexpr int NameLength = 50;   // kinds, groups, standing orders
inline constexpr int NumberLength = 25; // account number, bank code
inline constexpr int IbanLength = 34;   // an IBAN, stored without spaces
inline constexpr int RemarkLength = 250;

// Trims a name in place and checks it: not empty (emptyMessage), at most
// maxLength characters, no control characters. 'label' names the field in
// the messages ("Der Name", "Die Kontonummer"). Returns the refusal message.
std::optional<QString> CheckName(QString& name, int maxLength, const QString& emptyMessage,
                                 const QString& label = QStringLiteral("Der Name"));

// Checks a remark: at most RemarkLength characters, no control characters;
// line breaks only where the field has several lines (multiLine).
std::optional<QString> CheckRemark(const QString& remark, bool multiLine = false);

// Whether a text holds a control character (line breaks allowed when
// allowLineBreaks).
bool HasControlCharacter(const QString& text, bool allowLineBreaks = false);

// Whether a text holds what is no character: a noncharacter (U+FFFE, U+FFFF,
// U+FDD0..U+FDEF ...) or half of a surrogate pair. XML and spreadsheet files
// cannot carry them.
bool HasInvalidCharacter(const QString& text);

// A remark from outside (a statement, the import grid) as the file keeps
// it: one line, control characters as blanks, no invalid characters, runs
// of blanks as one, at most RemarkLength characters.
QString CleanRemark(const QString& text);

} // namespace wbq
