#pragma once

// The rules of the saved and recent study places, apart from their views: the saved places in
// groups by tool, how a place's tool is drawn, the lines under a place and the hub's entry,
// the note's length as the user sees it, and the tafsir reader's own list of saved ayahs.

#include "core/study_marks/study_place.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace sq {

// The position a tool name takes among the groups of places: its place in the catalogue, or
// kUnknownToolPosition for a name no tool has (a place written by an older version).
inline constexpr int kUnknownToolPosition = 999;
int studyPlaceToolPosition(const QString& tool);

struct StudyPlaceGroup
{
    QString tool;
    QList<StudyPlace> places; // in the order given
};

// The places grouped by tool in the catalogue's order, unknown names last; groups of one
// position keep the order their first place came in, places keep theirs inside a group.
QList<StudyPlaceGroup> studyPlaceGroups(const QList<StudyPlace>& places);

// How a place's tool is shown: its title (the raw name when no tool has it), its Font
// Awesome icon (the book, solid U+F518, without a tool), its Islamic glyph's name (empty
// without one), and its colour (none: the accent).
struct StudyPlaceLook
{
    QString title;
    int icon = 0xF518;
    bool iconRegular = false;
    QString glyph;
    std::optional<quint32> color;
};
StudyPlaceLook studyPlaceLook(const QString& tool);

// The subtitle when there is one and how long ago, joined by " · " (Western digits).
QString studyPlaceSubline(const StudyPlace& place, const QDateTime& now);

// Under the hub's entry: the count of saved places and " · وآخر ما قرأت", or what the saved
// places are for when there are none (Western digits).
QString studySavedEntryLine(int savedCount);

// A note holds at most this many characters as the user sees them (grapheme clusters).
inline constexpr int kStudyNoteLimit = 140;
int studyNoteLength(const QString& text);
bool studyNoteFits(const QString& text);

// The tafsir reader's saved ayahs of a book, under kTafsirBookmarksPrefix + book id.
inline constexpr char16_t kTafsirBookmarksPrefix[] = u"tafsir_reader_bookmarks_";
// The book and ayah id of a tafsir place when both are texts.
struct TafsirPlaceMark
{
    QString key; // the preference's key
    QString ayahId;
};
std::optional<TafsirPlaceMark> tafsirPlaceMark(const StudyPlace& place);
// The list without the id, sorted; with it once, sorted.
QStringList tafsirMarksWithout(const QStringList& marks, const QString& ayahId);
QStringList tafsirMarksWith(const QStringList& marks, const QString& ayahId);

} // namespace sq
