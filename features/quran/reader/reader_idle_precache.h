#pragma once

// The pictures around the reader's page, made while the reader rests. A turn asks only for the
// page it reaches; once no other page has followed for kQuietMs (a burst of key presses, a
// drag across several leaves, has ended), the pages around the last one are asked for: the
// next leaf's before the previous one's, as many as the picture cache holds for the layout
// (readerHeldPages), so a turn in reading order finds its leaf decoded. A page whose
// surroundings were asked for already, in the same layout, asks nothing again. The screen
// state composes one. UI thread only.

#include "core/async/clock.h"

#include <QtCore/QList>
#include <QtCore/QObject>

#include <functional>
#include <optional>

namespace sq {

class ReaderIdlePrecache : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kQuietMs = 600;

    // Every port may be empty: an empty flag counts as false, an empty action does nothing.
    struct Ports
    {
        Clock* clock = nullptr;
        // The two pages of a spread are in view, not one.
        std::function<bool()> spread;
        // Asks for the pictures of pagesAround(page), in their order (and reports back through
        // warmedAround).
        std::function<void(int page)> warmAround;
    };

    explicit ReaderIdlePrecache(Ports ports, QObject* parent = nullptr);
    ~ReaderIdlePrecache() override;

    // A turn reached the page: its surroundings follow once the reader has rested there.
    void noteTurn(int page);
    // The surroundings of the page were just asked for (here or by the screen's start).
    void warmedAround(int page);
    // Nothing pending any more (the screen goes away, the warm-up is switched off).
    void cancel();

    std::optional<int> pendingPage() const { return m_timer.isActive() ? m_pending : std::nullopt; }

    // The page first, then the rest of what is in view, then the next leaf's pages and the
    // previous leaf's, within 1..602: one page and two on each side, or a spread (the leaf of
    // the page) and the spreads on each side of it.
    static QList<int> pagesAround(int page, bool spread);
    // The pages of the leaf after the page's, or before it when the reader goes back, within
    // 1..602: one page, or a spread's two.
    static QList<int> nextLeaf(int page, bool spread, bool back);

private:
    bool spread() const { return m_ports.spread && m_ports.spread(); }

    Ports m_ports;
    Clock& m_clock;
    TimerHandle m_timer;
    std::optional<int> m_pending;
    // The page and layout last warmed around.
    std::optional<std::pair<int, bool>> m_warmed;
};

} // namespace sq
