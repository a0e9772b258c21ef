#pragma once

// The rules of the two grammar cards: the classic i'rab (one text and its book's source line)
// and the difficult i'rab's entries (their books, labels, ayah ranges, bodies and the card
// reader's sections). The cards bind; these decide.

#include "data/study/study_records.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {

// The sarf section's maps (SarfEntry::toMap) as entries.
QList<SarfEntry> sarfEntriesOf(const QVariant& section);
// The distinct non-empty book names, in order of first appearance.
QStringList sarfBooks(const QList<SarfEntry>& entries);
// "الآيات من " from " إلى " to in the numerals setting; empty without a range.
QString sarfRangeLine(const SarfEntry& entry);
// The entry's text without markup and without a leading numbered heading line.
QString sarfBody(const SarfEntry& entry);
// One right-to-left section per entry: its body, its range line as heading, its book's name
// and author as source.
QVariantList sarfReaderSections(const QList<SarfEntry>& entries);

// The classic i'rab's source line, and its source for the card reader (without "المصدر: ").
QString irabSourceLine();
QString irabReaderSource();
// The i'rab's one right-to-left section (the escaped line breaks made real).
QVariantList irabReaderSections(const QString& irab);

// In QML: the singleton StudyIrabRules.
class StudyIrabRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString irabSource() { return irabSourceLine(); }
    // The text as shown: its escaped line breaks made real, trimmed (the copy keeps it stored).
    Q_INVOKABLE static QString irabBody(const QString& irab);
    Q_INVOKABLE static QVariantList irabSections(const QString& irab) { return irabReaderSections(irab); }
    // {label, range, body} per entry, in order.
    Q_INVOKABLE static QVariantList sarfPanels(const QVariant& section);
    // The books' count as a counted noun ("كتابان"; "٠ كتاب" for none).
    Q_INVOKABLE static QString sarfBookCount(const QVariant& section);
    Q_INVOKABLE static QVariantList sarfSections(const QVariant& section) { return sarfReaderSections(sarfEntriesOf(section)); }
};

} // namespace sq
