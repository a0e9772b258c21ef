#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <optional>

class QJSEngine;
class QQmlComponent;
class QQmlEngine;

namespace sq {

// The support pages' actions that the settings and the reader menu call: the about and help
// screens pushed over the shell, the support chat (AppSupport::open), the what's-new archive
// (a placeholder page until notices exist), the app's share request (recorded until the share
// port exists) and the reader's tour (back to the shell first, then the guide service's
// request). In QML: the singleton AppSupportActions.
class AppSupportActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int shareRequests READ shareRequests NOTIFY shareRequested)

public:
    static AppSupportActions* instance();
    static AppSupportActions* create(QQmlEngine* engine, QJSEngine*);

    // Each pushes its screen on the root navigator; `context` names the engine (a QML item),
    // else the engine that made the singleton. The support chat is pushed once its controller
    // exists, while the context is still shown.
    Q_INVOKABLE bool openAbout(QObject* context = nullptr);
    Q_INVOKABLE bool openHelp(QObject* context = nullptr);
    Q_INVOKABLE bool openSupport(QObject* context = nullptr);
    Q_INVOKABLE bool showWhatsNewArchive(QObject* context = nullptr);
    // The share sheet anchored on the item: recorded (count and anchor) for now.
    Q_INVOKABLE void shareApp(QQuickItem* anchor = nullptr);
    // Asks for the reader's tour; the shell shows the mushaf tab for it.
    Q_INVOKABLE void requestReaderTour();
    // From a screen above the shell: every route above it closes first.
    Q_INVOKABLE void startReaderTourFromAbove();

    int shareRequests() const { return m_shareRequests; }
    std::optional<QRectF> lastShareAnchor() const { return m_lastShareAnchor; }

signals:
    void shareRequested();

private:
    AppSupportActions() = default;
    QQmlEngine* engineFor(QObject* context) const;
    bool pushScreen(const QString& file, QObject* context, const QVariantMap& properties = {});

    QPointer<QQmlEngine> m_engine;
    QHash<QPair<QQmlEngine*, QString>, QPointer<QQmlComponent>> m_components;
    int m_shareRequests = 0;
    std::optional<QRectF> m_lastShareAnchor;
};

} // namespace sq
