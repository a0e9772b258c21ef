#pragma once

// The page of one tafsir voice, as rules: who reads and which book, how much is on the device,
// the two buttons (from the book's start; choose this voice) and one row per surah in the
// recitation interface's download model (play, pause or resume, download, cancel, delete).
// Playback marks follow the engine only when (voice, surah, playing) changes; the rows follow
// the downloads. Without a controller or with a voice the catalogue lacks it is `known` false.
// QML: TafsirVoiceDetailState inside TafsirVoiceDetailScreen.

#include "features/quran_audio/reciters/surah_download_watcher.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

class QuranAudioService;
class TafsirAudioController;

class TafsirVoiceDetailState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString voiceId READ voiceId WRITE setVoiceId NOTIFY voiceChanged)
    Q_PROPERTY(bool known READ known NOTIFY voiceChanged)
    Q_PROPERTY(QString name READ name NOTIFY voiceChanged)
    Q_PROPERTY(QString bookLine READ bookLine NOTIFY voiceChanged)
    Q_PROPERTY(QString versesLine READ versesLine NOTIFY voiceChanged)
    Q_PROPERTY(bool selected READ selected NOTIFY voiceChanged)
    Q_PROPERTY(QString spokenName READ spokenName NOTIFY voiceChanged)
    Q_PROPERTY(QString downloadedCount READ downloadedCount NOTIFY downloadsChanged)
    Q_PROPERTY(QString downloadedTail READ downloadedTail CONSTANT)
    Q_PROPERTY(double downloadedFraction READ downloadedFraction NOTIFY downloadsChanged)
    Q_PROPERTY(QString sentence READ sentence NOTIFY downloadsChanged)
    Q_PROPERTY(bool statsShown READ statsShown NOTIFY downloadsChanged)
    Q_PROPERTY(QVariantList statPills READ statPills NOTIFY downloadsChanged)
    Q_PROPERTY(QVariantList surahs READ surahs CONSTANT)
    Q_PROPERTY(QString countLine READ countLine CONSTANT)
    Q_PROPERTY(int nowPlayingRevision READ nowPlayingRevision NOTIFY nowPlayingChanged)
    Q_PROPERTY(QObject* engine READ engine CONSTANT)
    Q_PROPERTY(bool hasEngine READ hasEngine CONSTANT)

public:
    explicit TafsirVoiceDetailState(QObject* parent = nullptr);
    ~TafsirVoiceDetailState() override;

    QString voiceId() const { return m_voiceId; }
    void setVoiceId(const QString& id);
    bool known() const;
    QString name() const;
    QString bookLine() const;
    QString versesLine() const;
    bool selected() const;
    QString spokenName() const;
    QString downloadedCount() const;
    static QString downloadedTail();
    double downloadedFraction() const;
    QString sentence() const;
    bool statsShown() const;
    QVariantList statPills() const;
    QVariantList surahs() const;
    QString countLine() const;
    int nowPlayingRevision() const { return m_nowPlayingRevision; }
    QObject* engine() const;
    bool hasEngine() const { return engine() != nullptr; }

    Q_INVOKABLE sq::SurahStateCell* cell(int surah);
    Q_INVOKABLE QString statusText(int surah) const;
    // SurahPlayback by position: 0 none, 1 playing, 2 paused.
    Q_INVOKABLE int playbackOf(int surah) const;
    Q_INVOKABLE QString surahName(int surah) const;
    Q_INVOKABLE void toggle(int surah);
    Q_INVOKABLE void download(int surah);
    Q_INVOKABLE void cancel(int surah);
    // After the view's confirmation: cancels a running download first, then deletes.
    Q_INVOKABLE void remove(int surah);
    Q_INVOKABLE void selectVoice();

signals:
    void voiceChanged();
    void downloadsChanged();
    void nowPlayingChanged();
    void toastRequested(const QString& text);

private:
    struct Mark
    {
        int surah = 0;
        bool playing = false;
        bool operator==(const Mark&) const = default;
    };
    void onPlayback();
    void onDownloads();
    int downloaded() const;

    QPointer<TafsirAudioController> m_controller;
    QString m_voiceId;
    std::optional<Mark> m_mark;
    int m_nowPlayingRevision = 0;
    QHash<int, SurahStateCell*> m_cells;
};

} // namespace sq
