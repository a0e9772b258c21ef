#pragma once

// The recitation engine (QuranAudioService) and the download controller as the reader's
// recitation commands, its follower and its offers use them. The registry's pair is looked up
// at each use, and either may be missing; tests script their own. UI thread only.

#include "features/quran_audio/downloads/quran_audio_download_controller.h"
#include "features/quran_audio/downloads/surah_download_state.h"
#include "packages/quran_audio/quran_audio_playback_state.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_repeat_gap.h"
#include "packages/quran_audio/quran_resume_point.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>

#include <functional>
#include <optional>

namespace sq {

class ReaderRecitationAudio : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // From now on the signals follow the engine and the controller (those there now).
    virtual void attach() {}

    // --- the engine
    virtual bool hasPlayer() const = 0;
    // Its published state (a default, idle one without an engine).
    virtual QuranAudioPlaybackState playback() const = 0;
    virtual QFuture<void> pause() = 0;
    virtual QFuture<void> resume() = 0;
    virtual QFuture<bool> resumeSurah(int surah, int eachAyah, QuranRepeatGap gap) = 0;
    virtual QFuture<void> setReciter(const QString& id) = 0;
    // One ayah on (delta > 0) or back; none where the step lands nowhere (a surah's end).
    virtual QFuture<std::optional<QuranStepPlace>> stepAyah(int delta) = 0;
    virtual QFuture<void> playSurah(int surah) = 0;
    // One ayah; one ayah heard `count` times (-1 without end) with the gap, then the surah on.
    virtual QFuture<void> playAyah(int surah, int ayah) = 0;
    virtual QFuture<void> repeatAyah(int surah, int ayah, int count, QuranRepeatGap gap) = 0;
    // The surah from an ayah on, each ayah heard `eachAyah` times (0: once) with the gap.
    virtual QFuture<void> playFromAyah(int surah, int ayah, int eachAyah, QuranRepeatGap gap) = 0;
    // As the saved listening settings ask (saved_settings_playback.h).
    virtual QFuture<void> playSurahAsSaved(int surah) = 0;
    virtual QFuture<void> resumeOrPlaySurahAsSaved(int surah) = 0;
    virtual int savedEachAyahRepeat() const = 0;
    virtual QuranRepeatGap savedAyahRepeatGap() const = 0;
    virtual std::optional<QuranResumeOffer> resumeOffer() const = 0;
    // Runs `show` when the long-ayah seek hint is due for this state (once per installation),
    // decided once the preference store is ready; nothing once `context` is gone.
    virtual void offerLongAyahHint(const QuranAudioPlaybackState& state, QObject* context,
                                   std::function<void()> show) = 0;

    // --- the download controller
    virtual bool hasDownloads() const = 0;
    virtual QString selectedReciter() const = 0;
    virtual QFuture<void> refreshOne(int surah) = 0;
    virtual SurahDownloadState stateFor(int surah) const = 0;
    virtual QFuture<void> downloadSurah(int surah) = 0;
    virtual std::optional<LeftoverRecordings> leftovers() const = 0;

signals:
    // The engine published a state; the controller's leftover recordings changed.
    void playbackChanged();
    void leftoversChanged();
};

// The registered engine and controller, looked up at each use; attach() listens to those
// registered then.
class RegistryRecitationAudio final : public ReaderRecitationAudio
{
    Q_OBJECT

public:
    using ReaderRecitationAudio::ReaderRecitationAudio;

    void attach() override;

    bool hasPlayer() const override;
    QuranAudioPlaybackState playback() const override;
    QFuture<void> pause() override;
    QFuture<std::optional<QuranStepPlace>> stepAyah(int delta) override;
    QFuture<void> resume() override;
    QFuture<bool> resumeSurah(int surah, int eachAyah, QuranRepeatGap gap) override;
    QFuture<void> setReciter(const QString& id) override;
    QFuture<void> playSurah(int surah) override;
    QFuture<void> playAyah(int surah, int ayah) override;
    QFuture<void> repeatAyah(int surah, int ayah, int count, QuranRepeatGap gap) override;
    QFuture<void> playFromAyah(int surah, int ayah, int eachAyah, QuranRepeatGap gap) override;
    QFuture<void> playSurahAsSaved(int surah) override;
    QFuture<void> resumeOrPlaySurahAsSaved(int surah) override;
    int savedEachAyahRepeat() const override;
    QuranRepeatGap savedAyahRepeatGap() const override;
    std::optional<QuranResumeOffer> resumeOffer() const override;
    void offerLongAyahHint(const QuranAudioPlaybackState& state, QObject* context,
                           std::function<void()> show) override;

    bool hasDownloads() const override;
    QString selectedReciter() const override;
    QFuture<void> refreshOne(int surah) override;
    SurahDownloadState stateFor(int surah) const override;
    QFuture<void> downloadSurah(int surah) override;
    std::optional<LeftoverRecordings> leftovers() const override;
};

} // namespace sq
