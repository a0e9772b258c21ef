#pragma once

// What the views of the study places read and call, and a place as a view row. By default the
// shared study marks, the preferences, the system clock, the toast and StudyScreens; a test
// puts its own for every state made after it. UI thread.

#include "core/kit/toast_queue.h"
#include "core/study_marks/study_place.h"

#include <QtCore/QDateTime>
#include <QtCore/QVariantMap>

#include <functional>
#include <optional>

class QObject;
class QQuickItem;

namespace sq {

class Clock;
class PreferenceStore;
class StudyMarks;

struct StudyPlacesViewPorts
{
    StudyMarks* marks = nullptr;
    PreferenceStore* prefs = nullptr;
    const Clock* clock = nullptr;
    // Shown over the context's window.
    std::function<void(QQuickItem* context, ToastRequest request)> toast;
    // Opens a place, with the toast when it cannot.
    std::function<void(QQuickItem* context, const StudyPlace& place)> open;
    std::function<bool(const QString& screen, const QVariantMap& properties, QObject* context)> push;
    std::function<void(const QString& feature)> markOpened;

    static StudyPlacesViewPorts registered();
    static StudyPlacesViewPorts current();
    static void setForTesting(std::optional<StudyPlacesViewPorts> ports);
};

// A place for a view: id, tool, title and subline through the numerals formatter, note and
// hasNote, and the tool's look (toolTitle, icon, iconRegular, glyph, hasColor, color).
QVariantMap studyPlaceRow(const StudyPlace& place, const QDateTime& now);
// A tool's look alone, as in a row.
QVariantMap studyToolLookMap(const QString& tool);

} // namespace sq
