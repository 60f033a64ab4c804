#pragma once

#include <QString>
#include <optional>

namespace wbq {

// Passwords are stored as salted Argon2id hashes, never as typed.
QString HashPassword(const QString& password);
bool IsPasswordHash(const QString& stored);
// Case-sensitive check of a typed password against the stored value: a hash
// is verified, a plain value (written by an older program) compared exactly.
bool VerifyPassword(const QString& stored, const QString& typed);
// A password must be valid text without control characters: the message
// when it is not (checked before hashing or verifying, so that no two
// different inputs become the same password).
std::optional<QString> CheckPasswordText(const QString& password);

} // namespace wbq
