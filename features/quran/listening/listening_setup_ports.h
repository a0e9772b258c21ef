#pragma once

// What the set-up sheet reaches of the rest of the program, one port per neighbour so that
// its tests script each: the reader's text and page, the recitation engine, and the
// downloads with their voices. listening_setup_services.h has the ones over the real services.

#include "data/quran/quran_models.h"
#include "data/quran/thumun_model.h"
#include "features/quran/listening/listening_setup_rules.h"
#include "features/quran_audio/downloads/surah_download_state.h"
#include "packages/quran_audio/quran_audio_playback_state.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/recitation.h"

#include <QtCore/QFuture>
#include <QtCore/QList>

#include <optional>

namespace sq {

class ListeningSetupQuran
{
public:
    virtual ~ListeningSetupQuran() = default;
    virtual QList<SurahModel> surahs() const = 0;
    virtual int currentPage() const = 0;
    virtual int currentSurah() const = 0;
    virtual QFuture<QList<PageAyahEntry>> ayahsOnPage(int page) = 0;
    virtual QFuture<QList<JuzStartRow>> juzStarts() = 0;
    virtual QList<ThumunModel> thumuns() const = 0;
    virtual QList<ThumunModel> firstThumnPerJuz() const = 0;
    virtual QList<ThumunModel> firstThumnPerHizb() const = 0;
    // Where a thumn opens; none when it cannot be found.
    virtual QFuture<std::optional<AyahPlace>> thumnOpening(const ThumunModel& thumn) = 0;
};

class ListeningSetupEngine
{
public:
    virtual ~ListeningSetupEngine() = default;
    virtual QuranAudioPlaybackState playbackState() const = 0;
    virtual QFuture<void> setReciter(const QString& id) = 0;
    virtual QFuture<void> setPlaybackSpeed(double speed) = 0;
    virtual QFuture<void> playSurah(int surah) = 0;
    virtual void setRepeatMode(QuranRepeatMode mode) = 0;
    virtual QFuture<void> playAyahRanges(const QList<QuranAudioRange>& ranges, const QuranPassageOptions& options) = 0;
};

class ListeningSetupDownloads
{
public:
    virtual ~ListeningSetupDownloads() = default;
    virtual QString selectedReciterId() const = 0;
    virtual QList<Recitation> recitations() const = 0;
    // None for an id that left the catalogue.
    virtual std::optional<Recitation> recitationOrNull(const QString& id) const = 0;
    virtual bool isNewRecitation(const QString& id) const = 0;
    virtual QFuture<void> refreshOne(int surah) = 0;
    virtual SurahDownloadState stateFor(int surah) const = 0;
    virtual QFuture<void> selectReciter(const QString& id) = 0;
};

// The sheet's neighbours; a null engine or settings means none is registered.
struct ListeningSetupServices
{
    ListeningSetupQuran* quran = nullptr;
    ListeningSetupEngine* engine = nullptr;
    ListeningSetupDownloads* downloads = nullptr;
    class SettingsController* settings = nullptr;
};

} // namespace sq
