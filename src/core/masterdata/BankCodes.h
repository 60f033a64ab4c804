#pragma once

#include <QString>
#include <optional>

namespace wbq {

// Account numbers and bank codes as German households know them: an account
// number is a plain number or an IBAN (ISO 13616), a bank code a BLZ or a BIC.

// The stored form of a typed account number: an IBAN without spaces in upper
// case; a plain number without spaces. Other texts come back trimmed.
QString NormalizeAccountNumber(const QString& typed);
// The stored form of a typed bank code: a BIC in upper case, a BLZ without spaces.
QString NormalizeBankCode(const QString& typed);

// Whether a stored account number is an IBAN (two letters, two check digits,
// then letters and digits).
bool LooksLikeIban(const QString& normalized);
// The ISO 13616 check: the number moved and read as digits, modulo 97, is 1.
bool IbanCheckDigitsValid(const QString& normalized);
// An IBAN in groups of four ("DE89 3704 0044 0532 0130 00"); other numbers as stored.
QString FormatAccountNumber(const QString& stored);

// The refusal message for an account number or a bank code that is neither
// form (already normalized); nullopt when it is fine.
std::optional<QString> CheckAccountNumber(const QString& normalized);
std::optional<QString> CheckBankCode(const QString& normalized);

} // namespace wbq
