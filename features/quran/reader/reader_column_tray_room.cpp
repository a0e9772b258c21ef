/*
 * Plans where the tray docks over the scrolling column and moves the list to suit. Each call to
 * plan first rules out layouts that take no room, then starts afresh for a new tray, returns the
 * held room if its key is unchanged, or resolves a new one and queues a scroll. The level and
 * fitted height reported by the tray feed the key, so a changed report takes effect at the next
 * plan.
 */
#include "features/quran/reader/reader_column_tray_room.h"

#include "features/quran/reader/leaf_tray_room.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

namespace sq {

ReaderColumnTrayRoom::ReaderColumnTrayRoom(Ports ports)
    : m_ports(std::move(ports))
{
}

void ReaderColumnTrayRoom::noteLevel(int level)
{
    m_level = level;
    // The fitted height belonged to the former level. Report the level first and the height after
    // it, or the height is lost.
    m_fitHeight.reset();
}

void ReaderColumnTrayRoom::noteFitHeight(std::optional<double> height)
{
    m_fitHeight = height;
}

std::optional<AyahTrayRoom> ReaderColumnTrayRoom::plan(const SpreadAyahTrayHost& host)
{
    const bool shift = !m_ports.shiftEnabled || m_ports.shiftEnabled();
    const std::optional<double> offset = m_ports.scrollOffset ? m_ports.scrollOffset() : std::nullopt;
    if (host.size.width() >= host.size.height() || (m_ports.tablet && m_ports.tablet())
        || (m_ports.reflowZoom && m_ports.reflowZoom() >= 1.1) || !shift || !offset) {
        // Dropping the room also stops a scroll still waiting for its frame, since the callback
        // needs one.
        m_room.reset();
        m_roomKey.reset();
        return std::nullopt;
    }
    const QString ayahKey = QStringLiteral("%1:%2").arg(host.surah).arg(host.ayah);
    const int openings = m_ports.trayOpenings ? m_ports.trayOpenings() : 0;
    // The opening count tells a second tray on the same ayah from the first. The initial -1 and
    // empty ayah make the first call count as new.
    if (openings != m_trayOpening || m_trayAyah != ayahKey) {
        m_trayOpening = openings;
        m_trayAyah = ayahKey;
        m_scrollBase = *offset;
        m_level = 0;
        m_fitHeight.reset();
        m_room.reset();
        m_roomKey.reset();
    }
    const bool compact = !m_ports.compact || m_ports.compact();
    const QString key = QStringLiteral("%1|%2,%3|%4x%5|%6|%7|%8")
                            .arg(ayahKey)
                            .arg(host.focus.x())
                            .arg(host.focus.y())
                            .arg(host.size.width())
                            .arg(host.size.height())
                            .arg(m_level)
                            .arg(m_fitHeight ? QString::number(*m_fitHeight) : QStringLiteral("null"))
                            .arg(compact ? QStringLiteral("true") : QStringLiteral("false"));
    // The scroll offset is not in the key, so the list's own movement neither plans again nor
    // queues another scroll.
    if (m_room && m_roomKey == key)
        return m_room;

    QRectF area = host.ayahBox.value_or(host.anchor);
    for (const QRectF& line : host.lines)
        area = area.united(line);
    area.adjust(-kGrow, -kGrow, kGrow, kGrow);
    const QRectF focus = host.lines.size() >= 2
                             ? LeafTrayRoom::focusRect(host.lines, host.focus.y())
                             : host.anchor.adjusted(-kGrow, -kGrow, kGrow, kGrow);
    // Outside compact mode a docked room stays docked while only the focus, size or mode changes;
    // a new level or fitted height lets the resolver choose again.
    const bool keepDock = compact
                          || (m_room && m_room->isDock() && m_roomLevel == m_level && m_roomFitHeight == m_fitHeight);
    AyahTrayRoomInputs in;
    in.ayahBox = area;
    in.detent = m_level;
    in.focus = focus;
    in.compact = compact;
    in.lines = std::span<const QRectF>(host.lines.constData(), size_t(host.lines.size()));
    in.anchor = host.anchor;
    in.shift = *offset - m_scrollBase;
    in.heldHeight = m_fitHeight;
    in.insets = m_ports.padding ? m_ports.padding() : QMarginsF();
    in.size = host.size;
    in.keepDocked = keepDock;
    m_room = m_ports.resolve ? m_ports.resolve(in) : resolveAyahTrayRoom(in);
    ++m_plans;
    m_roomKey = key;
    m_roomLevel = m_level;
    m_roomFitHeight = m_fitHeight;

    const double roomShift = m_room->dock ? m_room->dock->shift : 0.0;
    const quint64 generation = ++m_generation;
    const std::weak_ptr<bool> alive = m_alive;
    const auto scroll = [this, alive, generation, roomShift] {
        // The callback may run after this object is gone, so the alive check must come before any
        // member is read. The generation check drops a scroll that a newer plan has replaced.
        if (alive.expired() || generation != m_generation || !m_room)
            return;
        if (m_ports.mounted && !m_ports.mounted())
            return;
        const std::optional<double> now = m_ports.scrollOffset ? m_ports.scrollOffset() : std::nullopt;
        if (!now)
            return;
        const double extent = m_ports.maxExtent ? m_ports.maxExtent() : m_scrollBase + roomShift;
        // The target counts from the base, not the current offset, so repeated plans do not add
        // up: base 1000 and shift 120 give 1120 each time. The inner max keeps the clamp's upper
        // bound from falling below 0.
        const double target = std::clamp(m_scrollBase + roomShift, 0.0, std::max(0.0, extent));
        if (std::abs(target - *now) >= kScrollWithin && m_ports.animateTo)
            m_ports.animateTo(target, kScrollMs);
    };
    m_ports.afterFrame ? m_ports.afterFrame(scroll) : scroll();
    return m_room;
}

} // namespace sq
