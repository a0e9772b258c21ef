#pragma once

// What the reciter views reach of the download controller, through one narrow port: the
// voices offered and the selected one, the selected voice's surah states, the queue's facts
// and the commands. The registry's version looks the controller up at the moment of use
// (absent: nothing offered, commands do nothing); features/quran_audio/testing has a
// scripted double.

#include "features/quran_audio/downloads/surah_download_state.h"
#include "packages/quran_audio/recitation.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <optional>

namespace sq {

class QuranAudioDownloadController;

class ReciterDownloadsPort : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool present() const = 0;
    virtual QList<Recitation> recitations() const = 0;
    virtual QString selectedReciterId() const = 0;
    virtual QHash<int, SurahDownloadState> surahStates() const = 0;
    // The published state, or a fresh default.
    virtual SurahDownloadState stateFor(int surah) const = 0;
    virtual int queueLength() const = 0;
    virtual bool downloadsPaused() const = 0;
    virtual std::optional<QString> errorText() const = 0;
    // The catalogue: a refresh under way, the last refresh's failure, and whether the voices
    // shown are the copy saved on the device.
    virtual bool catalogRefreshing() const = 0;
    virtual std::optional<QString> catalogError() const = 0;
    virtual bool catalogOffline() const = 0;
    // Whether the catalogue's ranking still marks the voice new.
    virtual bool isNewRecitation(const QString& id) const = 0;

    // Fail for an unknown id (the selection is unchanged).
    virtual QFuture<void> selectReciter(const QString& id, bool revoice) = 0;
    virtual QFuture<void> refreshAll() = 0;
    // Fails when the catalogue could not be refreshed.
    virtual QFuture<void> refreshCatalog() = 0;
    virtual QFuture<void> refreshOne(int surah) = 0;
    virtual QFuture<void> downloadSurah(int surah) = 0;
    virtual QFuture<void> downloadSurahs(const QList<int>& surahs) = 0;
    virtual QFuture<void> downloadAllSurahs() = 0;
    virtual QFuture<void> repairSurah(int surah) = 0;
    virtual QFuture<void> deleteSurah(int surah) = 0;
    virtual void cancelSurah(int surah) = 0;
    virtual void pauseDownloads() = 0;
    virtual void resumeDownloads() = 0;
    virtual void stopDownloads() = 0;

    // The recitation of that id among the offered ones.
    std::optional<Recitation> recitationOf(const QString& id) const;

signals:
    void recitationsChanged();
    void selectionChanged();
    void statesChanged();
    void queueChanged();
    void catalogChanged();
};

// Over the registered download controller; follows the controller it last found.
class RegistryReciterDownloads final : public ReciterDownloadsPort
{
    Q_OBJECT

public:
    using ReciterDownloadsPort::ReciterDownloadsPort;

    bool present() const override;
    QList<Recitation> recitations() const override;
    QString selectedReciterId() const override;
    QHash<int, SurahDownloadState> surahStates() const override;
    SurahDownloadState stateFor(int surah) const override;
    int queueLength() const override;
    bool downloadsPaused() const override;
    std::optional<QString> errorText() const override;
    bool catalogRefreshing() const override;
    std::optional<QString> catalogError() const override;
    bool catalogOffline() const override;
    bool isNewRecitation(const QString& id) const override;
    QFuture<void> selectReciter(const QString& id, bool revoice) override;
    QFuture<void> refreshAll() override;
    QFuture<void> refreshCatalog() override;
    QFuture<void> refreshOne(int surah) override;
    QFuture<void> downloadSurah(int surah) override;
    QFuture<void> downloadSurahs(const QList<int>& surahs) override;
    QFuture<void> downloadAllSurahs() override;
    QFuture<void> repairSurah(int surah) override;
    QFuture<void> deleteSurah(int surah) override;
    void cancelSurah(int surah) override;
    void pauseDownloads() override;
    void resumeDownloads() override;
    void stopDownloads() override;

    // Looks the controller up (and follows a new one).
    QuranAudioDownloadController* controller() const;

private:
    mutable QPointer<QuranAudioDownloadController> m_followed;
    mutable QList<QMetaObject::Connection> m_connections;
};

} // namespace sq
