#pragma once

// What the reader's Escape command closes, topmost first, and how its trays close. The
// system back action is never intercepted here: it only exists on Android, where the reader
// does not run, so back passes through the reader untouched. UI thread only.

#include <functional>

namespace sq {

class ReaderBackHandling
{
public:
    // Every port may be empty: an empty flag counts as false, an empty action does nothing.
    struct Ports
    {
        std::function<bool()> mounted;
        std::function<bool()> overviewOpen;
        std::function<void()> closeOverview;
        // A leaf's page tray is open or a tray host is published.
        std::function<bool()> trayOpen;
        // Closes the tray cards' open menu; true when one was open.
        std::function<bool()> closeTrayMenu;
        // The published tray hosts' close actions, and clearing them.
        std::function<void()> closeTrayHosts;
        // Moves the trays-closed counter, which every leaf's tray listens to.
        std::function<void()> countTraysClosed;
        std::function<bool()> rangeSelected;
        std::function<void()> clearRange;
        std::function<bool()> searchCursor;
        std::function<void()> dismissSearchCursor;
    };

    explicit ReaderBackHandling(Ports ports) : m_ports(std::move(ports)) {}

    // The overview, else the tray menu or the trays, else the range, else the search cursor;
    // true when one of them was closed.
    bool dismissTopmost();
    void closeTrays();
    static bool takesBack() { return false; }

private:
    static bool flag(const std::function<bool()>& f) { return f && f(); }
    static void run(const std::function<void()>& f)
    {
        if (f)
            f();
    }
    Ports m_ports;
};

} // namespace sq
