#include "features/quran/reader/stand_ins/reader_services.h"

#include "core/kit/kit_window.h"
#include "core/prefs/preferences.h"

#include <QtCore/QPromise>

#include <algorithm>

namespace sq {

namespace {

std::function<bool()>& shellOnTop()
{
    static std::function<bool()> onTop;
    return onTop;
}

} // namespace

bool ReaderRoute::current()
{
    if (KitWindow::instance()->routeCount() > 0)
        return false;
    return !shellOnTop() || shellOnTop()();
}

void ReaderRoute::setShellOnTop(std::function<bool()> onTop)
{
    shellOnTop() = std::move(onTop);
}

} // namespace sq
