/*
 * Indexes the decoded word-readings asset by word and builds reading records from it on request.
 * parse() walks the asset's ayahs once and files each row under its surah, ayah and word. The rows
 * mostly hold indexes into shared tables of the same asset, and reading() resolves these when
 * called, so a bad index shows up there and not in parse(). tierOf() and wordsOfAyah() answer from
 * the two hashes without touching the tables.
 */
#include "data/study/word_readings_index.h"

#include "data/study/study_asset_json.h"

#include <QtCore/QRegularExpression>

namespace sq {

using namespace Qt::StringLiterals;

QString QalunReading::says() const
{
    if (statement)
        return *statement;
    static const QRegularExpression comma(u"،\\s*"_s);
    // Matches a clause that opens with a word for leaving out, with its optional prefixes. For
    // "بالنقل، وترك الهمز" the second piece matches and "بالنقل" remains.
    static const QRegularExpression leaving(u"^(?:مع\\s+)?(?:و|ب)?(?:ترك|عدم|بلا|بدون)\\s"_s);
    // Catches the same kind of clause when no comma sets it apart: "النقل مع ترك الهمز" becomes
    // "النقل". It demands white space in front, so a text that begins with such a word keeps it.
    static const QRegularExpression trailing(u"\\s+(?:مع\\s+)?(?:بترك|ترك)\\s[^،]*$"_s);
    const QStringList pieces = text.split(comma);
    QStringList kept;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString piece = pieces[i].trimmed();
        // The first piece is kept whatever it says, since it may be the whole statement.
        if (i == 0 || !leaving.match(piece).hasMatch())
            kept << piece;
    }
    QString said = kept.join(u"، "_s);
    said.remove(trailing);
    return said.trimmed();
}

QStringList WordReading::rules() const
{
    QStringList names;
    for (const QalunReading& reading : readings) {
        if (reading.kind != u"usul")
            continue;
        for (const QString& rule : reading.rules) {
            if (!names.contains(rule))
                names << rule;
        }
    }
    return names;
}

WordReadingsIndex WordReadingsIndex::parse(const std::optional<JsonValue>& data)
{
    WordReadingsIndex index;
    index.m_data = data;
    if (!data)
        return index;
    // An asset without this member is not an error: the index then has data but no words.
    const JsonObject* ayahs = (*data)["ayahs"].toObject();
    if (!ayahs)
        return index;
    for (const auto& [key, value] : *ayahs) {
        const auto [surah, ayah] = studyAyahKey(key);
        // This reference stays valid through the inner loop because that loop inserts into
        // m_byWord and not into m_words.
        QList<int>& words = index.m_words[studyKeyOf(surah, ayah)];
        for (const JsonValue& rowValue : studyArray(value, "word readings: an ayah's rows")) {
            const JsonArray& row = studyArray(rowValue, "word readings: a word row");
            const int word = studyIntAt(row, 0, "word readings: word number");
            // A word may have several rows. They are kept in asset order, which matters because
            // tierOf() reads the first.
            index.m_byWord[Key{surah, ayah, word}].append(rowValue);
            if (!words.contains(word))
                words << word;
        }
    }
    return index;
}

// The result refers into m_data or to the shared empty table, so it must not be kept longer than
// the index.
const JsonArray& WordReadingsIndex::table(const char* name) const
{
    static const JsonArray empty;
    if (!m_data)
        return empty;
    const JsonArray* array = (*m_data)[name].toArray();
    return array ? *array : empty;
}

QList<ReadingRow> WordReadingsIndex::rows(qint64 noteIndex) const
{
    // A negative index means the word has no notes; one past the end is malformed data and throws.
    if (noteIndex < 0)
        return {};
    const JsonArray& notes = table("notes");
    if (noteIndex >= notes.size())
        throw StudyFormatError(u"index "_s + QString::number(noteIndex) + u" outside \"notes\""_s);
    QList<ReadingRow> out;
    for (const JsonValue& value : studyArray(notes.at(noteIndex), "word readings: a note group")) {
        const JsonArray& note = studyArray(value, "word readings: a note row");
        // The two flags are independent bits: 3 sets both qalun and hafs, 2 sets hafs alone.
        const int flags = studyIntAt(note, 1, "word readings: note flags");
        out.append({studyTextAt(note, 0, "word readings: note reading"), (flags & 1) != 0, (flags & 2) != 0,
                    studyTextAt(note, 2, "word readings: note text")});
    }
    return out;
}

