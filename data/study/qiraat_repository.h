#pragma once

// How the ten readings differ on the words of one ayah (Qalun numbering), from the word
// readings index: per-word records with the words spelled as in the ayah's text and the
// narration's own reading first (VererivoruExtrasRepository::qiraatAshr), and the same
// flattened for the tray's readings card (QiraatRepository::getReadings). Never failing:
// any error is an empty list.

#include "data/study/word_readings_index.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

namespace sq {

class ServiceRegistry;

// One difference, from one row of the index.
struct QiraaAshrRow
{
    QString reading;
    QStringList narrations; // "قالون عن نافع" (qalun flag), then "حفص عن عاصم" (hafs flag)
    QString text;

    bool operator==(const QiraaAshrRow&) const = default;
};

// The differences of one word ("word") or of the word joined to the next ("two").
struct QiraaAshrWord
{
    QString text; // the word as spelled in the ayah (and the next word for "two"); empty past the end
    QString kind;
    QList<QiraaAshrRow> rows; // the narration's first
    int word = 0;
    WordReading reading;

    // {text, kind, word, tier ("farsh", "usul", "khilaf" or null), rules, readings: [{says,
    // whenJoined}], why (or null), rows: [{reading, narrations, text}]}.
    QVariantMap toMap() const;
};

struct QiraaEntry
{
    QString word; // the record's text, with " (إذا وُصلت بما بعدها)" for "two"
    QString text; // cleaned
    QString reading;

    QVariantMap toMap() const;
    bool operator==(const QiraaEntry&) const = default;
};

// The rows converted, the narration's first row moved to the front.
QList<QiraaAshrRow> qalunFirstRows(const QList<ReadingRow>& rows);
// The records of an ayah from the index and the ayah's spoken words.
QList<QiraaAshrWord> qiraaWordsOf(const WordReadingsIndex& index, int surah, int ayah, const QStringList& spoken);

class QiraatRepository
{
public:
    explicit QiraatRepository(ServiceRegistry* registry = nullptr); // none: the global registry
    QFuture<QList<QiraaEntry>> getReadings(int surah, int ayah);

private:
    ServiceRegistry* m_registry;
};

} // namespace sq
