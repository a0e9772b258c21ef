#pragma once

// The tray's extras section: what the study database holds for the ayah beyond its own
// sections, fetched together. Nine calls start at once, in this order, before any is awaited:
// the surah's information, then for the ayah the abrogation entries, the rulings, the
// fatwas, the notes on similar ayahs, the ten readings' words, the corpus words, the
// questions and the books of reasons of revelation. The section's value is one map of the
// nine under these keys; a call that fails (a repository that throws, a test double) counts
// as its empty value: none for the surah's information, an empty list for the others.

#include "features/quran/tray/tray_study_content.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

namespace sq {

class ServiceRegistry;

// One call of the section: its key in the section's map and what it answers for the ayah.
struct StudyExtrasCall
{
    QString key;
    std::function<QFuture<QVariant>(const TrayStudyRequest&)> load;
};

// The keys in the order their calls start.
const QStringList& studyExtrasKeys();

// The nine calls over the repositories of the registry (looked up when each call starts).
QList<StudyExtrasCall> registeredStudyExtras(ServiceRegistry& registry);

// Starts every call, then answers the map of their results.
QFuture<QVariant> loadStudyExtras(const QList<StudyExtrasCall>& calls, const TrayStudyRequest& request);

} // namespace sq
