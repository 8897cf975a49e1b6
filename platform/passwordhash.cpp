/*
 * Hashes and checks passwords with libsodium's Argon2id string functions, initialising the library
 * once before any use.
 */
#include "platform/passwordhash.h"

#include "platform/errors.h"

#include <sodium.h>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

void initSodium()
{
    // sodium_init returns 1 when the library is already initialised, so any non-negative result
    // counts as success. The static runs once and remembers a failure, so every later call throws.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw Error(u"Şifreleme kitaplığı başlatılamadı."_s);
}

} // namespace

QString hashPassword(const QString &password)
{
    initSodium();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw Error(u"Şifre özeti hesaplanamadı (bellek yetersiz)."_s);
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &stored, const QString &typed)
{
    if (!isPasswordHash(stored))
        return false;
    initSodium();
    const QByteArray hash = stored.toLatin1();
    // Text this long cannot come from crypto_pwhash_str, whose output and terminator fit
    // crypto_pwhash_STRBYTES, so it is refused before verification.
    if (hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

bool isPasswordHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"));
}

} // namespace ks
