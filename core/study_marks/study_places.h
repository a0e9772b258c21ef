#pragma once

#include "core/async/clock.h"
#include "core/study_marks/study_place.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace sq {

// The ayah-study features a browse place belongs to; the feature's name is the place's tool.
enum class BrowseFeature {
    translation,
    irab,
    wordMeanings,
    sarf,
    balagha,
    topics,
    waqafat,
    qiraat,
    asbab,
    mutashabihat,
};

// The features in their order, with their names ("wordMeanings") and Arabic titles.
const QList<BrowseFeature>& browseFeatures();
QString browseFeatureName(BrowseFeature feature);
QString browseFeatureTitle(BrowseFeature feature);
std::optional<BrowseFeature> browseFeatureByName(const QString& name);

// The places of every study tool, each stamped with the clock's time and without a note.
class StudyPlaces
{
public:
    StudyPlaces() = delete;

    static StudyPlace tafsir(const QString& bookId, const QString& bookTitle, int surah, const QString& surahName,
                             int ayah, const QString& ayahId, const Clock& clock = Clock::system());
    static StudyPlace browse(BrowseFeature feature, int surah, const QString& surahName, int ayah,
                             const Clock& clock = Clock::system());
    static StudyPlace root(const QString& root, const Clock& clock = Clock::system());
    static StudyPlace name(int id, const QString& name, const Clock& clock = Clock::system());
    static StudyPlace nahw(int id, const QString& title, const Clock& clock = Clock::system());
    static StudyPlace qaItem(int setId, const QString& setTitle, int itemCount, int questionId,
                             const QString& questionText, const Clock& clock = Clock::system());
    static StudyPlace qaSet(int setId, const QString& setTitle, int itemCount, const Clock& clock = Clock::system());
    static StudyPlace awqafBook(const QString& folder, const QString& title, const Clock& clock = Clock::system());
    // An empty section counts as none.
    static StudyPlace mawsuahTopic(int topicId, const QString& title, const std::optional<QString>& section = {},
                                   const Clock& clock = Clock::system());

    // The short title of a question: tags and the characters [ ] { } # * _ removed, white
    // space runs made one space, trimmed; past 90 UTF-16 units cut there (never inside a
    // surrogate pair), back to the last space when it lies after 54, and "…" added.
    static QString excerpt(const QString& text);
};

} // namespace sq
