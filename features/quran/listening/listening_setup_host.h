#pragma once

// The set-up sheet over the real services, for QuranAudioDownloadsSheet: once it has the
// reader controller and the download controller it opens a session over them, the engine,
// the source provider and the settings of the registry, and follows their changes. The
// session ends with the host, that is when the sheet closes.

#include "features/quran/listening/listening_sheet_session.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace sq {

class ListeningSetupHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controller WRITE setController NOTIFY inputsChanged)
    Q_PROPERTY(QObject* downloadController READ downloadController WRITE setDownloadController NOTIFY inputsChanged)
    Q_PROPERTY(sq::ListeningSetupState* state READ state NOTIFY sessionChanged)
    Q_PROPERTY(QVariantMap panel READ panel NOTIFY panelChanged)
    Q_PROPERTY(sq::ListeningTafsirSection* tafsir READ tafsir NOTIFY sessionChanged)

public:
    explicit ListeningSetupHost(QObject* parent = nullptr);
    ~ListeningSetupHost() override;

    QObject* controller() const { return m_controller; }
    void setController(QObject* controller);
    QObject* downloadController() const { return m_downloadController; }
    void setDownloadController(QObject* controller);
    ListeningSetupState* state() const;
    ListeningTafsirSection* tafsir() const { return m_session ? m_session->tafsir() : nullptr; }
    QVariantMap panel() const;

    Q_INVOKABLE void pressPrimary();
    Q_INVOKABLE void pressAction();
    // A picker's height in a window of this size (short, medium and tall windows' factors).
    Q_INVOKABLE static double heightFactor(double width, double height, double shortFactor, double mediumFactor,
                                           double tallFactor);

signals:
    void inputsChanged();
    void sessionChanged();
    void panelChanged();
    void playRequested(int surah);

private:
    struct Ports;
    void open();

    QPointer<QObject> m_controller;
    QPointer<QObject> m_downloadController;
    std::unique_ptr<Ports> m_ports;
    std::unique_ptr<ListeningSheetSession> m_session;
};

} // namespace sq