std::optional<ReadingTier> WordReadingsIndex::tierOf(int surah, int ayah, int word) const
{
    const auto it = m_byWord.constFind(Key{surah, ayah, word});
    if (it == m_byWord.constEnd() || it->isEmpty())
        return std::nullopt;
    // The first row decides for the whole word: rows with tiers 2 and 1 give Usul. Tiers 3 and 4
    // are not told apart, and another number gives no tier.
    switch (studyIntAt(studyArray(it->first(), "word readings: a word row"), 1, "word readings: tier")) {
    case 1:
        return ReadingTier::Farsh;
    case 2:
        return ReadingTier::Usul;
    case 3:
    case 4:
        return ReadingTier::Khilaf;
    default:
        return std::nullopt;
    }
}

// Merges all rows of a word into one record. By position a row holds the word number (0), tier
// (1), word notes (4), pair notes (5), reason (6), raw text (7) and statements (8); a statement
// holds its kind, joined flag, rule indexes, text and short text.
WordReading WordReadingsIndex::reading(int surah, int ayah, int word) const
{
    WordReading reading;
    const auto it = m_byWord.constFind(Key{surah, ayah, word});
    if (it == m_byWord.constEnd())
        return reading;
    // The pointers refer to rows owned by m_byWord, which this const method leaves unchanged.
    QList<const JsonArray*> wordRows;
    for (const JsonValue& value : *it)
        wordRows << &studyArray(value, "word readings: a word row");
    const JsonArray& rules = table("rules");
    const JsonArray& texts = table("texts");
    const JsonArray& why = table("why");
    const JsonArray& raw = table("raw");
    QStringList reasons;
    for (const JsonArray* rowPointer : wordRows) {
        const JsonArray& row = *rowPointer;
        const int reason = studyIntAt(row, 6, "word readings: reason index");
        // A negative index means no reason. Rows that share a reason add it once.
        if (reason >= 0) {
            const QString text = studyTableText(why, reason, "why");
            if (!reasons.contains(text))
                reasons << text;
        }
    }
    reading.tier = tierOf(surah, ayah, word);
    for (const JsonArray* rowPointer : wordRows) {
        const JsonArray& row = *rowPointer;
        // The raw text is looked up (its index must hold) and not used.
        studyTableText(raw, studyIntAt(row, 7, "word readings: raw index"), "raw");
        for (const JsonValue& entryValue : studyArrayAt(row, 8, "word readings: statements")) {
            const JsonArray& entry = studyArray(entryValue, "word readings: a statement");
            QalunReading statement;
            const int kind = studyIntAt(entry, 0, "word readings: statement kind");
            statement.kind = kind == 1 ? u"farsh"_s : kind == 2 ? u"usul"_s : u"other"_s;
            statement.whenJoined = studyIntAt(entry, 1, "word readings: joined flag") == 1;
            for (const JsonValue& rule : studyArrayAt(entry, 2, "word readings: rule indexes")) {
                const std::optional<qint64> at = rule.toInt64();
                if (!at)
                    throw StudyFormatError(u"word readings: a rule index is not an integer"_s);
                statement.rules << studyTableText(rules, *at, "rules");
            }
            statement.text = studyTableText(texts, studyIntAt(entry, 3, "word readings: text index"), "texts");
            const int shortIndex = studyIntAt(entry, 4, "word readings: short text index");
            // Left unset for a negative index, which makes says() shorten the full text instead.
            if (shortIndex >= 0)
                statement.statement = studyTableText(texts, shortIndex, "texts");
            reading.readings.append(statement);
        }
    }
    for (const JsonArray* row : wordRows)
        reading.wordRows += rows(studyIntAt(*row, 4, "word readings: word notes index"));
    for (const JsonArray* row : wordRows)
        reading.pairRows += rows(studyIntAt(*row, 5, "word readings: pair notes index"));
    if (!reasons.isEmpty())
        reading.why = reasons.join(u'\n');
    return reading;
}

QList<int> WordReadingsIndex::wordsOfAyah(int surah, int ayah) const
{
    return m_words.value(studyKeyOf(surah, ayah));
}

} // namespace sq
