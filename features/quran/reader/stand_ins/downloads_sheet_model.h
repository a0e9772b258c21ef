#pragma once

// The rows of the plain recitation downloads sheet that stands in for the audio room's
// QuranAudioDownloadsSheet: every surah of the download controller's selected voice with its
// name, a status line and whether it can be played, downloaded or cancelled, and those
// actions. The sheet's play action is the reader's. In QML: QuranAudioDownloadsSheetModel.

#include "features/quran/controller/quran_controller.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {

class SurahDownloadState;

class QuranAudioDownloadsSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sq::QuranAudioDownloadController* downloads READ downloads WRITE setDownloads NOTIFY changed)
    Q_PROPERTY(sq::QuranController* controller READ controller WRITE setController NOTIFY changed)
    Q_PROPERTY(QString reciterName READ reciterName NOTIFY changed)
    // surah, name, status, progress (0..1), canPlay, canDownload, canCancel.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    explicit QuranAudioDownloadsSheetModel(QObject* parent = nullptr);

    QuranAudioDownloadController* downloads() const { return m_downloads; }
    void setDownloads(QuranAudioDownloadController* downloads);
    QuranController* controller() const { return m_controller; }
    void setController(QuranController* controller);
    QString reciterName() const;
    QVariantList rows() const;

    Q_INVOKABLE void download(int surah);
    Q_INVOKABLE void cancel(int surah);

    // The row's status line.
    static QString statusText(const SurahDownloadState& state);

signals:
    void changed();

private:
    QPointer<QuranAudioDownloadController> m_downloads;
    QPointer<QuranController> m_controller;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace sq
