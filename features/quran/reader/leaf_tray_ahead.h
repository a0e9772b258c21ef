#pragma once

// Whether a leaf keeps its ayah tray made ahead: the tray's item is large, and made on the
// first selection it would hold back the frame that shows the tray. The leaf of the page the
// reader rests on keeps one, made while idle and hidden between selections; a leaf that stops
// being that page's lets go of it. Both wait for the reader to stay at rest a while, so a burst
// of turns neither makes nor drops a tray, and the turn's own frames never pay for either.
// UI thread only.

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <functional>

namespace sq {

class LeafTrayAhead : public QObject
{
    Q_OBJECT

public:
    // `eligible`: whether the leaf is the shown page at rest in a layout where it hosts its own
    // tray (not a spread's half, nor the continuous scroll's, nor the reflowed text's).
    explicit LeafTrayAhead(std::function<bool()> eligible, QObject* parent = nullptr);

    // How long the reader stays at rest before the tray is made or dropped.
    static constexpr int kRestMs = 600;

    bool wanted() const { return m_wanted; }
    // Something the eligibility reads moved: it is read again once the reader has rested.
    void note();

signals:
    void wantedChanged();

private:
    void settle();

    std::function<bool()> m_eligible;
    QTimer m_rest;
    bool m_wanted = false;
};

} // namespace sq
