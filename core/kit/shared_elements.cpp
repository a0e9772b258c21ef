/*
 * Keeps a registry of tagged items and matches those of two pages into source and target ends.
 * Setting a tag on an attached object adds it to the shared SharedElements list, and clearing the
 * tag or destroying the object takes it out. pairs() then walks that list, filtering by page,
 * visibility and tag.
 */
#include "core/kit/shared_elements.h"

#include "core/platform/reduced_motion.h"

#include <QtQml/QJSEngine>
#include <QtQuick/QQuickWindow>

namespace sq {

namespace {

bool within(const QQuickItem* item, const QQuickItem* ancestor)
{
    // Starts at the item itself, so a page that is itself tagged lies within its own bounds.
    for (const QQuickItem* p = item; p; p = p->parentItem()) {
        if (p == ancestor)
            return true;
    }
    return false;
}

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

bool shownItself(const QQuickItem* item)
{
    if (!item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return false;
    // isVisible() already reflects hidden ancestors, but opacity() is the item's own value, so a
    // faded parent shows up only by walking the chain.
    for (const QQuickItem* p = item; p; p = p->parentItem()) {
        if (p->opacity() <= 0.01)
            return false;
    }
    return true;
}

} // namespace

SharedElementAttached::SharedElementAttached(QObject* attachee)
    : QObject(attachee)
    , m_item(qobject_cast<QQuickItem*>(attachee))
{
}

SharedElementAttached::~SharedElementAttached()
{
    // The registry holds raw pointers; without this, pairs() would read a destroyed object.
    SharedElements::instance()->remove(this);
}

void SharedElementAttached::setTag(const QString& tag)
{
    if (tag == m_tag)
        return;
    m_tag = tag;
    // An attachee that is no QQuickItem has no geometry to fly, so it is not registered.
    if (m_tag.isEmpty() || !m_item)
        SharedElements::instance()->remove(this);
    else
        SharedElements::instance()->add(this);
    emit tagChanged();
}

SharedElementAttached* SharedElement::qmlAttachedProperties(QObject* object)
{
    return new SharedElementAttached(object);
}

SharedElements* SharedElements::instance()
{
    static SharedElements* elements = new SharedElements;
    return elements;
}

SharedElements* SharedElements::create(QQmlEngine*, QJSEngine*)
{
    SharedElements* elements = instance();
    // Keeps the QML engine from deleting an instance that C++ goes on using.
    QJSEngine::setObjectOwnership(elements, QJSEngine::CppOwnership);
    return elements;
}

void SharedElements::add(SharedElementAttached* element)
{
    if (!m_elements.contains(element))
        m_elements.append(element);
}

void SharedElements::remove(SharedElementAttached* element)
{
    m_elements.removeAll(element);
}

void SharedElements::setHoldAt(double value)
{
    if (value == m_holdAt)
        return;
    m_holdAt = value;
    emit holdAtChanged();
}

bool SharedElements::onScreen(QQuickItem* item)
{
    if (!item || !item->window() || !shownItself(item))
        return false;
    const QRectF rect = sceneRect(item);
    if (!rect.intersects(QRectF(QPointF(0, 0), item->window()->size())))
        return false;
    // Flickables count even with clip off. Overlapping is enough, so a partly scrolled-out tile
    // still passes.
    for (const QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
        if ((p->clip() || p->inherits("QQuickFlickable")) && !rect.intersects(sceneRect(p)))
            return false;
    }
    return true;
}

bool SharedElements::motionReduced()
{
    return ReducedMotion::enabled();
}

QVariantList SharedElements::pairs(QQuickItem* from, QQuickItem* to) const
{
    QVariantList found;
    if (!from || !to)
        return found;
    for (const SharedElementAttached* source : m_elements) {
        QQuickItem* s = source->item();
        if (!s || !within(s, from) || !onScreen(s))
            continue;
        for (const SharedElementAttached* target : m_elements) {
            QQuickItem* t = target->item();
            if (target->tag() != source->tag() || !t || !within(t, to) || !shownItself(t))
                continue;
            found.append(QVariantMap{{QStringLiteral("tag"), source->tag()},
                                     {QStringLiteral("source"), QVariant::fromValue(s)},
                                     {QStringLiteral("target"), QVariant::fromValue(t)}});
            // The first match in registration order wins, giving a source at most one target.
            break;
        }
    }
    return found;
}

} // namespace sq
