#pragma once

// Reopening a study place in its tool: a table from a tool's name to the opener of its
// places, which the tools' rooms fill at start, and the one call every view makes. UI thread.

#include "core/study_marks/study_place.h"

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <functional>

class QObject;
class QQuickItem;

namespace sq {

// Pushes the place's screen and answers true, or answers false when an argument or the
// target is missing. `context` names the window the screen goes over.
using StudyPlaceOpener = std::function<QFuture<bool>(const StudyPlace& place, QObject* context)>;

// Replaces the tool's opener; an empty one removes it.
void setStudyPlaceOpener(const QString& tool, StudyPlaceOpener opener);
bool hasStudyPlaceOpener(const QString& tool);

// The tool's opener; false for a tool without one. An opener that fails (an exception, a
// cancelled future) answers false too.
QFuture<bool> openStudyPlace(const StudyPlace& place, QObject* context = nullptr);

inline constexpr char16_t kStudyPlaceUnavailable[] = u"تعذّر فتح هذا الموضع، فقد لا يكون على جهازك الآن.";

// openStudyPlace, and when it answers false while the context is still shown, the toast
// kStudyPlaceUnavailable with the information icon.
void openStudyPlaceOrToast(QQuickItem* context, const StudyPlace& place);

} // namespace sq
