#pragma once

// The topic the tray's topics card has open: its id, the topic's other ayahs once they are
// loaded, and the ticket that keeps the late answer of a topic closed or replaced meanwhile
// out. The tray state owns one and rebuilds the whole tray on every change.

#include <QtCore/QList>
#include <QtCore/QPair>

#include <optional>

namespace sq {

class TrayOpenTopic
{
public:
    std::optional<qint64> openId() const { return m_open; }
    // The open topic's ayahs (surah, ayah) without the tray's own; empty while they load.
    const QList<QPair<int, int>>& ayahs() const { return m_ayahs; }

    // A tap on the topic's chip: the open topic closes (nothing to load, none returned);
    // another one opens with no ayahs yet, and the ticket of its load is returned.
    std::optional<int> toggle(qint64 id);
    // The load's answer: kept, without the tray's ayah (`surah`:`ayah`), only while the
    // topic that ticket opened is still the open one; true when kept.
    bool store(int ticket, const QList<QPair<int, int>>& ayahs, int surah, int ayah);
    // Closes the open topic and forgets its ayahs (the tray is given another ayah); a load
    // still running is kept out.
    void close();

private:
    std::optional<qint64> m_open;
    QList<QPair<int, int>> m_ayahs;
    int m_ticket = 0;
};

} // namespace sq
