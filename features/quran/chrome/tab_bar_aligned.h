#pragma once

// Rows of the bottom bar lined up with the shell's tab bar: on portrait phone windows a row
// takes the horizontal insets of the tab bar's last reported frame, elsewhere a symmetric side
// inset. The rules are pure functions; TabBarAlignedState applies them for one row, one pass
// after a frame. Nothing on the desktop reports a frame, so the side inset holds there.

#include "packages/glass_tab_bar/tab_bar_metrics.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <optional>

namespace sq {

struct TabBarInsets
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    static TabBarInsets symmetric(double side) { return {side, 0, side, 0}; }
    double horizontal() const { return left + right; }
    bool operator==(const TabBarInsets&) const = default;
};

// The insets before the first measured pass: the frame's edges when the window is a portrait
// phone and the frame (reported for this window, plausible) is narrower than the window by
// more than 1; else `insets`.
TabBarInsets tabBarAlignedGuess(std::optional<QSizeF> window, const std::optional<TabBarFrame>& frame,
                                const TabBarInsets& insets);

struct TabBarAlignPass
{
    enum class Outcome {
        Nothing,        // the box is not laid out or the window is unknown
        DropMeasured,   // the box is too narrow for its insets: back to the guess
        Keep,           // the new insets are within 0.5 of the current ones: stored, no rebuild
        Rebuild,        // stored with a rebuild
    };
    Outcome outcome = Outcome::Nothing;
    TabBarInsets insets;
    bool measured = false;
};

// One alignment pass over the row's box in window coordinates. `current` is what the last
// build applied; `measured` whether the insets come from a laid-out box.
TabBarAlignPass tabBarAlignPass(const std::optional<QRectF>& box, std::optional<QSizeF> window,
                                const TabBarInsets& current, bool measured, double side,
                                const std::optional<TabBarFrame>& frame);

// The state of one aligned row. QML: TabBarAlignedState { item: row; side: 16 }, whose inset
// properties the row's padding binds to.
class TabBarAlignedState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(double side READ side WRITE setSide NOTIFY sideChanged)
    Q_PROPERTY(double insetLeft READ insetLeft NOTIFY insetsChanged)
    Q_PROPERTY(double insetRight READ insetRight NOTIFY insetsChanged)
    Q_PROPERTY(double insetTop READ insetTop NOTIFY insetsChanged)
    Q_PROPERTY(double insetBottom READ insetBottom NOTIFY insetsChanged)
    Q_PROPERTY(bool measured READ measured NOTIFY insetsChanged)

public:
    explicit TabBarAlignedState(QObject* parent = nullptr);

    QQuickItem* item() const { return m_item; }
    void setItem(QQuickItem* item);
    double side() const { return m_side; }
    void setSide(double side);
    bool measured() const { return m_measured; }

    // What the row's padding uses: the measured insets, else the guess.
    TabBarInsets applied() const;
    double insetLeft() const { return applied().left; }
    double insetRight() const { return applied().right; }
    double insetTop() const { return applied().top; }
    double insetBottom() const { return applied().bottom; }

    // The pass now (tests; the row runs it after a frame).
    Q_INVOKABLE void alignNow();
    // A pass after the next frame (at most one queued).
    Q_INVOKABLE void queue() { queueAlign(); }
    bool queued() const { return m_queued; }

signals:
    void itemChanged();
    void sideChanged();
    void insetsChanged();

private:
    void queueAlign();
    std::optional<QSizeF> windowSize() const;

    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    double m_side = 0;
    TabBarInsets m_insets;
    bool m_measured = false;
    bool m_queued = false;
    std::optional<TabBarInsets> m_applied;
    QList<QMetaObject::Connection> m_itemConnections;
};

} // namespace sq
