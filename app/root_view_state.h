#pragma once

#include <QtCore/QObject>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace sq {

class SettingsController;

// The user's text scale as views see it: smaller scales pass unchanged, larger ones stop at 1.3.
double capTextScale(double systemScale);

// The system's text scale. The desktop has none beyond its display scaling (which Qt
// applies already): 1.0, or in test mode the value of "SQ_TEXT_SCALE".
double systemTextScale();

// What the root view does besides laying out its frame. On its first build it makes sure
// a SettingsController is registered and runs the initial binding once per process; it
// installs the capped text scale, attaches the recitation-practice look, reports the
// palette's darkness as the brightness views see, keeps the application's locale and
// direction on the interface language, and reacts to the application's life cycle: on
// resume it refreshes the home-screen widgets, on pause it re-plans the reading reminders.
// In QML: QirfaAppState { } inside QirfaApp.
class QirfaAppState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(double textScale READ textScale NOTIFY textScaleChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(Qt::LayoutDirection layoutDirection READ layoutDirection NOTIFY localeChanged)
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY localeChanged)
    Q_PROPERTY(QStringList supportedLanguages READ supportedLanguages CONSTANT)

public:
    explicit QirfaAppState(QObject* parent = nullptr);
    ~QirfaAppState() override;

    double textScale() const { return m_textScale; }
    bool dark() const { return m_dark; }
    Qt::LayoutDirection layoutDirection() const;
    QString languageCode() const;
    QStringList supportedLanguages() const;

    void classBegin() override {}
    void componentComplete() override;

    // The life-cycle reactions, for tests (the application's state changes call them).
    void resumed();
    void paused();

    // Whether the initial binding has run in this process.
    static bool bindingDone();
    static void resetForTesting();

signals:
    void textScaleChanged();
    void darkChanged();
    void localeChanged();
    // The settings asked the whole application to rebuild.
    void rebuildRequested();

private:
    void build();
    void onApplicationState(Qt::ApplicationState state);
    void onLanguage();

    double m_textScale = 1.0;
    bool m_dark = false;
    Qt::ApplicationState m_lastState = Qt::ApplicationActive;
    QMetaObject::Connection m_stateConnection;
    QMetaObject::Connection m_languageConnection;
};

} // namespace sq
