/*
 * Holds the process-wide registrations of targets and states and answers lookups by key.
 * Registering appends to a keyed list and hands back the remover. The rectangle, outline and
 * identity lookups share find(), which asks the key's sources for their rectangles afresh, clips
 * them to windowRect() and picks one winner. Nothing is cached, so two lookups in a row can choose
 * different sources when an item has moved in between.
 */
#include "core/guide/guide_targets.h"

#include "core/guide/internal/keyed_lists.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtQuick/QQuickItem>

#include <cmath>

namespace sq {

namespace {

using guide_internal::KeyedLists;

struct Registry
{
    KeyedLists<GuideSource> sources;
    KeyedLists<GuideTargets::StateFn> states;
    QPointer<QWindow> window;
    std::optional<QRectF> testRect;
    bool hasTestRect = false;
};

Registry& registry()
{
    // Built on first use. The removers hold a pointer to the lists inside it, so it must stay at
    // one address for as long as they can be called.
    static Registry r;
    return r;
}

bool finiteRect(const QRectF& r)
{
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right()) && std::isfinite(r.bottom());
}

} // namespace

GuideRemover GuideTargets::provide(const QString& key, RectFn rect, OutlineFn outline)
{
    return registry().sources.add(key, GuideSource{std::move(rect), std::move(outline)});
}

GuideRemover GuideTargets::provideState(const QString& key, StateFn state)
{
    return registry().states.add(key, std::move(state));
}

void GuideTargets::setWindow(QWindow* window)
{
    registry().window = window;
}

void GuideTargets::setWindowRectForTesting(std::optional<QRectF> rect)
{
    registry().hasTestRect = rect.has_value();
    registry().testRect = rect;
}

std::optional<QRectF> GuideTargets::windowRect()
{
    Registry& r = registry();
    if (r.hasTestRect)
        return r.testRect;
    QWindow* window = r.window;
    if (!window) {
        const auto windows = QGuiApplication::topLevelWindows();
        if (!windows.isEmpty())
            window = windows.first();
    }
    if (!window)
        return std::nullopt;
    return QRectF(QPointF(0, 0), QSizeF(window->size()));
}

std::optional<GuideTargets::Best> GuideTargets::find(const QString& key)
{
    const auto list = registry().sources.list(key);
    if (list.isEmpty())
        return std::nullopt;
    const std::optional<QRectF> screen = windowRect();
    std::optional<Best> best;
    double bestArea = 0;
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        const auto& source = *it;
        if (!source->rect)
            continue;
        const std::optional<QRectF> raw = source->rect();
        // The negated comparisons turn away empty and reversed rectangles, which have no area to
        // compare.
        if (!raw || !finiteRect(*raw) || !(raw->left() < raw->right()) || !(raw->top() < raw->bottom()))
            continue;
        QRectF clipped = *raw;
        // Each setter moves one edge and leaves the opposite one. In a window 800 wide, a target
        // from 700 to 900 keeps a width of 100; one from 900 to 1000 ends with -100 and fails the
        // size test below.
        if (screen) {
            clipped.setLeft(std::max(clipped.left(), screen->left()));
            clipped.setTop(std::max(clipped.top(), screen->top()));
            clipped.setRight(std::min(clipped.right(), screen->right()));
            clipped.setBottom(std::min(clipped.bottom(), screen->bottom()));
        }
        if (clipped.width() < 8 || clipped.height() < 8)
            continue;
        const double area = clipped.width() * clipped.height();
        // Strictly larger: among equal areas the newest, visited first, stays.
        if (area > bestArea) {
            bestArea = area;
            // The shared pointer keeps the source alive for the caller even if its registration is
            // removed later.
            best = Best{clipped, source};
        }
    }
    return best;
}

std::optional<QRectF> GuideTargets::rectOf(const QString& key)
{
    const auto best = find(key);
    return best ? std::optional<QRectF>(best->rect) : std::nullopt;
}

std::optional<QPainterPath> GuideTargets::outlineOf(const QString& key)
{
    const auto best = find(key);
    if (!best || !best->source->outline)
        return std::nullopt;
    // Taken from the source that won by area, and passed on without clipping to the window.
    return best->source->outline();
}

GuideSourceRef GuideTargets::identityOf(const QString& key)
{
    const auto best = find(key);
    return best ? best->source : nullptr;
}

QVariant GuideTargets::stateOf(const QString& key)
{
    const auto list = registry().states.list(key);
    if (list.isEmpty())
        return {};
    // States have no rectangle to rank them, so the last one added answers; once it is removed,
    // the one before it does again.
    return (*list.last())();
}

bool GuideTargets::hasTarget(const QString& key)
{
    return registry().sources.contains(key);
}

bool GuideTargets::hasState(const QString& key)
{
    return registry().states.contains(key);
}

std::optional<QRectF> GuideTargets::rectOfContext(const QQuickItem* item)
{
    if (!item || !item->window() || item->width() <= 0 || item->height() <= 0 || hiddenByAncestor(item))
        return std::nullopt;
    // For a rotated item this is the upright bounding box, which is larger than the item itself.
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

bool GuideTargets::hiddenByAncestor(const QQuickItem* item)
{
    // The walk starts at the item itself, then climbs to the root.
    for (const QQuickItem* p = item; p; p = p->parentItem()) {
        if (!p->isVisible())
            return true;
        if (p->opacity() == 0.0)
            return true;
        // A GlassFade (a QML type) that is fading out counts as gone.
        if (QLatin1String(p->metaObject()->className()).startsWith(QLatin1String("GlassFade"))) {
            const QVariant shown = p->property("shown");
            // Without a `shown` property the QVariant is invalid, and the item does not count as
            // hidden.
            if (shown.isValid() && !shown.toBool())
                return true;
        }
    }
    return false;
}

} // namespace sq
