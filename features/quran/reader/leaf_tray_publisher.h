#pragma once

// A leaf's publication of its ayah tray to the reader screen: half of a spread publishes
// to the spread, a leaf of the continuous scroll to the window, whenever its selection with
// the tray open changes; a selection that goes (or whose tray closes) publishes none, once.
// UI thread only.

#include "features/quran/reader/spread_ayah_tray_host.h"

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QSizeF>

#include <functional>
#include <optional>

namespace sq {

class LeafAyahActions;
class LeafSelection;
class ReaderTrayHosts;

class LeafTrayPublisher : public QObject
{
    Q_OBJECT

public:
    struct Ports
    {
        std::function<int()> page;
        std::function<ReaderTrayHosts*()> hosts;
        // The spread's size (none: the leaf is no half of a spread) and the leaf's offset in it.
        std::function<std::optional<QSizeF>()> spreadSize;
        std::function<QPointF()> spreadOrigin;
        // The leaf sits in the continuous scroll; the window's size and the leaf's position in it.
        std::function<bool()> continuous;
        std::function<QSizeF()> window;
        std::function<QPointF()> hostOffset;
        std::function<double()> topReserve;
        std::function<double()> bottomReserve;
        std::function<QString(int surah)> surahName;
        // The leaf's word card and view, handed to the tray the screen draws.
        std::function<QObject*()> words;
        std::function<QObject*()> view;
    };

    LeafTrayPublisher(LeafSelection* selection, LeafAyahActions* actions, Ports ports, QObject* parent = nullptr);

    // Publishes to the spread, then to the window (each when it applies).
    void republish();
    // What the leaf knows of its selection now.
    SpreadAyahTrayHost::LeafFacts facts() const;

private:
    LeafSelection* m_selection;
    LeafAyahActions* m_actions;
    Ports m_ports;
    // The page each host was published for (a leaf moved to another page unpublishes it).
    std::optional<int> m_spreadPage;
    std::optional<int> m_screenPage;
};

} // namespace sq
