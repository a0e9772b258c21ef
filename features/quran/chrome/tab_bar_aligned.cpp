/*
 * Lines a row up with the tab bar's reported frame. Two pure functions hold the rules: one guesses
 * insets before any layout is measured, the other turns a laid-out box into new insets and an
 * outcome. TabBarAlignedState gathers changes of the item, its window, the side and the frame into
 * one queued pass, then stores the result and signals according to the outcome. Until a pass has
 * measured, readers get the guess.
 */
#include "features/quran/chrome/tab_bar_aligned.h"

#include "core/schedule/frame_scheduler.h"
#include "core/theme/app_breakpoints.h"

#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

bool portraitPhone(QSizeF window)
{
    return !AppBreakpoints::isTablet(window) && !AppBreakpoints::isLandscape(window);
}

} // namespace

TabBarInsets tabBarAlignedGuess(std::optional<QSizeF> window, const std::optional<TabBarFrame>& frame,
                                const TabBarInsets& insets)
{
    if (!window || !portraitPhone(*window))
        return insets;
    const std::optional<QRectF> rect = TabBarMetrics::forWindow(frame, *window);
    // In a window 400 wide, a frame 398 wide is used and one 399 wide is not. The negated
    // comparison also rejects a NaN width.
    if (!rect || !(rect->width() < window->width() - 1))
        return insets;
    return {rect->left(), 0, window->width() - rect->right(), 0};
}

TabBarAlignPass tabBarAlignPass(const std::optional<QRectF>& box, std::optional<QSizeF> window,
                                const TabBarInsets& current, bool measured, double side,
                                const std::optional<TabBarFrame>& frame)
{
    TabBarAlignPass pass;
    pass.measured = measured;
    pass.insets = current;
    if (!box || !window)
        return pass;
    // A box 32 wide with insets 16 + 16 leaves 0, so the row has no content width to align. Only
    // insets that were measured are dropped; otherwise the outcome stays Nothing.
    if (box->width() - current.horizontal() < 1) {
        if (measured) {
            pass.outcome = TabBarAlignPass::Outcome::DropMeasured;
            pass.measured = false;
        }
        return pass;
    }
    pass.measured = true;
    double left = side;
    double right = side;
    if (portraitPhone(*window)) {
        const std::optional<QRectF> rect = TabBarMetrics::forWindow(frame, *window);
        // The frame counts only when it starts level with or below the row's top edge.
        if (rect && rect->width() < window->width() - 1 && rect->top() >= box->top()) {
            const double half = box->width() / 2;
            // A box from 0 to 400 and a frame from 20 to 380 give 20 on both sides. A frame
            // reaching past the box gives 0, and the cap at half the width keeps the two insets
            // from exceeding the box together.
            left = std::clamp(rect->left() - box->left(), 0.0, half);
            right = std::clamp(box->right() - rect->right(), 0.0, half);
        }
    }
    pass.insets = {left, current.top, right, current.bottom};
    const bool near = std::abs(left - current.left) <= 0.5 && std::abs(right - current.right) <= 0.5;
    pass.outcome = near ? TabBarAlignPass::Outcome::Keep : TabBarAlignPass::Outcome::Rebuild;
    return pass;
}

TabBarAlignedState::TabBarAlignedState(QObject* parent)
    : QObject(parent)
{
    connect(TabBarMetrics::instance(), &TabBarMetrics::frameChanged, this, &TabBarAlignedState::queueAlign);
}

void TabBarAlignedState::setItem(QQuickItem* item)
{
    if (m_item == item)
        return;
    // Otherwise size changes of the previous item would still queue passes.
    for (const auto& connection : std::as_const(m_itemConnections))
        disconnect(connection);
    m_itemConnections.clear();
    m_item = item;
    if (item) {
        m_itemConnections << connect(item, &QQuickItem::widthChanged, this, &TabBarAlignedState::queueAlign)
                          << connect(item, &QQuickItem::heightChanged, this, &TabBarAlignedState::queueAlign)
                          << connect(item, &QQuickItem::windowChanged, this, [this](QQuickWindow* window) {
                                 if (m_window)
                                     disconnect(m_window, nullptr, this, nullptr);
                                 m_window = window;
                                 if (window) {
                                     connect(window, &QWindow::widthChanged, this, &TabBarAlignedState::queueAlign);
                                     connect(window, &QWindow::heightChanged, this, &TabBarAlignedState::queueAlign);
                                 }
                                 queueAlign();
                             });
        // An item already in a window emits no windowChanged for it, so that window is picked up
        // here.
        if (QQuickWindow* window = item->window()) {
            m_window = window;
            connect(window, &QWindow::widthChanged, this, &TabBarAlignedState::queueAlign);
            connect(window, &QWindow::heightChanged, this, &TabBarAlignedState::queueAlign);
        }
    }
    emit itemChanged();
    queueAlign();
}

void TabBarAlignedState::setSide(double side)
{
    if (m_side == side)
        return;
    // Taken before any member changes. While a frame supplies the guess, a new side can leave the
    // applied insets as they were, and then insetsChanged is not emitted.
    const TabBarInsets before = applied();
    // The symmetric insets follow the side until a measured pass decides.
    if (!m_measured)
        m_insets = TabBarInsets::symmetric(side);
    m_side = side;
    emit sideChanged();
    if (applied() != before)
        emit insetsChanged();
    queueAlign();
}

std::optional<QSizeF> TabBarAlignedState::windowSize() const
{
    if (!m_item || !m_item->window())
        return std::nullopt;
    const QSizeF size = m_item->window()->size();
    if (size.isEmpty())
        return std::nullopt;
    return size;
}

TabBarInsets TabBarAlignedState::applied() const
{
    if (m_measured)
        return m_insets;
    return tabBarAlignedGuess(windowSize(), TabBarMetrics::instance()->frame(), m_insets);
}

void TabBarAlignedState::queueAlign()
{
    if (m_queued)
        return;
    m_queued = true;
    FrameScheduler::instance().runAfterFrame(this, [this] {
        // Cleared before the pass, so that a resize caused by the new insets can queue another
        // one.
        m_queued = false;
        alignNow();
    });
}

void TabBarAlignedState::alignNow()
{
    std::optional<QRectF> box;
    if (m_item && m_item->width() > 0 && m_item->height() >= 0 && m_item->window())
        box = m_item->mapRectToScene(QRectF(0, 0, m_item->width(), m_item->height()));
    // Until a pass has stored what was applied, the comparison starts from the guess.
    const TabBarInsets current = m_applied.value_or(applied());
    const TabBarAlignPass pass = tabBarAlignPass(box, windowSize(), current, m_measured, m_side,
                                                 TabBarMetrics::instance()->frame());
    switch (pass.outcome) {
    case TabBarAlignPass::Outcome::Nothing:
        return;
    case TabBarAlignPass::Outcome::DropMeasured:
        m_measured = false;
        m_applied.reset();
        emit insetsChanged();
        return;
    case TabBarAlignPass::Outcome::Keep:
        m_measured = true;
        m_insets = pass.insets;
        // Keeps the old reference, so small drifts add up: from 16, a pass at 16.4 is kept, and
        // one at 16.8 is 0.8 away and rebuilds.
        m_applied = current;
        return;
    case TabBarAlignPass::Outcome::Rebuild:
        m_measured = true;
        m_insets = pass.insets;
        m_applied = pass.insets;
        emit insetsChanged();
        return;
    }
}

} // namespace sq
