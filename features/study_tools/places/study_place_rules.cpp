/*
 * Orders, labels and measures study places without keeping state or touching storage. The tool
 * catalogue decides the order of the groups, and the lines of text leave their digits for the
 * caller to format. The tafsir functions only work out a preference key and a new list; reading
 * and writing the preference is the caller's part.
 */
#include "features/study_tools/places/study_place_rules.h"

#include "core/numerals/arabic_noun.h"
#include "core/study_marks/study_ago_arabic.h"
#include "core/study_marks/study_tools.h"
#include "core/theme/islamicon.h"

#include <QtCore/QTextBoundaryFinder>

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

int studyPlaceToolPosition(const QString& tool)
{
    const QList<StudyTool>& catalogue = studyToolCatalogue();
    for (qsizetype i = 0; i < catalogue.size(); ++i)
        if (studyToolIdName(catalogue[i].id) == tool)
            return int(i);
    return kUnknownToolPosition;
}

QList<StudyPlaceGroup> studyPlaceGroups(const QList<StudyPlace>& places)
{
    QList<StudyPlaceGroup> groups;
    for (const StudyPlace& place : places) {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const StudyPlaceGroup& g) { return g.tool == place.tool; });
        if (group == groups.end())
            groups.append({place.tool, {place}});
        else
            group->places.append(place);
    }
    // Groups were collected in the order their tools first appeared: tools a, b, a give a with two
    // places and b with one. If the catalogue has neither, both sit at 999, and only a stable sort
    // is sure to keep a first.
    std::stable_sort(groups.begin(), groups.end(), [](const StudyPlaceGroup& a, const StudyPlaceGroup& b) {
        return studyPlaceToolPosition(a.tool) < studyPlaceToolPosition(b.tool);
    });
    return groups;
}

StudyPlaceLook studyPlaceLook(const QString& tool)
{
    const std::optional<StudyTool> known = studyToolOf(tool);
    if (!known)
        return {tool, 0xF518, false, {}, std::nullopt};
    return {known->name, known->icon.codePoint, known->icon.regular,
            known->glyph ? islamiconName(*known->glyph) : QString(), known->color};
}

QString studyPlaceSubline(const StudyPlace& place, const QDateTime& now)
{
    const QString ago = studyAgoArabic(place.at(), now);
    // A missing and an empty subtitle count alike, so the line does not start with a bare
    // separator.
    if (!place.subtitle || place.subtitle->isEmpty())
        return ago;
    return *place.subtitle + u" · "_s + ago;
}

QString studySavedEntryLine(int savedCount)
{
    // The noun is counted only for positive numbers; zero and below take the explanatory line.
    if (savedCount <= 0)
        return u"ما تحفظه من الجذور والأبواب والأسئلة والآيات، وآخر ما قرأت"_s;
    return nouns::savedItem.count(savedCount, false) + u" · وآخر ما قرأت"_s;
}

int studyNoteLength(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // Each positive result is the end of one cluster, so a letter with a combining vowel mark
    // counts once although it is two UTF-16 units. At the end of the text, or at once for an empty
    // one, the finder returns -1 and the loop stops.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

bool studyNoteFits(const QString& text)
{
    return studyNoteLength(text) <= kStudyNoteLimit;
}

std::optional<TafsirPlaceMark> tafsirPlaceMark(const StudyPlace& place)
{
    if (place.tool != u"tafsir"_s)
        return std::nullopt;
    const std::optional<QString> book = place.args.value(u"book").toString();
    const std::optional<QString> ayahId = place.args.value(u"ayahId").toString();
    if (!book || !ayahId)
        return std::nullopt;
    return TafsirPlaceMark{QString::fromUtf16(kTafsirBookmarksPrefix) + *book, *ayahId};
}

QStringList tafsirMarksWithout(const QStringList& marks, const QString& ayahId)
{
    QStringList rest = marks;
    rest.removeAll(ayahId);
    // The order is that of strings, not numbers: "10" sorts before "2".
    std::sort(rest.begin(), rest.end());
    return rest;
}

QStringList tafsirMarksWith(const QStringList& marks, const QString& ayahId)
{
    QStringList all = marks;
    if (!all.contains(ayahId))
        all.append(ayahId);
    std::sort(all.begin(), all.end());
    return all;
}

} // namespace sq
