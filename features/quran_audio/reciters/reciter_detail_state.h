#pragma once

// The reciter screen's state: the voice it shows (gone from the catalogue, offered but not
// the selected one, or selected), its filter and picking, the surahs it lists (rebuilt when
// the filter, the voice or, under a filter, the filtered list changes: a row follows its own
// cell of the watcher), what plays now as the rows see it, the downloads card's counts and
// queue, and the screen's actions (play, pause or resume a surah, play all or shuffled,
// download, repair, cancel, delete, pick and download the picked). Every step after a wait
// checks the screen is still there; failures are toasts. QML: ReciterDetailState, inside
// ReciterDetailScreen.

#include "features/quran_audio/reciters/reciter_detail_rules.h"
#include "features/quran_audio/reciters/reciter_download_stats.h"
#include "features/quran_audio/reciters/surah_download_watcher.h"
#include "packages/quran_audio/recitation.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class ListeningEnginePort;
class QuranAudioService;
class ReciterDownloadsPort;

namespace reciter_messages {
inline const QString kRepairFirst = QStringLiteral("أصلح تنزيل السورة قبل تشغيلها.");
inline const QString kSurahFailed = QStringLiteral("تعذر تشغيل التلاوة. تحقق من الاتصال أو مصدر الصوت.");
inline const QString kQueueFailed = QStringLiteral("تعذر تشغيل التلاوة. تحقق من الاتصال.");
inline const QString kVoiceGone = QStringLiteral("هذا القارئ لم يعد في القائمة.");
} // namespace reciter_messages

class ReciterDetailState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString reciterId READ reciterId WRITE setReciterId NOTIFY pageChanged)
    // The voice.
    Q_PROPERTY(bool gone READ gone NOTIFY pageChanged)
    Q_PROPERTY(bool selected READ selected NOTIFY pageChanged)
    Q_PROPERTY(QString title READ title NOTIFY pageChanged)
    Q_PROPERTY(QString reciterName READ reciterName NOTIFY pageChanged)
    Q_PROPERTY(QString imageUrl READ imageUrl NOTIFY pageChanged)
    Q_PROPERTY(QString capabilityLine READ capabilityLine NOTIFY pageChanged)
    Q_PROPERTY(int total READ total NOTIFY pageChanged)
    // The filter bar: the labels shown, the selected one; the filter by its position.
    Q_PROPERTY(int filter READ filter WRITE setFilter NOTIFY listChanged)
    Q_PROPERTY(QStringList filterLabels READ filterLabels NOTIFY filterBarChanged)
    Q_PROPERTY(int filterIndex READ filterIndex NOTIFY filterBarChanged)
    // The list.
    Q_PROPERTY(QVariantList visibleSurahs READ visibleSurahsValue NOTIFY listChanged)
    Q_PROPERTY(QString countLine READ countLine NOTIFY listChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY listChanged)
    Q_PROPERTY(int listBuilds READ listBuilds NOTIFY listChanged)
    // Picking.
    Q_PROPERTY(bool picking READ picking NOTIFY pickChanged)
    Q_PROPERTY(int pickedCount READ pickedCount NOTIFY pickChanged)
    Q_PROPERTY(QString pickBarLabel READ pickBarText NOTIFY pickChanged)
    Q_PROPERTY(int pickRevision READ pickRevision NOTIFY pickChanged)
    // The downloads card.
    Q_PROPERTY(sq::ReciterDownloadStats stats READ stats NOTIFY statsChanged)
    Q_PROPERTY(QVariantList statPills READ statPills NOTIFY statsChanged)
    Q_PROPERTY(double savedFraction READ savedFractionValue NOTIFY statsChanged)
    Q_PROPERTY(int queueLength READ queueLength NOTIFY queueChanged)
    Q_PROPERTY(bool downloadsPaused READ downloadsPaused NOTIFY queueChanged)
    Q_PROPERTY(QString queueLine READ queueLine NOTIFY queueChanged)
    Q_PROPERTY(bool queueLineIsError READ queueLineIsError NOTIFY queueChanged)
    // Playback.
    Q_PROPERTY(bool hasEngine READ hasEngine NOTIFY engineChanged)
    Q_PROPERTY(QObject* engine READ engineObject NOTIFY engineChanged)
    Q_PROPERTY(int nowPlayingRevision READ nowPlayingRevision NOTIFY nowPlayingChanged)

