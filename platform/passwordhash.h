#pragma once

#include <QString>

namespace ks {

// Argon2id password hashes in libsodium's self-describing text form
// ("$argon2id$v=19$m=...,t=...,p=...$salt$hash"), interactive limits.
// Throws ks::Error if the hash cannot be computed (out of memory).
QString hashPassword(const QString &password);
// False for a wrong password and for anything that is not such a hash.
bool verifyPassword(const QString &stored, const QString &typed);
bool isPasswordHash(const QString &stored);

} // namespace ks
