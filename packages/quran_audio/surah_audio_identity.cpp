/*
 * Parses, writes and compares the identity of a surah's audio: a byte count with an optional hash
 * in hex. A token is "bytes" or "bytes:hash", and a list joins items of surah number, colon and
 * token with commas; parseList and encodeList share that form. Parsing does not throw: a bad token
 * gives none, and a bad list item is skipped without losing the others. surahAudioHashNow computes
 * a short hash from a file and throws when it cannot read it, and the helpers at the top read
 * loosely typed JSON values.
 */
#include "packages/quran_audio/surah_audio_identity.h"

#include "core/async/run_in_worker.h"
#include "packages/quran_audio/quran_audio_error.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QHashFunctions>

#include <cmath>

namespace sq {

using namespace Qt::StringLiterals;

std::optional<qint64> parseDecimalInteger(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    if (text[0] == u'+' || text[0] == u'-')
        i = 1;
    // Eighteen digits reach at most 999999999999999999, below the qint64 limit of about 9.2e18, so
    // longer texts are refused before they can overflow. Leading zeros count towards the limit,
    // and a lone sign is refused.
    if (i == text.size() || text.size() - i > 18)
        return std::nullopt;
    for (qsizetype k = i; k < text.size(); ++k) {
        if (text[k] < u'0' || text[k] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// A string comes back without quotes and other values as their JSON text, so the number 1000 and
// the string "1000" read alike.
std::optional<QString> jsonTextForm(const JsonValue& value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.isString())
        return value.toString();
    return QString::fromUtf8(value.toJson());
}

std::optional<qint64> jsonTruncatedInteger(const JsonValue& value)
{
    if (value.isInteger())
        return value.toInt64();
    if (!value.isDouble())
        return std::nullopt;
    const double d = std::trunc(*value.toDouble());
    // Tested before the cast, which is undefined for a double out of range. The bound lies just
    // under 2^53, up to which a double holds each whole number exactly. Truncation goes towards
    // zero: -3.9 gives -3.
    if (!std::isfinite(d) || d < -9.0e15 || d > 9.0e15)
        return std::nullopt;
    return qint64(d);
}

std::optional<QString> SurahAudioIdentity::hashOf(QStringView text)
{
    // Lower case here lets isOutdatedCopy compare hashes as plain strings.
    const QString hash = text.trimmed().toString().toLower();
    if (hash.size() < 4 || hash.size() > 64)
        return std::nullopt;
    for (QChar c : hash) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return std::nullopt;
    }
    return hash;
}

std::optional<SurahAudioIdentity> SurahAudioIdentity::fromToken(QStringView token)
{
    const QList<QStringView> pieces = token.split(u':');
    if (pieces.size() > 2)
        return std::nullopt;
    const std::optional<qint64> bytes = parseDecimalInteger(pieces[0]);
    if (!bytes || *bytes <= 0)
        return std::nullopt;
    SurahAudioIdentity identity{*bytes, std::nullopt};
    // "1000" is valid without a hash, but "1000:" is refused whole, because a bad hash does not
    // fall back to the size alone.
    if (pieces.size() == 2) {
        identity.hash = hashOf(pieces[1]);
        if (!identity.hash)
            return std::nullopt;
    }
    return identity;
}

std::optional<SurahAudioIdentity> SurahAudioIdentity::fromToken(const JsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return fromToken(QStringView(*value.toString()));
}

QString SurahAudioIdentity::token() const
{
    return hash ? QString::number(bytes) + u':' + *hash : QString::number(bytes);
}

QString SurahAudioIdentity::toString() const
{
    return u"SurahAudioIdentity("_s + token() + u')';
}

QMap<int, SurahAudioIdentity> SurahAudioIdentity::parseList(QStringView text)
{
    QMap<int, SurahAudioIdentity> identities;
    if (text.trimmed().isEmpty())
        return identities;
    for (QStringView item : text.split(u',')) {
        // Only the first colon separates the surah: "2:1000:ab12" gives surah 2 and the token
        // "1000:ab12". An item with no colon, or one at its start, is skipped.
        const qsizetype colon = item.indexOf(u':');
        if (colon <= 0)
            continue;
        const std::optional<qint64> surah = parseDecimalInteger(item.left(colon));
        if (!surah || *surah < 1 || *surah > 114)
            continue;
        // When a surah is repeated, its last valid item wins.
        if (const std::optional<SurahAudioIdentity> identity = fromToken(item.mid(colon + 1)))
            identities.insert(int(*surah), *identity);
    }
    return identities;
}

QMap<int, SurahAudioIdentity> SurahAudioIdentity::parseList(const JsonValue& value)
{
    if (!value.isString())
        return {};
    return parseList(QStringView(*value.toString()));
}

QString SurahAudioIdentity::encodeList(const QMap<int, SurahAudioIdentity>& identities)
{
    QStringList items;
    items.reserve(identities.size());
    // QMap iterates by ascending key, so equal maps give the same text.
    for (auto it = identities.cbegin(); it != identities.cend(); ++it)
        items << QString::number(it.key()) + u':' + it.value().token();
    return items.join(u',');
}

bool SurahAudioIdentity::isOutdatedCopy(const LocalSurahAudio& local) const
{
    // A different size settles it without a hash. At equal size the hashes decide only if both
    // sides have one; otherwise the copy counts as current.
    if (local.bytes != bytes)
        return true;
    if (hash && local.md5Prefix)
        return *hash != *local.md5Prefix;
    return false;
}

size_t qHash(const SurahAudioIdentity& identity, size_t seed)
{
    // Whether a hash is present is mixed in separately, since value_or makes an absent hash look
    // like an empty one.
    return qHashMulti(seed, identity.bytes, identity.hash.value_or(QString()), identity.hash.has_value());
}

// Without a local copy there is nothing to be outdated, so the answer is false.
bool isOutdatedSurahCopy(const SurahAudioIdentity& identity, const std::optional<LocalSurahAudio>& local)
{
    return local && identity.isOutdatedCopy(*local);
}

QString surahAudioHashNow(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QuranAudioException(u"cannot read "_s + path + u": "_s + file.errorString());
    QCryptographicHash md5(QCryptographicHash::Md5);
    if (!md5.addData(&file))
        throw QuranAudioException(u"cannot read "_s + path + u": "_s + file.errorString());
    // The 16-byte digest makes 32 lower-case hex digits, and the first six fit the form hashOf
    // accepts.
    return QString::fromLatin1(md5.result().toHex().left(6));
}

QFuture<QString> surahAudioHash(const QString& path)
{
    return runInWorker(QStringLiteral("surah audio hash"), [path] { return surahAudioHashNow(path); });
}

} // namespace sq
