#pragma once

// The word-readings index: for one printed word of the edition (Qalun numbering of surah,
// ayah and word), how the narration reads it beside Hafs and the other readers, from the
// packaged asset "assets/data/word_readings.json.gz". Built once (StudyContentRepository::
// readings, in the asset's worker) and never changed; every reading() builds a fresh record.
// Malformed data raises StudyFormatError: a bad key or word row out of parse(), a short entry
// or an index outside "rules", "texts", "why", "raw" or "notes" out of reading().

#include "core/json/json_value.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace sq {

enum class ReadingTier {
    Farsh,  // the narration reads the word differently from Hafs
    Usul,   // the word follows a general rule of the narration
    Khilaf, // the narration reads it as Hafs, and other readers differ from both
};

// One reading of the ten readings' rows.
struct ReadingRow
{
    QString reading; // the word as read
    bool qalun = false; // flag value 1: the narration of the edition reads so
    bool hafs = false;  // flag value 2: Hafs reads so
    QString text;       // who reads so, with remarks

    bool operator==(const ReadingRow&) const = default;
};

// One statement of the narration about the word.
struct QalunReading
{
    QString kind; // "farsh", "usul" or "other"
    bool whenJoined = false; // holds when the word is joined with the next one
    QStringList rules;       // rule names in entry order, duplicates kept
    QString text;            // the full statement
    std::optional<QString> statement; // the asset's short statement

    // The text shown: the short statement, else the full one without its clauses of leaving
    // out. Computed on each call.
    QString says() const;
    bool operator==(const QalunReading&) const = default;
};

struct WordReading
{
    std::optional<ReadingTier> tier;
    QList<QalunReading> readings;
    QList<ReadingRow> wordRows; // the word alone
    QList<ReadingRow> pairRows; // the word joined with the next one
    std::optional<QString> why; // the reasons, joined by line feeds

    // The distinct rule names of the "usul" statements, in the order first met.
    QStringList rules() const;
};

class WordReadingsIndex
{
public:
    // An index without data: every word without rows.
    WordReadingsIndex() = default;
    // From the decoded asset, or none when it failed to load.
    static WordReadingsIndex parse(const std::optional<JsonValue>& data);

    bool hasData() const { return m_data.has_value(); }
    // Never none: a word without rows gives a reading without tier, rows or reasons.
    WordReading reading(int surah, int ayah, int word) const;
    std::optional<ReadingTier> tierOf(int surah, int ayah, int word) const;
    // The word numbers with rows, in asset order, each once.
    QList<int> wordsOfAyah(int surah, int ayah) const;

private:
    struct Key
    {
        int surah = 0;
        int ayah = 0;
        int word = 0;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, key.surah, key.ayah, key.word);
        }
    };

    // The member as a table, empty when the asset or member is missing.
    const JsonArray& table(const char* name) const;
    QList<ReadingRow> rows(qint64 noteIndex) const;

    std::optional<JsonValue> m_data;
    QHash<Key, QList<JsonValue>> m_byWord; // the word rows, shared with the data
    QHash<QString, QList<int>> m_words; // by "surah:ayah"
};

} // namespace sq
