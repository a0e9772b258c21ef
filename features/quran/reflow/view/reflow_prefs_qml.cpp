/*
 * Hands QML the shared settings object under C++ ownership, so the engine never deletes it.
 */
#include "features/quran/reflow/view/reflow_prefs_qml.h"

#include <QtQml/QJSEngine>

namespace sq {

ReflowPrefs* ReflowPrefsQml::create(QQmlEngine*, QJSEngine*)
{
    ReflowPrefs* prefs = &ReflowPrefs::instance();
    QJSEngine::setObjectOwnership(prefs, QJSEngine::CppOwnership);
    return prefs;
}

} // namespace sq
