#pragma once

// The selected voice's surah states, surah by surah, for the reciter views: one cell per surah
// asked for (made on first request from the controller's state), republished only when that
// surah's state changes; the counts, republished only when a count changes; and a revision
// raised after every synchronisation. A row listens to its own cell alone, so a progress tick
// of one surah rebuilds that row only.

#include "features/quran_audio/reciters/reciter_download_stats.h"
#include "features/quran_audio/reciters/surah_download_rows.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace sq {

class ReciterDownloadsPort;

// One surah's observable state with what its row shows.
class SurahStateCell : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by SurahDownloadWatcher")
    Q_PROPERTY(int surah READ surah CONSTANT)
    Q_PROPERTY(sq::SurahDownloadState state READ state NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool broken READ broken NOTIFY changed)
    Q_PROPERTY(bool inProgress READ inProgress NOTIFY changed)
    // While the total size is not known the progress shows running, not filling.
    Q_PROPERTY(bool indeterminate READ indeterminate NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    // {kind, icon, tone, tooltip, label, action} of the row's state control.
    Q_PROPERTY(QVariantMap control READ control NOTIFY changed)
    Q_PROPERTY(int publications READ publications NOTIFY changed)
    // What the row does with a tap when its surah is not the one playing or paused (that one
    // always plays), whether pick mode may pick it, and its accessible name ("سورة <name>، "
    // and the status) once its row has named it. Properties, so a row's bindings follow them.
    Q_PROPERTY(bool playable READ playable NOTIFY changed)
    Q_PROPERTY(bool pickable READ pickable NOTIFY changed)
    Q_PROPERTY(QString surahName READ surahName WRITE setSurahName NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)

public:
    SurahStateCell(int surah, const SurahDownloadState& state, QObject* parent);

    int surah() const { return m_surah; }
    const SurahDownloadState& state() const { return m_state; }
    // Stores and tells only a state that differs.
    bool store(const SurahDownloadState& state);

    QString statusText() const { return surahDownloadStatusText(m_state); }
    bool broken() const { return m_state.hasBrokenLocalAudio(); }
    bool inProgress() const { return isSurahDownloadInProgress(m_state); }
    bool indeterminate() const { return !m_state.totalBytes.has_value(); }
    double progress() const { return m_state.progress; }
    QVariantMap control() const;
    int publications() const { return m_publications; }

    bool playable() const;
    // playback: SurahPlayback by position.
    bool playableIn(int playback) const;
    bool pickable() const;
    const QString& surahName() const { return m_surahName; }
    void setSurahName(const QString& name);
    QString accessibleName() const;

signals:
    void changed();

private:
    int m_surah;
    SurahDownloadState m_state;
    QString m_surahName;
    int m_publications = 0;
};

class SurahDownloadWatcher : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reciter views")
    Q_PROPERTY(sq::ReciterDownloadStats stats READ stats NOTIFY statsChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    // Subscribes to the port's states and synchronises once.
    explicit SurahDownloadWatcher(ReciterDownloadsPort& port, QObject* parent = nullptr);
    ~SurahDownloadWatcher() override;

    // The surah's cell, made on first request.
    Q_INVOKABLE sq::SurahStateCell* cell(int surah);
    bool hasCell(int surah) const { return m_cells.contains(surah); }
    const ReciterDownloadStats& stats() const { return m_stats; }
    int revision() const { return m_revision; }
    // Tests: how often the counts were republished.
    int statsPublications() const { return m_statsPublications; }

    void sync();
    // Drops the subscription and every cell; the watcher is not used again.
    void dispose();

signals:
    void statsChanged();
    void revisionChanged();

private:
    QPointer<ReciterDownloadsPort> m_port;
    QMetaObject::Connection m_subscription;
    QHash<int, SurahStateCell*> m_cells;
    ReciterDownloadStats m_stats;
    int m_revision = 0;
    int m_statsPublications = 0;
};

} // namespace sq
