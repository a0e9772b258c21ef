/*
 * Each fake keeps its answers in public fields: a test fills them, hands the fake to the code
 * under test and reads the logs afterwards. Futures come back already finished from ready, done
 * and failed, except for a setReciter held by heldReciter. The fakes do not know one another, and
 * an engine command leaves the playback state as it was, so a test that needs a surah playing sets
 * that state itself.
 */
#pragma once

// Scripted neighbours of the set-up sheet, for its tests and its test screen: a reader with
// the real surah sizes, an engine that records its calls and answers as told (at once, with
// an error, or when the test releases it), and downloads with voices and states set by the test.

#include "features/quran/listening/listening_sample_data.h"
#include "features/quran/listening/listening_setup_ports.h"
#include "features/quran/listening/listening_tafsir_section.h"
#include "packages/quran_audio/quran_audio_error.h"

#include <QtCore/QHash>
#include <QtCore/QPromise>
#include <QtCore/QStringList>

#include <memory>

namespace sq::listening_testing {

using sq::listeningSampleAyahCounts;
using sq::listeningSampleSurahs;
inline const QList<int>& kAyahCounts = listeningSampleAyahCounts();
inline QList<SurahModel> allSurahs()
{
    return listeningSampleSurahs();
}

// The future is finished before it is returned, so its value can be taken at once. finish()
// matters: a QPromise destroyed unfinished cancels its future.
template <class T>
QFuture<T> ready(T value)
{
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

inline QFuture<void> done()
{
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

// The exception is stored, not thrown here: it surfaces when the caller waits for or reads the
// future, or in its onFailed handler.
inline QFuture<void> failed(const std::exception_ptr& error)
{
    QPromise<void> promise;
    promise.start();
    promise.setException(error);
    promise.finish();
    return promise.future();
}

class FakeQuran final : public ListeningSetupQuran
{
public:
    // A copy for each fake, so a test can empty or shorten it without touching another fake.
    QList<SurahModel> surahList = allSurahs();
    int page = 50;
    int surah = 2;
    QHash<int, QList<PageAyahEntry>> pages;
    QList<JuzStartRow> juzRows;
    QList<ThumunModel> allThumuns;
    QList<ThumunModel> hizbFirsts;
    QList<ThumunModel> juzFirsts;
    QHash<int, AyahPlace> openings; // by thumn id

    QList<SurahModel> surahs() const override { return surahList; }
    int currentPage() const override { return page; }
    int currentSurah() const override { return surah; }
    // A page missing from `pages` answers with an empty list, not with an error.
    QFuture<QList<PageAyahEntry>> ayahsOnPage(int p) override { return ready(pages.value(p)); }
    QFuture<QList<JuzStartRow>> juzStarts() override { return ready(juzRows); }
    QList<ThumunModel> thumuns() const override { return allThumuns; }
    QList<ThumunModel> firstThumnPerJuz() const override { return juzFirsts; }
    QList<ThumunModel> firstThumnPerHizb() const override { return hizbFirsts; }
    QFuture<std::optional<AyahPlace>> thumnOpening(const ThumunModel& thumn) override
    {
        return ready(openings.contains(thumn.id) ? std::optional<AyahPlace>(openings.value(thumn.id)) : std::nullopt);
    }
};

class FakeEngine final : public ListeningSetupEngine
{
public:
    QuranAudioPlaybackState state;
    // One log for all commands in call order, so a test can check the sequence too, for example
    // "setReciter timed" before "playSurah 2".
    QStringList calls;
    QList<QuranAudioRange> lastRanges;
    QuranPassageOptions lastOptions;
    std::exception_ptr rangesError;
    std::exception_ptr surahError;
    // While set, setReciter answers only when the test finishes this promise.
    std::shared_ptr<QPromise<void>> heldReciter;

    QuranAudioPlaybackState playbackState() const override { return state; }
    QFuture<void> setReciter(const QString& id) override
    {
        calls << QStringLiteral("setReciter %1").arg(id);
        // The call is already logged while its answer is pending, so a test can look at the
        // waiting state and then finish the promise. The promise stays set until the test clears
        // it.
        if (heldReciter) {
            heldReciter->start();
            return heldReciter->future();
        }
        return done();
    }
    QFuture<void> setPlaybackSpeed(double speed) override
    {
        // Default number formatting drops trailing zeros: 1.0 is logged as "speed 1" and 1.5 as
        // "speed 1.5".
        calls << QStringLiteral("speed %1").arg(speed);
        return done();
    }
    QFuture<void> playSurah(int surah) override
    {
        calls << QStringLiteral("playSurah %1").arg(surah);
        return surahError ? failed(surahError) : done();
    }
    void setRepeatMode(QuranRepeatMode mode) override
    {
        // A mode other than one or all is logged as off.
        calls << QStringLiteral("repeat %1").arg(mode == QuranRepeatMode::one ? "one" : mode == QuranRepeatMode::all ? "all" : "off");
    }
    QFuture<void> playAyahRanges(const QList<QuranAudioRange>& ranges, const QuranPassageOptions& options) override
    {
        QStringList shown;
        // Surah 2 ayahs 1 to 5 and surah 3 ayahs 1 to 2 are logged as "ranges 2:1-5 3:1-2".
        for (const QuranAudioRange& range : ranges)
            shown << QStringLiteral("%1:%2-%3").arg(range.surah).arg(range.fromAyah).arg(range.toAyah);
        calls << QStringLiteral("ranges %1").arg(shown.join(u' '));
        // Kept even when rangesError is set, so a test of the failure can still inspect the
        // request.
        lastRanges = ranges;
        lastOptions = options;
        return rangesError ? failed(rangesError) : done();
    }
};

inline Recitation timedVoice(const QString& id)
{
    Recitation recitation;
    recitation.id = id;
    recitation.riwayah = QStringLiteral("حفص عن عاصم");
    recitation.arabicName = QStringLiteral("قارئ ") + id;
    recitation.audioType = QuranAudioType::surahWithAyahTimestamps;
    recitation.timingReadId = 7;
    return recitation;
}

// Built from timedVoice, so for the same id the two voices differ only in audio type and timing
// id.
inline Recitation untimedVoice(const QString& id)
{
    Recitation recitation = timedVoice(id);
    recitation.audioType = QuranAudioType::surahOnly;
    recitation.timingReadId.reset();
    return recitation;
}

class FakeDownloads final : public ListeningSetupDownloads
{
public:
    QString selected = QStringLiteral("timed");
    QList<Recitation> voices = {timedVoice(QStringLiteral("timed")), untimedVoice(QStringLiteral("untimed"))};
    // Keyed by surah alone: selecting another voice leaves these states as they are, so a test
    // that needs different ones must set them itself.
    QHash<int, SurahDownloadState> states;
    QStringList newIds;
    QList<int> refreshed;

    QString selectedReciterId() const override { return selected; }
    QList<Recitation> recitations() const override { return voices; }
    std::optional<Recitation> recitationOrNull(const QString& id) const override
    {
        for (const Recitation& voice : voices) {
            if (voice.id == id)
                return voice;
        }
        return std::nullopt;
    }
    bool isNewRecitation(const QString& id) const override { return newIds.contains(id); }
    QFuture<void> refreshOne(int surah) override
    {
        refreshed << surah;
        return done();
    }
    SurahDownloadState stateFor(int surah) const override
    {
        return states.value(surah, SurahDownloadState::defaultFor(surah));
    }
    QFuture<void> selectReciter(const QString& id) override
    {
        // The id is not checked against `voices`; an unknown one is kept, and recitationOrNull
        // then answers nullopt for it.
        selected = id;
        return done();
    }
};

// Tafsir audio with two voices, the first selected; its switches are recorded.
class FakeTafsir final : public ListeningTafsirAudio
{
public:
    bool isShown = true;
    QList<ListeningTafsirVoice> voiceList = {{QStringLiteral("tafsir_voice_1"), QStringLiteral("التفسير الميسر")},
                                             {QStringLiteral("tafsir_voice_2"), QStringLiteral("تفسير السعدي")}};
    QString selected = QStringLiteral("tafsir_voice_1");
    bool recitationFirst = true;
    bool goesOn = false;
    QStringList calls;

    bool shown() const override { return isShown; }
    QList<ListeningTafsirVoice> voices() const override { return voiceList; }
    QString selectedVoiceId() const override { return selected; }
    QString versesRiwayah() const override { return QStringLiteral("حفص عن عاصم"); }
    bool withRecitation() const override { return recitationFirst; }
    bool continues() const override { return goesOn; }
    void setTafsirOnly(bool on) override
    {
        // The bool is logged as a number, "tafsirOnly 1" or "tafsirOnly 0", and the stored flag
        // below takes the opposite value.
        calls << QStringLiteral("tafsirOnly %1").arg(on);
        recitationFirst = !on;
    }
    void setContinue(bool on) override
    {
        calls << QStringLiteral("continue %1").arg(on);
        goesOn = on;
    }
};

} // namespace sq::listening_testing
