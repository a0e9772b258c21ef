#pragma once

// A tafsir voice: one recorded reading of an abridged tafsir, a file per surah in which a
// reader opens the surah, then recites a passage of ayahs and reads its explanation, passage
// after passage. The catalogue lists the voices the maker's audio service offers; the server's
// answer and the cached "catalog.json" share one JSON form. Until a catalogue is read the
// built-in one stands in (`loaded` false), so the engine can already play its voices while
// the application still shows no tafsir control.

#include "core/json/json_value.h"
#include "features/tafsir_audio/tafsir_voice_table.h"
#include "packages/quran_audio/recitation.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace sq {

// The narration a catalogue voice without one falls back to.
inline constexpr char16_t kTafsirDefaultRiwayah[] = u"حفص عن عاصم";

// Whether a recitation id names a tafsir voice: it begins with "tafsir_".
bool isTafsirVoiceId(QStringView id);
// Whether a tafsir voice id may name a folder of the store: "tafsir_" and then 1 to 64
// letters, digits, "_" or "-".
bool isSafeTafsirVoiceId(QStringView id);

// "007"; 114 stays "114".
QString tafsirThreeDigits(int number);

struct TafsirVoice
{
    QString id;
    QString name;
    QString nameEn;
    QString book;
    QString versesBy;
    QString versesRiwayah;
    QString server;  // base of the audio files, ending in "/"
    QString timings; // base of the timing files, ending in "/"
    QList<int> surahList; // ascending, distinct; empty means every surah
    QMap<int, qint64> sizes;
    QString revision;
    QMap<int, QString> files; // surah -> absolute address of its audio

    // None for an id that is not a safe tafsir id, or a "server" or "timings" that is
    // missing or not an address we fetch from; lenient about everything else.
    static std::optional<TafsirVoice> fromJson(const JsonValue& object);
    JsonValue toJson() const;

    bool hasSurah(int surah) const;
    QUrl audioUrl(int surah) const;
    QUrl timingsUrl(int surah) const;
    std::optional<qint64> sizeOf(int surah) const;
    Recitation toRecitation() const;

    bool operator==(const TafsirVoice& other) const = default;
};

struct TafsirAudioCatalog
{
    QList<TafsirVoice> voices; // as listed; an id listed twice is found first
    bool loaded = false;

    // None unless an object with a "tafsir" array; invalid voices are skipped.
    static std::optional<TafsirAudioCatalog> fromJson(const JsonValue& value);
    JsonValue toJson() const;

    const TafsirVoice* voice(QStringView id) const;

    bool operator==(const TafsirAudioCatalog& other) const = default;
};

// The built-in catalogue over the audio service's host (the host handed in, so a sample or
// staging server reaches it too).
TafsirAudioCatalog builtInTafsirCatalog(const QUrl& audioHost);

} // namespace sq
