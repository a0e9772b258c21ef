#pragma once

// The study tools: their shared names (stored by name in feature badges and saved places) and
// the one catalogue of twenty entries, in the order the search offers them and the hub groups
// them. Qt Core only; the glyph names a member of the Islamic icon set (its enum alone).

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

// The catalogue, in its order (not the declared order of the ids).
const QList<StudyTool>& studyToolCatalogue();
// The first entry with that id, by a scan of the catalogue.
std::optional<StudyTool> studyToolById(StudyToolId id);
// The entry of a stored name; none for an unknown name.
std::optional<StudyTool> studyToolOf(QStringView name);

} // namespace sq
