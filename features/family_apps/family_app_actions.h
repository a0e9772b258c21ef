#pragma once

// The family-apps views' ways out: opening a product page (the "settings.familyApps" feature
// counts as opened), sharing a product (recorded, with its anchor, until the share port
// exists), the what's-new archive and the support chat. The settings, which host the section
// and own the navigation and those pages, hand in how each is shown; without them a page is
// not pushed and the support stand-ins are called alone. In QML: the singleton
// FamilyAppActions.

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <functional>
#include <optional>

class QJSEngine;
class QQmlComponent;
class QQmlEngine;

namespace sq {

class FamilyAppActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int shareRequests READ shareRequests NOTIFY shareRequested)
    Q_PROPERTY(QString lastShareText READ lastShareText NOTIFY shareRequested)

public:
    static FamilyAppActions* instance();
    static FamilyAppActions* create(QQmlEngine* engine, QJSEngine*);

    // What the settings hand in: each takes the asking item and answers whether it opened.
    struct Neighbours
    {
        std::function<bool(QQmlComponent* screen, const QVariantMap& properties)> pushScreen;
        std::function<bool(QObject* context)> showWhatsNewArchive;
        std::function<bool(QObject* context)> openSupport;
    };
    static void setNeighbours(Neighbours neighbours);

    // Marks "settings.familyApps" opened, then pushes the product page over the shell.
    Q_INVOKABLE bool openFamilyApp(QObject* context, const QString& appId);
    // The product's share text to the share sheet anchored on the item (recorded for now).
    Q_INVOKABLE void share(QQuickItem* anchor, const QString& appId);
    Q_INVOKABLE bool showWhatsNewArchive(QObject* context);
    Q_INVOKABLE bool openSupport(QObject* context);

    int shareRequests() const { return m_shareRequests; }
    QString lastShareText() const { return m_lastShareText; }
    std::optional<QRectF> lastShareAnchor() const { return m_lastShareAnchor; }

signals:
    void shareRequested();

private:
    FamilyAppActions() = default;

    QPointer<QQmlEngine> m_engine;
    QHash<QQmlEngine*, QPointer<QQmlComponent>> m_screens;
    Neighbours m_neighbours;
    int m_shareRequests = 0;
    QString m_lastShareText;
    std::optional<QRectF> m_lastShareAnchor;
};

} // namespace sq
