#include "features/quran/reader/stand_ins/reader_services.h"

#include "core/prefs/preferences.h"

#include <QtCore/QPromise>

#include <algorithm>

namespace sq {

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

SdqFullPageController::SdqFullPageController(bool always, QObject* parent)
    : QObject(parent)
    , m_always(always)
{
}

SdqFullPageArt& SdqFullPageArt::instance()
{
    static SdqFullPageArt* art = new SdqFullPageArt;
    return *art;
}

} // namespace sq
