// The remote check's password as it is kept in remote.ini: enciphered for this user with AES-GCM under a
// key of his own (a file of mode 0600 in his config folder, made on first use), and written with a
// prefix that marks it protected. A value without the prefix is a password written by hand and is read
// as it stands; it is protected at the next save.
#pragma once

#include <QString>

namespace password_store {

inline const QString kPrefix = QStringLiteral("protected:");

// configFolder()/remote-password.key
QString KeyPath();
// Throws std::runtime_error when the key cannot be made or read.
QString Protect(const QString& password);
// The password; empty for a protected value this user's key does not open.
QString Unprotect(const QString& stored);

}  // namespace password_store
