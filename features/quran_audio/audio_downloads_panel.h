#pragma once

// The console's download rows: every surah of the download controller's selected voice with
// its status, progress, timings and update flag, the queue's state with its pause message,
// the catalogue refresh and the leftover offer, and the actions on them. Over the registered
// controller (or a given one, for tests); with none it lists nothing.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlEngine>

namespace sq {

class QuranAudioDownloadController;

class AudioDownloadsPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the audio console's")
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QVariantMap queue READ queue NOTIFY changed)
    Q_PROPERTY(QVariantMap catalog READ catalog NOTIFY changed)

public:
    explicit AudioDownloadsPanel(QObject* parent = nullptr);

    // Found in the registry on first use unless given.
    void setController(QuranAudioDownloadController* controller);
    QuranAudioDownloadController* controller();

    bool available() { return controller() != nullptr; }
    // surah, status, progress (0..1), bytes, totalBytes, timing, update, error, pending.
    QVariantList rows();
    // length, active, paused, message, running ("id:surah" or "").
    QVariantMap queue();
    // selected, refreshing, offline, error, leftover {reciterId, label, bytes} or empty.
    QVariantMap catalog();

    Q_INVOKABLE void download(int surah);
    Q_INVOKABLE void cancel(int surah);
    Q_INVOKABLE void remove(int surah);
    Q_INVOKABLE void repair(int surah);
    Q_INVOKABLE void downloadAll();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void refreshCatalog();
    Q_INVOKABLE void select(const QString& id);
    Q_INVOKABLE void keepLeftover();
    Q_INVOKABLE void deleteLeftover();

    // The test screen's scripted steps (test mode), for walks without a pointer:
    // SQ_GALLERY_DOWNLOAD (surahs, comma-separated) asks for them once the controller's
    // start-up steps ended, SQ_GALLERY_DOWNLOADS_RESUME=1 then resumes a held queue, and
    // SQ_GALLERY_DOWNLOAD_ACTION ("delete", "repair") acts on `surah` after
    // SQ_GALLERY_DOWNLOAD_ACTION_AFTER_MS (else 3000). SQ_GALLERY_DOWNLOADS_LOG=1 logs every
    // change of the queue, the catalogue and the surahs' statuses ("downloads: ...").
    void startGallery(int surah);

signals:
    void changed();

private:
    void logChange();

    QPointer<QuranAudioDownloadController> m_controller;
    bool m_looked = false;
    QString m_lastLogged;
};

} // namespace sq
