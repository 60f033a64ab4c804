/*
 * Hashes and checks passwords with libsodium. The prefix of the stored value decides the path: a
 * hash is verified by the library, anything else is compared as plain text and reported as due for
 * hashing. Hashing and verifying both encode the password as UTF-8; if one changed, existing
 * hashes of non-ASCII passwords would stop matching.
 */
#include "PasswordHash.h"

#include <sodium.h>
#include <stdexcept>

namespace wbq {

namespace {

void ensureSodium() {
    // sodium_init() gives 1 when it has already run, so only a negative result is a failure. The
    // static keeps the outcome for later calls.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

std::optional<QString> CheckPasswordText(const QString& password) {
    bool valid = QStringView(password).isValidUtf16();
    for (const QChar c : password) {
        // U+FFFD stands for bytes that were no valid text
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter ||
            c.isNonCharacter())
            valid = false;
    }
    if (!valid)
        return QStringLiteral("Das Passwort enthält ungültige Zeichen (Steuerzeichen oder "
                              "keinen gültigen Text) !!!");
    return std::nullopt;
}

// Each call draws a new salt, so the same password gives a different text every time; compare with
// VerifyPassword, not with ==.
QString HashPassword(const QString& password) {
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), utf8.size(), PasswordOpsLimit, PasswordMemLimit) !=
        0)
        throw std::runtime_error("out of memory while hashing the password");
    return QString::fromLatin1(out);
}

bool PasswordNeedsRehash(const QString& stored) {
    if (!IsPasswordHash(stored))
        return true;
    ensureSodium();
    const QByteArray hash = stored.toLatin1();
    // Nonzero covers other parameters (1) and a hash the library cannot parse (-1).
    return crypto_pwhash_str_needs_rehash(hash.constData(), PasswordOpsLimit, PasswordMemLimit) !=
           0;
}

bool IsPasswordHash(const QString& stored) {
    return stored.startsWith(QLatin1String("$argon2id$"));
}

bool VerifyPassword(const QString& stored, const QString& typed) {
    if (!IsPasswordHash(stored))
        return stored == typed;
    ensureSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), utf8.size()) == 0;
}

} // namespace wbq
