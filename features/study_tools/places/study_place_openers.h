#pragma once

// The openers of the study places this room knows: each tool's place read back into the
// screen and properties it opens (arguments read with their types: one of another type counts
// as missing), and their registration in the study room's table at start. UI thread.

#include "core/study_marks/study_place.h"
#include "data/library/library_index.h"

#include <QtCore/QFuture>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <functional>
#include <optional>

class QObject;

namespace sq {

// What a place opens: a study screen by name with its properties.
struct StudyPlaceTarget
{
    QString screen;
    QVariantMap properties;

    bool operator==(const StudyPlaceTarget&) const = default;
};

// The target of a place of every tool but "tafsir"; none when an argument or the target is
// missing, or the tool has no places.
std::optional<StudyPlaceTarget> studyPlaceTarget(const StudyPlace& place);
// The target of a "tafsir" place over the library index: its first book with the place's id.
std::optional<StudyPlaceTarget> tafsirPlaceTarget(const StudyPlace& place, const LibraryIndex& index);

// What the openers call: the push of a study screen and the library index.
struct StudyPlacePorts
{
    std::function<bool(const QString& screen, const QVariantMap& properties, QObject* context)> push;
    // None without a registered library.
    std::function<std::optional<QFuture<LibraryIndex>>()> libraryIndex;

    // StudyScreens and the registered LibraryRepository.
    static StudyPlacePorts registered();
    // The test's ports when set, else the registered ones; asked at every opening.
    static StudyPlacePorts current();
    static void setForTesting(std::optional<StudyPlacePorts> ports);
};

// The tools whose places this room opens: the corpus, the questions, the tafsir reader, the
// endowment books and the encyclopedia (the browse room opens its features' own).
const QStringList& studyPlaceTools();

// Registers the opener of each of studyPlaceTools(), once.
void installStudyPlaceOpeners();

} // namespace sq
