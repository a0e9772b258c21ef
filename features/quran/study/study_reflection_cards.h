#pragma once

// The rules of the rhetoric and reflections cards, one family over the ayah's study notes
// (AyahStudyNote maps: written notes first, talk clips after): each note's tile (its text
// without markup or a leading numbered title, its media, its source line from its source
// else its book, the caption «مقاطع مرئية» before the first clip that follows a written
// note), the card reader's sections and the count line. The cards bind; these decide.

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace sq {

// {text, source, media, talk, captionBefore} per note; `source` is "المصدر: " and the note's
// source else its book name, "" when it has neither.
QVariantList ayahNoteTiles(const QVariant& section);
// One right-to-left section per note without heading: the cleaned text, the source else the
// book as source (none for neither).
QVariantList ayahNoteReaderSections(const QVariant& section);
// The count line: the written notes with `noun` (a counted noun's name) and the clips, " · "
// between; "" for no note.
QString ayahNoteCount(const QString& noun, const QVariant& section);

// In QML: the singleton StudyReflectionRules.
class StudyReflectionRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QVariantList tiles(const QVariant& section) { return ayahNoteTiles(section); }
    Q_INVOKABLE static QVariantList readerSections(const QVariant& section) { return ayahNoteReaderSections(section); }
    Q_INVOKABLE static QString count(const QString& noun, const QVariant& section) { return ayahNoteCount(noun, section); }
    // The card of a tool ("balagha" or "waqafat"): {section, title, icon, stepper, noun, empty,
    // colour, border, rich}; an empty map for another tool.
    Q_INVOKABLE static QVariantMap kindOf(const QString& tool);
};

} // namespace sq
