/*
 * Closes one layer of the reader per call, asking the ports in a fixed order and stopping at the
 * first that is open.
 */
#include "features/quran/reader/reader_back_handling.h"

namespace sq {

bool ReaderBackHandling::dismissTopmost()
{
    if (!flag(m_ports.mounted))
        return false;
    if (flag(m_ports.overviewOpen)) {
        run(m_ports.closeOverview);
        return true;
    }
    if (flag(m_ports.trayOpen)) {
        // An open menu uses up the call; the trays stay for the next one.
        if (!flag(m_ports.closeTrayMenu))
            closeTrays();
        return true;
    }
    if (flag(m_ports.rangeSelected)) {
        run(m_ports.clearRange);
        return true;
    }
    if (flag(m_ports.searchCursor)) {
        run(m_ports.dismissSearchCursor);
        return true;
    }
    return false;
}

void ReaderBackHandling::closeTrays()
{
    run(m_ports.closeTrayHosts);
    run(m_ports.countTraysClosed);
}

} // namespace sq
