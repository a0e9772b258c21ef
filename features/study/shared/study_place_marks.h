#pragma once

// The study places as the study views see them (QML: the singleton StudyPlaceMarks): whether a
// place is saved, saving or removing it, the last place of a tool with how long ago it was
// visited, and opening a place through the tools' openers (a toast when it cannot be). A place goes to QML as a map
// {id, tool, key, title, subtitle, json}, `json` its stored form, read back whole. The views
// bind `revision`, raised on every change of the store.

#include "core/study_marks/study_place.h"

#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtQml/QJSValue>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;
class QQuickItem;

namespace sq {

class Clock;
class StudyMarks;

QVariantMap studyPlaceMap(const StudyPlace& place);
std::optional<StudyPlace> studyPlaceFromMap(const QVariantMap& map);

class StudyPlaceMarks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    StudyPlaceMarks(StudyMarks& marks, Clock& clock, QObject* parent = nullptr);
    static StudyPlaceMarks* instance();
    static StudyPlaceMarks* create(QQmlEngine*, QJSEngine*);

    int revision() const;
    Q_INVOKABLE bool isSaved(const QVariantMap& place) const;
    // Saves or removes the place, then calls `done(saved)` (when a function).
    Q_INVOKABLE void toggle(const QVariantMap& place, const QJSValue& done = QJSValue());
    // {place, title, ago} of the tool's last place; {} without one.
    Q_INVOKABLE QVariantMap lastIn(const QString& tool) const;
    // Opens the place through its tool's opener over the context's window; when it cannot be
    // opened, the toast of openStudyPlaceOrToast while the context is shown.
    Q_INVOKABLE void open(const QVariantMap& place, QQuickItem* context) const;
    // The place of an ayah of a browse feature; {} for an unknown feature.
    Q_INVOKABLE QVariantMap browsePlace(const QString& feature, int surah, const QString& surahName, int ayah) const;

signals:
    void revisionChanged();

private:
    StudyMarks& m_marks;
    Clock& m_clock;
};

} // namespace sq
