#pragma once

// What the word card's listen actions use of the recitation: the reader's chosen voice, its
// word timings, and the engine's word and ayah commands. The registry's services are looked up
// at each use, and any of them may be missing; tests hand in their own. UI thread only.

#include "packages/quran_audio/ayah_timing.h"
#include "packages/quran_audio/quran_repeat_gap.h"
#include "packages/quran_audio/word_timing.h"

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <optional>

namespace sq {

class LeafWordAudio
{
public:
    virtual ~LeafWordAudio() = default;

    // The engine is registered.
    virtual bool hasPlayer() const = 0;
    // The voice chosen in the download controller; none without the controller or a choice.
    virtual std::optional<QString> readerReciterId() const = 0;
    // The word-timing repository is registered.
    virtual bool hasWordTimings() const = 0;
    // The voice's word-timing slug (none without one); throws QuranAudioException for a voice
    // the sources do not know, or without sources.
    virtual std::optional<QString> wordTimingSlug(const QString& reciterId) const = 0;
    virtual bool hasWordTimingFor(const QString& slug, int surah) const = 0;
    virtual QFuture<std::optional<DoreSurahAlignment>> alignment(const QString& reciterId, int surah) = 0;

    virtual QFuture<void> setReciter(const QString& id) = 0;
    virtual QFuture<void> playWord(int surah, int ayah, AudioDuration start, AudioDuration end, QuranRepeatGap gap,
                                   int times) = 0;
    virtual QFuture<void> playFromAyah(int surah, int ayah, int eachAyah, QuranRepeatGap gap, AudioDuration startAt) = 0;
    // The saved listening settings (0 and no gap without the settings).
    virtual int savedEachAyahRepeat() const = 0;
    virtual QuranRepeatGap savedAyahRepeatGap() const = 0;
};

// Over the registered engine, sources, download controller and word timings.
class RegistryWordAudio final : public LeafWordAudio
{
public:
    bool hasPlayer() const override;
    std::optional<QString> readerReciterId() const override;
    bool hasWordTimings() const override;
    std::optional<QString> wordTimingSlug(const QString& reciterId) const override;
    bool hasWordTimingFor(const QString& slug, int surah) const override;
    QFuture<std::optional<DoreSurahAlignment>> alignment(const QString& reciterId, int surah) override;
    QFuture<void> setReciter(const QString& id) override;
    QFuture<void> playWord(int surah, int ayah, AudioDuration start, AudioDuration end, QuranRepeatGap gap,
                           int times) override;
    QFuture<void> playFromAyah(int surah, int ayah, int eachAyah, QuranRepeatGap gap, AudioDuration startAt) override;
    int savedEachAyahRepeat() const override;
    QuranRepeatGap savedAyahRepeatGap() const override;

    // The process-wide one, unless a test installed another (null restores it).
    static LeafWordAudio& shared();
    static void installForTesting(LeafWordAudio* audio);
};

} // namespace sq
