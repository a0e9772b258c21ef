#pragma once

// The study notes of the tray's extras as the notes views show them: one item map per note,
// {heading, title, text, source, media, places} (none for a field a note lacks; places in
// Hafs numbering), and the card reader's section per item. In QML the singleton
// StudyNoteItems, with the few numbers the notes list asks for (the Hafs ayahs of the tray's
// ayah, the edition ayah of a Hafs place).

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace sq {

// The heading the first of a run of talk clips carries.
inline constexpr char16_t kStudyTalksHeading[] = u"مقاطع مرئية";

// Notes (StudyNote maps) as items. With `talkHeading`, a talk clip that is the first note or
// follows a written one is headed "مقاطع مرئية"; no other note has a heading.
QVariantList studyNoteItems(const QVariantList& notes, bool talkHeading);
// Abrogation entries (NasekhEntry maps) as items: headed "قال " and the author (with
// " (ت " year " هـ)" when the death year is known), the passage as text, the book with its
// part ("ج ") and page ("ص ") joined by "، " as source; digits through the numerals formatter.
QVariantList nasekhNoteItems(const QVariantList& entries);
// One card reader section per item: its text as body, its heading else its title as heading,
// its source, right to left.
QVariantList studyNoteReaderSections(const QVariantList& items);

class StudyNoteItems : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static StudyNoteItems* create(QQmlEngine*, QJSEngine*);

    // The items of a notes tool ("ahkam", "fatwas", "nasekh") or of the similar ayahs'
    // placement notes ("mutashabihatNotes") from the extras section's map.
    Q_INVOKABLE QVariantList itemsOf(const QString& tool, const QVariant& extras) const;
    Q_INVOKABLE QVariantList readerSections(const QVariantList& items) const { return studyNoteReaderSections(items); }
    // Whether each note is a talk clip.
    Q_INVOKABLE QVariantList talkFlags(const QVariant& notes) const;
    // The Hafs ayahs the edition's ayah covers (the basmala left out of the opening surah's).
    Q_INVOKABLE QVariantList hereAyahs(int surah, int ayah) const;
    // The first edition ayah of a Hafs ayah.
    Q_INVOKABLE int editionAyah(int surah, int hafsAyah) const;
    // Opens a note's web link with the system handler: an http or https address only.
    Q_INVOKABLE bool openLink(const QString& url) const;
    // The source line of a fixed source (over the sample, the sample's own line).
    Q_INVOKABLE QString sourceLine(const QString& fixed) const;

private:
    StudyNoteItems() = default;
};

} // namespace sq
