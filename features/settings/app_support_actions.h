#pragma once

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <functional>
#include <optional>

class QJSEngine;
class QQmlComponent;
class QQmlEngine;

namespace sq {

// The support pages' actions that the settings and the reader menu call: the about and help
// screens pushed over the shell, the support chat (AppSupport::open), the release notes'
// archive, sharing the app through the system share, rating it in a store and the reader's
// tour (back to the shell first, then the guide service's request). In QML: the singleton
// AppSupportActions.
class AppSupportActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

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
    // shareText() handed to the system share as plain text, anchored at the context's box. On
    // this desktop the text goes to the clipboard and a toast says so, while the context is
    // still shown. A share that fails ends quietly (logged).
    Q_INVOKABLE void shareApp(QQuickItem* context = nullptr) { share(context); }
    QFuture<void> share(QQuickItem* context);
    // The store links in order, each handed to the system's handler until one opens; when none
    // did and the context is still shown, the toast «تعذّر فتح المتجر». There is no store link
    // on Windows (nor on this desktop), so no row offers it there.
    Q_INVOKABLE void rateApp(QQuickItem* context = nullptr) { rate(context); }
    QFuture<void> rate(QQuickItem* context);
    // Asks for the reader's tour; the shell shows the mushaf tab for it.
    Q_INVOKABLE void requestReaderTour();
    // From a screen above the shell: every route above it closes first.
    Q_INVOKABLE void startReaderTourFromAbove();

    // The five lines shared: what the app is, an empty line, the two store pages and the site.
    static QString shareText();
    // The links rateApp tries on this platform, in order: none on Windows and this desktop.
    static QList<QUrl> storeLinks();

    // Opens a link with the system's handler; the answer is whether it opened (a failure
    // counts as not opened).
    using LinkOpener = std::function<QFuture<bool>(const QUrl&)>;
    // For tests: the links tried and their opener (none: the platform's again).
    static void setStoreLinksForTesting(std::optional<QList<QUrl>> links);
    static void setLinkOpenerForTesting(LinkOpener opener);

private:
    AppSupportActions() = default;
    QQmlEngine* engineFor(QObject* context) const;
    bool pushScreen(const QString& file, QObject* context, const QVariantMap& properties = {});

    QPointer<QQmlEngine> m_engine;
    QHash<QPair<QQmlEngine*, QString>, QPointer<QQmlComponent>> m_components;
};

} // namespace sq
