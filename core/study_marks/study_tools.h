#pragma once

// The study tools: their shared names (stored by name in feature badges and saved places) and
// the one catalogue of twenty entries, in the order the search offers them, and the five groups
// the hub shows them in. Qt Core only; the glyph names a member of the Islamic icon set (its
// enum alone).

#include "core/theme/islamicon.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <optional>

namespace sq {

// In this declared order.
enum class StudyToolId {
    tafsir,
    wordMeanings,
    translation,
    waqafat,
    irab,
    sarf,
    balagha,
    qiraat,
    topics,
    mawsuah,
    awqafBooks,
    asbab,
    mutashabihat,
    exam,
    roots,
    names,
    nahw,
    qa,
    tafsirLibrary,
    translations,
};

const QList<StudyToolId>& studyToolIds();
// "tafsir", "wordMeanings", ...
QString studyToolIdName(StudyToolId id);
std::optional<StudyToolId> studyToolIdByName(QStringView name);

// A code point of the Font Awesome font, in its solid face unless `regular`.
struct StudyToolIcon
{
    int codePoint = 0;
    bool regular = false;
    friend bool operator==(const StudyToolIcon&, const StudyToolIcon&) = default;
};

struct StudyTool
{
    StudyToolId id = StudyToolId::tafsir;
    QString name;
    QString subtitle; // one line; also a search term of the tool
    StudyToolIcon icon;
    std::optional<Islamicon> glyph;
    quint32 color = 0; // ARGB accent, shown through the theme's tint
};

// The encyclopedia's publisher: the end of its tool's subtitle and its collection's publisher
// line. A real body, so a screen shows it only through the study data's source rule (over the
// generated sample it names the sample instead).
inline constexpr char16_t kEncyclopediaPublisher[] = u"مركز تفسير للدراسات القرآنية";
// "موسوعة في ١٨ بابًا · " and the publisher (or what stands in its place).
QString encyclopediaToolSubtitle(const QString& publisher);

// The catalogue, in its order (not the declared order of the ids).
const QList<StudyTool>& studyToolCatalogue();
// The first entry with that id, by a scan of the catalogue.
std::optional<StudyTool> studyToolById(StudyToolId id);
// The entry of a stored name; none for an unknown name.
std::optional<StudyTool> studyToolOf(QStringView name);

// A shelf of the hub: its title and its tools' ids, in display order.
struct StudyToolGroup
{
    QString title;
    QList<StudyToolId> ids;
    // The records of the ids, in the group's order; an id without a record is skipped.
    QList<StudyTool> tools() const;
};

// The five groups, in order; every tool is in exactly one.
const QList<StudyToolGroup>& studyToolGroups();

} // namespace sq
