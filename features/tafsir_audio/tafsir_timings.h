#pragma once

// The passages of one surah recording of a tafsir voice, read from its timing file
// ("NNN.json"): before the first passage lies the surah's opening; each passage (a group)
// recites a run of consecutive ayahs and then reads their explanation. Optional ayah spans
// say finer where each ayah is heard. The position look-ups run on every state the engine
// publishes, so they allocate nothing: the groups are searched by halves, the spans by the
// direct index first.

#include "core/json/json_value.h"
#include "packages/quran_audio/ayah_timing.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace sq {

enum class TafsirPhase {
    opening,    // before the first passage's recitation
    reciting,   // an ayah's recitation is heard
    explaining, // anything else after the opening: the explanation, pauses, the tail
};

// "opening", "reciting", "explaining".
QString tafsirPhaseName(TafsirPhase phase);

struct TafsirGroup
{
    int fromAyah = 0; // the edition's numbering
    int toAyah = 0;
    AudioDuration reciteStart{0};
    AudioDuration reciteEnd{0};
    AudioDuration tafsirStart{0};
    AudioDuration tafsirEnd{0};
    // Starts of later ayahs inside the recitation, ascending by ayah.
    QList<std::pair<int, AudioDuration>> ayahStarts;
    // The passage's bounds in the tafsir book's Hafs numbering.
    std::optional<int> hafsFrom;
    std::optional<int> hafsTo;

    bool holds(int ayah) const { return ayah >= fromAyah && ayah <= toAyah; }
    std::optional<AudioDuration> ayahStart(int ayah) const;

    bool operator==(const TafsirGroup& other) const = default;
};

struct TafsirAyahSpans
{
    int ayah = 0;
    int group = 0; // index into the surah's groups
    AudioDuration reciteStart{0};
    AudioDuration reciteEnd{0};
    AudioDuration tafsirStart{0}; // where the explanation concerning this ayah starts
    // Where the ayah is actually heard when its recitation is interrupted.
    QList<std::pair<AudioDuration, AudioDuration>> parts;
    bool shared = false;

    bool recitedAt(AudioDuration position) const;

    bool operator==(const TafsirAyahSpans& other) const = default;
};

class TafsirSurahTimings
{
public:
    // None for text that is not JSON or a document that breaks the rules.
    static std::optional<TafsirSurahTimings> parse(const QString& voiceId, int surah, QByteArrayView text);
    static std::optional<TafsirSurahTimings> fromJson(const QString& voiceId, int surah, const JsonValue& value);

    const QString& voiceId() const { return m_voiceId; }
    int surah() const { return m_surah; }
    const QList<TafsirGroup>& groups() const { return m_groups; }
    const QList<TafsirAyahSpans>& ayahs() const { return m_ayahs; }

    TafsirPhase phaseAt(AudioDuration position) const;
    // The passage heard at the position (a pause after an explanation still belongs to it).
    const TafsirGroup* groupHeardAt(AudioDuration position) const;
    // The last passage whose recitation has started, or -1.
    int indexAt(AudioDuration position) const;
    const TafsirGroup* groupOfAyah(int ayah) const;
    int groupIndexOfAyah(int ayah) const; // -1 when no passage holds it
    const TafsirAyahSpans* ayahSpans(int ayah) const;

    // The engine's ayah timings: each ayah from its recitation start to the next one's, the
    // last of a passage through its explanation. The opening belongs to no ayah.
    SurahAyahTimings toAyahTimings() const;

    bool operator==(const TafsirSurahTimings& other) const = default;

private:
    void indexSpans();
    const TafsirAyahSpans* spanRecitedAt(AudioDuration position) const;

    QString m_voiceId;
    int m_surah = 0;
    QList<TafsirGroup> m_groups;
    QList<TafsirAyahSpans> m_ayahs;
    // Per span: the latest end of its heard pieces and those before it, and the earliest
    // start of its own and those after it (both never decrease), for searching by halves.
    QList<AudioDuration> m_spanEndsBefore;
    QList<AudioDuration> m_spanStartsAfter;
};

} // namespace sq
