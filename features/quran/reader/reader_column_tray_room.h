#pragma once

// The room of the window's tray over the continuous scroll on a phone in portrait: where the
// tray docks, and one scroll of the list (450 ms) per planned room so that the focused lines
// stay clear of the dock. A tray is new on another opening or another ayah (the scroll base
// is taken afresh); a room is planned again only when its memo key changes (the ayah, the
// focus, the size, the tray's level and fitted height, the tray mode). UI thread only.

#include "features/quran/reader/spread_ayah_tray_host.h"
#include "features/quran/tray/ayah_tray_layout.h"

#include <QtCore/QMarginsF>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace sq {

class ReaderColumnTrayRoom
{
public:
    static constexpr int kScrollMs = 450;
    static constexpr double kGrow = 4;
    static constexpr double kScrollWithin = 0.5;

    struct Ports
    {
        // "reader_shift_page_for_ayah"; empty: on.
        std::function<bool()> shiftEnabled;
        std::function<bool()> tablet;
        std::function<double()> reflowZoom;
        // The list's scroll offset (none: no attached position) and its largest offset.
        std::function<std::optional<double>()> scrollOffset;
        std::function<double()> maxExtent;
        std::function<void(double offset, int durationMs)> animateTo;
        std::function<void(std::function<void()>)> afterFrame;
        std::function<bool()> mounted;
        std::function<int()> trayOpenings;
        std::function<bool()> compact;
        std::function<QMarginsF()> padding;
        std::function<AyahTrayRoom(const AyahTrayRoomInputs&)> resolve;
    };

    explicit ReaderColumnTrayRoom(Ports ports);

    std::optional<AyahTrayRoom> plan(const SpreadAyahTrayHost& host);
    // The tray's reports: its size level (a new level clears the fitted height) and its fitted height.
    void noteLevel(int level);
    void noteFitHeight(std::optional<double> height);

    int level() const { return m_level; }
    const std::optional<AyahTrayRoom>& room() const { return m_room; }
    double scrollBase() const { return m_scrollBase; }
    int plans() const { return m_plans; }

private:
    Ports m_ports;
    int m_trayOpening = -1;
    std::optional<QString> m_trayAyah;
    double m_scrollBase = 0;
    int m_level = 0;
    std::optional<double> m_fitHeight;
    std::optional<AyahTrayRoom> m_room;
    std::optional<QString> m_roomKey;
    int m_roomLevel = 0;
    std::optional<double> m_roomFitHeight;
    int m_plans = 0;
    quint64 m_generation = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace sq