public:
    explicit ReciterDetailState(QObject* parent = nullptr);
    // Tests hand in their doubles (not owned; they outlive the state).
    ReciterDetailState(ReciterDownloadsPort& downloads, ListeningEnginePort& engine, QObject* parent = nullptr);
    ~ReciterDetailState() override;

    // Moves the state onto other ports (the views' tests hand in their doubles).
    void usePorts(ReciterDownloadsPort& downloads, ListeningEnginePort& engine);
    // The Quran's surahs in order (the reader controller's; 1..114 without one).
    void setQuranSurahs(std::function<QList<int>()> surahs) { m_quranSurahs = std::move(surahs); }

    QString reciterId() const { return m_reciterId; }
    void setReciterId(const QString& id);

    bool gone() const { return !m_recitation.has_value(); }
    bool selected() const { return m_selected; }
    QString title() const;
    QString reciterName() const;
    QString imageUrl() const;
    QString capabilityLine() const;
    int total() const;
    int filter() const { return int(m_filter); }
    void setFilter(int filter);
    QStringList filterLabels() const;
    int filterIndex() const;
    const QList<int>& visible() const { return m_visible; }
    QVariantList visibleSurahsValue() const;
    QString countLine() const;
    QString emptyText() const { return surahFilterEmptyText(m_filter); }
    int listBuilds() const { return m_listBuilds; }
    bool picking() const { return m_picking; }
    int pickedCount() const { return int(m_picked.size()); }
    const QList<int>& picked() const { return m_picked; }
    QString pickBarText() const { return pickBarLabel(pickedCount()); }
    int pickRevision() const { return m_pickRevision; }
    ReciterDownloadStats stats() const;
    QVariantList statPills() const;
    double savedFractionValue() const;
    int queueLength() const;
    bool downloadsPaused() const;
    QString queueLine() const;
    bool queueLineIsError() const;
    bool hasEngine() const;
    QObject* engineObject() const;
    int nowPlayingRevision() const { return m_nowPlayingRevision; }
    const std::optional<NowPlaying>& nowPlaying() const { return m_nowPlaying; }
    SurahDownloadWatcher* watcher() const { return m_watcher.get(); }

    Q_INVOKABLE sq::SurahStateCell* cell(int surah);
    // SurahPlayback by position.
    Q_INVOKABLE int playbackOf(int surah) const;
    Q_INVOKABLE bool isPicked(int surah) const { return m_picked.contains(surah); }
    Q_INVOKABLE QString surahName(int surah) const;

    Q_INVOKABLE void togglePlay(int surah);
    Q_INVOKABLE void playAll(bool shuffle);
    QList<QuranQueueItem> queueForThisReciter() const;
    Q_INVOKABLE void startPicking();
    Q_INVOKABLE void stopPicking();
    Q_INVOKABLE void togglePick(int surah);
    Q_INVOKABLE void selectAllNotDownloaded();
    Q_INVOKABLE void downloadPicked();
    Q_INVOKABLE void refresh();
    // The not-selected card's action: this voice becomes the selected one.
    Q_INVOKABLE void selectThis();
    Q_INVOKABLE void download(int surah);
    Q_INVOKABLE void repair(int surah);
    Q_INVOKABLE void cancel(int surah);
    // After the view's confirmation.
    Q_INVOKABLE void deleteSurah(int surah);
    Q_INVOKABLE void downloadAll();
    Q_INVOKABLE void pauseDownloads();
    Q_INVOKABLE void resumeDownloads();
    Q_INVOKABLE void stopDownloads();

signals:
    void pageChanged();
    void filterBarChanged();
    void listChanged();
    void pickChanged();
    void statsChanged();
    void queueChanged();
    void engineChanged();
    void nowPlayingChanged();
    // icon: "retry", "info".
    void toastRequested(const QString& text, const QString& icon);

private:
    void connectPorts();
    void attachEngine();
    void onVoices();
    void onStatesChanged();
    void onPlayback();
    void rebuildList();
    QList<int> computeVisible() const;
    QList<int> quranSurahs() const;
    void toast(const QString& text, const QString& icon) { emit toastRequested(text, icon); }
    void playSurahNow(int surah);

    std::unique_ptr<ReciterDownloadsPort> m_ownDownloads;
    std::unique_ptr<ListeningEnginePort> m_ownEngine;
    ReciterDownloadsPort* m_downloads = nullptr;
    ListeningEnginePort* m_engine = nullptr;
    std::unique_ptr<SurahDownloadWatcher> m_watcher;
    QList<QMetaObject::Connection> m_connections;
    QPointer<QuranAudioService> m_service;
    QMetaObject::Connection m_playbackConnection;
    std::function<QList<int>()> m_quranSurahs;

    QString m_reciterId;
    std::optional<Recitation> m_recitation;
    bool m_selected = false;
    SurahFilter m_filter = SurahFilter::all;
    bool m_repairShown = false;
    QList<int> m_visible;
    int m_listBuilds = 0;
    bool m_picking = false;
    QList<int> m_picked;
    int m_pickRevision = 0;
    std::optional<NowPlaying> m_nowPlaying;
    int m_nowPlayingRevision = 0;
};

// A surah's name on a voice's page: the reader controller's, else the engine's.
QString voicePageSurahName(int surah);

} // namespace sq
