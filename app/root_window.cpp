/*
 * Attaches a host to the window and sets the start size before showing it.
 */
#include "app/root_window.h"

#include "core/main_window/main_window_host.h"

namespace sq {

void showRootWindow(QQuickWindow* window, QSize startSize)
{
    MainWindowHost* host = MainWindowHost::attachTo(window);
    host->setStartSize(startSize);
    host->prepareAndShow(window);
}

} // namespace sq
