#pragma once

// Shared elements between two pages: an item tagged `SharedElement.tag: "…"` on the page
// being left and one with the same tag on the page coming in are the two ends of a flight
// (Kit.flySharedElements draws it). Tags register while their item lives; an empty tag
// registers nothing. An end counts only while it is shown: visible, not faded out, with a
// size, and inside every clipping or scrolling area around it, so a tile scrolled out of view
// gives no flight. UI thread. In QML: the attached SharedElement and the singleton
// SharedElements.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

class QJSEngine;
class QQmlEngine;

namespace sq {

class SharedElementAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString tag READ tag WRITE setTag NOTIFY tagChanged)

public:
    explicit SharedElementAttached(QObject* attachee);
    ~SharedElementAttached() override;

    QString tag() const { return m_tag; }
    void setTag(const QString& tag);
    QQuickItem* item() const { return m_item; }

signals:
    void tagChanged();

private:
    QString m_tag;
    QPointer<QQuickItem> m_item;
};

class SharedElement : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("attached only: SharedElement.tag")
    QML_ATTACHED(sq::SharedElementAttached)

public:
    static SharedElementAttached* qmlAttachedProperties(QObject* object);
};

class SharedElements : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Test screens and tests: flights stop at this fraction of their way (0..1) and stay;
    // negative: they run to the end.
    Q_PROPERTY(double holdAt READ holdAt WRITE setHoldAt NOTIFY holdAtChanged)

public:
    static SharedElements* instance();
    static SharedElements* create(QQmlEngine*, QJSEngine*);

    // The ends found on both pages: [{tag, source, target}], the source shown on `from`, the
    // target on `to` (shown there once the page is in place, so only its own visibility and
    // size count).
    Q_INVOKABLE QVariantList pairs(QQuickItem* from, QQuickItem* to) const;
    // The item lies on screen: visible, opaque enough, sized, within the window and within
    // every clipping or flicking ancestor.
    Q_INVOKABLE static bool onScreen(QQuickItem* item);
    // The user asked for fewer animations: no flights.
    Q_INVOKABLE static bool motionReduced();

    double holdAt() const { return m_holdAt; }
    void setHoldAt(double value);

    void add(SharedElementAttached* element);
    void remove(SharedElementAttached* element);

signals:
    void holdAtChanged();

private:
    SharedElements() = default;
    QList<SharedElementAttached*> m_elements;
    double m_holdAt = -1;
};

} // namespace sq
