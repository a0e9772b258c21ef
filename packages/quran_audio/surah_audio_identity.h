#pragma once

// What a catalogue says a surah's audio file is (its length and a short content hash), and
// what the store holds of a downloaded copy, so that a copy the catalogue has since replaced
// is recognised as outdated.

#include "core/json/json_value.h"

#include <QtCore/QFuture>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <optional>

namespace sq {

struct LocalSurahAudio;

struct SurahAudioIdentity
{
    qint64 bytes = 0;            // greater than 0
    std::optional<QString> hash; // 4..64 lowercase hexadecimal digits

    // "5000" or "5000:a3f09c"; none for anything else (any JSON value may be given).
    static std::optional<SurahAudioIdentity> fromToken(const JsonValue& value);
    static std::optional<SurahAudioIdentity> fromToken(QStringView token);
    QString token() const;
    // "SurahAudioIdentity(5000:a3f09c)".
    QString toString() const;

    // "1:91520:0c1d2e,2:1200:77ab01": invalid items are skipped, a later item for a surah
    // wins; anything but a non-blank text gives the empty map.
    static QMap<int, SurahAudioIdentity> parseList(const JsonValue& value);
    static QMap<int, SurahAudioIdentity> parseList(QStringView text);
    // Ascending by surah; the empty map gives the empty text.
    static QString encodeList(const QMap<int, SurahAudioIdentity>& identities);

    // The trimmed, lower-cased hash when it is 4..64 hexadecimal digits.
    static std::optional<QString> hashOf(QStringView text);

    // Another length is outdated; with a hash on both sides, another hash is; else current.
    bool isOutdatedCopy(const LocalSurahAudio& local) const;

    bool operator==(const SurahAudioIdentity& other) const = default;
};

size_t qHash(const SurahAudioIdentity& identity, size_t seed = 0);

// A valid downloaded surah as the store describes it. The MD5 prefix and the identity are
// there only while the store's record still matches the file's length.
struct LocalSurahAudio
{
    qint64 bytes = 0;
    std::optional<QString> md5Prefix;
    std::optional<SurahAudioIdentity> identity;

    bool operator==(const LocalSurahAudio& other) const = default;
};

// False without a local copy.
bool isOutdatedSurahCopy(const SurahAudioIdentity& identity, const std::optional<LocalSurahAudio>& local);

// The first six lowercase hexadecimal digits of the MD5 of the whole file, streamed in a
// worker (a surah can pass 100 MB). Fails with QuranAudioException when it cannot be read.
QFuture<QString> surahAudioHash(const QString& path);
// The same on the calling thread, for worker bodies.
QString surahAudioHashNow(const QString& path);

// A decimal integer, optionally signed, surrounded by nothing but white space.
std::optional<qint64> parseDecimalInteger(QStringView text);
// The text of a JSON value as the catalogue readers take it: a string as it is, null as
// none, anything else as its compact JSON ("7", "7.0", "true").
std::optional<QString> jsonTextForm(const JsonValue& value);
// A number truncated toward zero, when it is one and fits.
std::optional<qint64> jsonTruncatedInteger(const JsonValue& value);

} // namespace sq
