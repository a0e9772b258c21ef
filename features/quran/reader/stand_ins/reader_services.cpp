#include "features/quran/reader/stand_ins/reader_services.h"

#include "core/prefs/preferences.h"

#include <QtCore/QPromise>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace sq {

namespace {

bool g_awake = false;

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

bool DisplayKeepAwake::set(bool awake)
{
#ifdef Q_OS_WIN
    const EXECUTION_STATE state = awake ? (ES_CONTINUOUS | ES_DISPLAY_REQUIRED) : ES_CONTINUOUS;
    if (SetThreadExecutionState(state) == 0)
        return false;
#endif
    g_awake = awake;
    return true;
}

bool DisplayKeepAwake::isAwake()
{
    return g_awake;
}

} // namespace sq
