/*
 * Declares the three adapters through which the sheet's abstract ports reach live objects. Each
 * one keeps plain references and owns nothing, so the controllers, the engine and the source
 * provider must outlive it. Tests can put scripted ports in their place because the sheet knows
 * only the base classes.
 */
#pragma once

// The set-up sheet's ports over the real services: the reader controller, the recitation
// engine, and the download controller with its source provider.

#include "features/quran/listening/listening_setup_ports.h"

namespace sq {

// Only references to these three are needed here, so their headers are left to the source file.
// QuranAudioService comes in with the ports header.
class QuranAudioDownloadController;
class QuranAudioSourceProvider;
class QuranController;

class ControllerListeningQuran final : public ListeningSetupQuran
{
public:
    explicit ControllerListeningQuran(QuranController& controller) : m_controller(controller) {}
    QList<SurahModel> surahs() const override;
    int currentPage() const override;
    int currentSurah() const override;
    QFuture<QList<PageAyahEntry>> ayahsOnPage(int page) override;
    QFuture<QList<JuzStartRow>> juzStarts() override;
    QList<ThumunModel> thumuns() const override;
    QList<ThumunModel> firstThumnPerJuz() const override;
    QList<ThumunModel> firstThumnPerHizb() const override;
    QFuture<std::optional<AyahPlace>> thumnOpening(const ThumunModel& thumn) override;

private:
    QuranController& m_controller;
};

class ServiceListeningEngine final : public ListeningSetupEngine
{
public:
    // Built only when an engine exists; its absence is shown by a null pointer in
    // ListeningSetupServices, not by this class.
    explicit ServiceListeningEngine(QuranAudioService& service) : m_service(service) {}
    QuranAudioPlaybackState playbackState() const override;
    QFuture<void> setReciter(const QString& id) override;
    QFuture<void> setPlaybackSpeed(double speed) override;
    QFuture<void> playSurah(int surah) override;
    void setRepeatMode(QuranRepeatMode mode) override;
    QFuture<void> playAyahRanges(const QList<QuranAudioRange>& ranges, const QuranPassageOptions& options) override;

private:
    QuranAudioService& m_service;
};

class ControllerListeningDownloads final : public ListeningSetupDownloads
{
public:
    // Both objects are needed because neither alone answers the port: the provider looks voices up
    // by id, and the controller holds the selection and the download states.
    ControllerListeningDownloads(QuranAudioDownloadController& controller, QuranAudioSourceProvider& sources)
        : m_controller(controller), m_sources(sources)
    {
    }
    QString selectedReciterId() const override;
    QList<Recitation> recitations() const override;
    std::optional<Recitation> recitationOrNull(const QString& id) const override;
    bool isNewRecitation(const QString& id) const override;
    QFuture<void> refreshOne(int surah) override;
    SurahDownloadState stateFor(int surah) const override;
    QFuture<void> selectReciter(const QString& id) override;

private:
    QuranAudioDownloadController& m_controller;
    QuranAudioSourceProvider& m_sources;
};

} // namespace sq
