#pragma once

// The QML face of the reflow settings: the process-wide ReflowPrefs, never a second instance.

#include "features/quran/reflow/reflow_prefs.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace sq {

struct ReflowPrefsQml
{
    Q_GADGET
    QML_FOREIGN(sq::ReflowPrefs)
    QML_NAMED_ELEMENT(ReflowPrefs)
    QML_SINGLETON

public:
    static ReflowPrefs* create(QQmlEngine*, QJSEngine*);
};

} // namespace sq
