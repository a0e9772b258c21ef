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

ReflowPrefs& ReflowPrefs::instance()
{
    static ReflowPrefs* prefs = new ReflowPrefs;
    return *prefs;
}

void ReflowPrefs::setZoom(double zoom)
{
    zoom = std::clamp(zoom, 1.0, 3.0);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    emit zoomChanged();
}

void ReflowPrefs::load()
{
    Preferences::ready().then(this, [this](PreferenceStore* store) {
        if (!store)
            return;
        if (const auto stored = store->getDouble(QStringLiteral("reader_reflow_zoom")))
            setZoom(*stored);
    });
}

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
