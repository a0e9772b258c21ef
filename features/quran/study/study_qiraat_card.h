#pragma once

// The readings card's rules. Two forms, chosen on every build: the ten readings' words when the
// extras hold some for the ayah (their list entries, the narration's block, the reader), else
// the plain entries of the qiraat section grouped by word and description. The card binds;
// these decide.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {

// The heading of a ten-readings word: "﴿ text ﴾", then " مع ما بعدها" for "two" and
// " بين السورتين" for "surah".
QString qiraatWordLabel(const QVariantMap& word);
// The words counted in the head and the tool row: every kind but "surah".
int qiraatAshrWordCount(const QVariantList& words);
// One entry per word as the list draws it: {word, toWord, kind, text, twoSuffix, block,
// tierText, tierQuiet, tierStrong, statements, rows: [{reading, text, qalun}], why}. The
// narration's block shows for a "word", the first item, or after another word's item; its
// statements are those whose joined flag matches a "two" item.
QVariantList qiraatAshrEntries(const QVariantList& words);
QVariantList qiraatAshrReaderSections(const QVariantList& words);

// The plain entries by word ("·" for an empty one) then description, each level in the order
// first met: [{word, descriptions: [{text, count, readings}]}], readings without the empty ones.
QVariantList qiraatPlainGroups(const QVariantList& entries);
// The plain head's count: plain digits whatever the numeral setting, and " كلمة" for every
// number; empty for no group.
QString qiraatPlainCount(const QVariantList& groups);
QVariantList qiraatPlainReaderSections(const QVariantList& groups);

// In QML: the singleton StudyQiraatRules.
class StudyQiraatRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The ten-readings words of the extras section's value (a list, none when absent).
    Q_INVOKABLE static QVariantList ashrWords(const QVariant& extras);
    Q_INVOKABLE static QVariantList ashrEntries(const QVariantList& words) { return qiraatAshrEntries(words); }
    // The ten-readings head's count through the numerals setting; empty for none.
    Q_INVOKABLE static QString ashrCount(const QVariantList& words);
    Q_INVOKABLE static QVariantList ashrSections(const QVariantList& words) { return qiraatAshrReaderSections(words); }
    Q_INVOKABLE static QVariantList plainGroups(const QVariant& entries) { return qiraatPlainGroups(entries.toList()); }
    Q_INVOKABLE static QString plainCount(const QVariantList& groups) { return qiraatPlainCount(groups); }
    Q_INVOKABLE static QVariantList plainSections(const QVariantList& groups) { return qiraatPlainReaderSections(groups); }
    // The ten-readings list's closing line.
    Q_INVOKABLE static QString source();
};

} // namespace sq
