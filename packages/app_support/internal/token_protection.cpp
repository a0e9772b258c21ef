/*
 * Turns a token into its stored text and back. The prefix on the stored text decides how it is
 * read: with it the rest is base64 to be decrypted, without it the text is returned unchanged.
 */
#include "packages/app_support/internal/token_protection.h"

#include <QtCore/QByteArray>

#ifdef Q_OS_WIN
#include <windows.h>
#include <dpapi.h>
#endif

namespace sq::support_internal {

namespace {
// Both functions depend on this exact text; changing it would make values already stored read as
// plain tokens.
constexpr QLatin1StringView kPrefix{"dpapi:"};
}

QString protectToken(const QString& token)
{
#ifdef Q_OS_WIN
    const QByteArray plain = token.toUtf8();
    DATA_BLOB in{DWORD(plain.size()), reinterpret_cast<BYTE*>(const_cast<char*>(plain.constData()))};
    DATA_BLOB out{};
    if (CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
        const QByteArray blob(reinterpret_cast<const char*>(out.pbData), qsizetype(out.cbData));
        // The system allocated the output buffer, so its bytes are copied into the blob before it
        // is released.
        LocalFree(out.pbData);
        return kPrefix + QString::fromLatin1(blob.toBase64());
    }
#endif
    return token;
}

std::optional<QString> unprotectToken(const QString& stored)
{
    if (!stored.startsWith(kPrefix))
        return stored;
#ifdef Q_OS_WIN
    const QByteArray blob = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    DATA_BLOB in{DWORD(blob.size()), reinterpret_cast<BYTE*>(const_cast<char*>(blob.constData()))};
    DATA_BLOB out{};
    if (CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
        const QString token = QString::fromUtf8(reinterpret_cast<const char*>(out.pbData), qsizetype(out.cbData));
        LocalFree(out.pbData);
        return token;
    }
#endif
    // A prefixed value that cannot be decrypted yields nothing, so ciphertext is not mistaken for
    // a token.
    return std::nullopt;
}

} // namespace sq::support_internal
