#pragma once

#include <QString>
#include <cstddef>
#include <optional>

namespace wbq {

// Passwords are stored as salted Argon2id hashes, never as typed, with the
// parameters recommended for interactive logons (OWASP password storage:
// 19 MiB, 2 passes, 1 lane). A hash made with other parameters still
// verifies with those it carries and is replaced at the next logon.
inline constexpr unsigned long long PasswordOpsLimit = 2;
inline constexpr size_t PasswordMemLimit = 19u * 1024u * 1024u;
QString HashPassword(const QString& password);
// Whether a stored value should be hashed again with today's parameters
// (a plain value or a hash with other parameters).
bool PasswordNeedsRehash(const QString& stored);
bool IsPasswordHash(const QString& stored);
// Case-sensitive check of a typed password against the stored value: a hash
// is verified, a plain value (written by an older program) compared exactly.
bool VerifyPassword(const QString& stored, const QString& typed);
// A password must be valid text without control characters: the message
// when it is not (checked before hashing or verifying, so that no two
// different inputs become the same password).
std::optional<QString> CheckPasswordText(const QString& password);

} // namespace wbq
