#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/QPainterPath>

#include <functional>
#include <memory>
#include <optional>

class QQuickItem;
class QWindow;

namespace sq {

// Undoes one registration; call it once.
using GuideRemover = std::function<void()>;

// One registered target: its window rectangle and, optionally, its outline. The object is
// the target's identity: two registrations with equal functions are still two sources.
struct GuideSource
{
    std::function<std::optional<QRectF>()> rect;
    std::function<std::optional<QPainterPath>()> outline;
};
using GuideSourceRef = std::shared_ptr<const GuideSource>;

// What screens publish for the guided tour under dotted keys ("reader.page", "tray.card"):
// on-screen targets (rectangles in window coordinates, logical pixels) and state functions
// whose value changes when the user has done what a step asks. UI thread only; the
// functions are called during lookups and must not register or unregister anything.
class GuideTargets
{
public:
    using RectFn = std::function<std::optional<QRectF>()>;
    using OutlineFn = std::function<std::optional<QPainterPath>()>;
    using StateFn = std::function<QVariant()>;

    static GuideRemover provide(const QString& key, RectFn rect, OutlineFn outline = {});
    static GuideRemover provideState(const QString& key, StateFn state);

    // The best source's rectangle clipped to the window: the largest visible one, the newest
    // among equals; a source narrower or lower than 8 inside the window counts as absent.
    static std::optional<QRectF> rectOf(const QString& key);
    // The best source's outline; none when it was registered without one.
    static std::optional<QPainterPath> outlineOf(const QString& key);
    // The best source itself, compared by identity.
    static GuideSourceRef identityOf(const QString& key);
    // The newest state function's value (invalid when the key has none); visibility plays
    // no part.
    static QVariant stateOf(const QString& key);
    static bool hasTarget(const QString& key);
    static bool hasState(const QString& key);

    // The window rectangle of a mounted, laid-out item that no ancestor hides; none otherwise.
    static std::optional<QRectF> rectOfContext(const QQuickItem* item);
    // Whether the item or an ancestor hides it: opacity exactly 0, not visible (and the walk
    // stops there), or a GlassFade that is fading out.
    static bool hiddenByAncestor(const QQuickItem* item);

    // The window whose logical size clips every rectangle (the tour's window); without one the
    // first top-level window serves, and without any nothing is clipped.
    static void setWindow(QWindow* window);
    // Tests: a fixed window rectangle in place of a window (none: back to the window).
    static void setWindowRectForTesting(std::optional<QRectF> rect);
    static std::optional<QRectF> windowRect();

private:
    struct Best
    {
        QRectF rect;
        GuideSourceRef source;
    };
    static std::optional<Best> find(const QString& key);
};

} // namespace sq
