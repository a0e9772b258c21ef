/*
 * Turns rows of the word readings index into per-word records and flattens those records into
 * entries for a card. qiraaWordsOf pairs the index with the ayah's spoken words and orders each
 * record's rows through qalunFirstRows. getReadings takes finished records from the extras
 * repository and emits one entry per row, cleaning the text only at that point.
 */
#include "data/study/qiraat_repository.h"

#include "core/arabic_text/study_text_cleaner.h"
#include "core/registry/service_registry.h"
#include "data/study/study_query.h"
#include "data/study/vererivoru_extras_repository.h"

namespace sq {

using namespace Qt::StringLiterals;

namespace {

const QString kQalun = u"قالون عن نافع"_s;
const QString kHafs = u"حفص عن عاصم"_s;

} // namespace

QVariantMap QiraaEntry::toMap() const
{
    return {{u"word"_s, word}, {u"text"_s, text}, {u"reading"_s, reading}};
}

QVariantMap QiraaAshrWord::toMap() const
{
    QVariantList rowMaps;
    for (const QiraaAshrRow& row : rows)
        rowMaps << QVariantMap{{u"reading"_s, row.reading}, {u"narrations"_s, row.narrations}, {u"text"_s, row.text}};
    // Stays an invalid variant, read as null, when the reading has no tier.
    QVariant tier;
    if (reading.tier) {
        switch (*reading.tier) {
        case ReadingTier::Farsh: tier = u"farsh"_s; break;
        case ReadingTier::Usul: tier = u"usul"_s; break;
        case ReadingTier::Khilaf: tier = u"khilaf"_s; break;
        }
    }
    QVariantList statements;
    for (const QalunReading& r : reading.readings)
        statements << QVariantMap{{u"says"_s, r.says()}, {u"whenJoined"_s, r.whenJoined}};
    return {{u"text"_s, text}, {u"kind"_s, kind}, {u"word"_s, word}, {u"tier"_s, tier},
            {u"rules"_s, reading.rules()}, {u"readings"_s, statements},
            {u"why"_s, reading.why ? QVariant(*reading.why) : QVariant()}, {u"rows"_s, rowMaps}};
}

QList<QiraaAshrRow> qalunFirstRows(const QList<ReadingRow>& rows)
{
    QList<QiraaAshrRow> out;
    for (const ReadingRow& row : rows) {
        QStringList narrations;
        if (row.qalun)
            narrations << kQalun;
        if (row.hafs)
            narrations << kHafs;
        out.append({row.reading, narrations, row.text});
    }
    // Only the first row carrying the Qalun narration is moved, and the others keep their order:
    // A, B, C with C flagged becomes C, A, B.
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i].narrations.contains(kQalun)) {
            if (i > 0)
                out.move(i, 0);
            break;
        }
    }
    return out;
}

QList<QiraaAshrWord> qiraaWordsOf(const WordReadingsIndex& index, int surah, int ayah, const QStringList& spoken)
{
    QList<QiraaAshrWord> out;
    for (int w : index.wordsOfAyah(surah, ayah)) {
        const WordReading reading = index.reading(surah, ayah, w);
        // Words count from 1 and the list from 0. With five spoken words, word 3 takes index 2 and
        // its pair adds index 3; word 5 has no next word, so its pair text is the word alone. Past
        // the end value() gives an empty string instead of failing.
        const QString text = spoken.value(w - 1);
        if (!reading.wordRows.isEmpty())
            out.append({text, u"word"_s, qalunFirstRows(reading.wordRows), w, reading});
        if (!reading.pairRows.isEmpty()) {
            QString pair = text;
            if (w < spoken.size())
                pair += u' ' + spoken.value(w);
            out.append({pair, u"two"_s, qalunFirstRows(reading.pairRows), w, reading});
        }
    }
    return out;
}

QiraatRepository::QiraatRepository(ServiceRegistry* registry)
    : m_registry(registry ? registry : &ServiceRegistry::global())
{
}

QFuture<QList<QiraaEntry>> QiraatRepository::getReadings(int surah, int ayah)
{
    // Asked on each call, so the extras repository may be registered after this object is built.
    if (!m_registry->isRegistered<VererivoruExtrasRepository>())
        return readyFuture(QList<QiraaEntry>());
    return m_registry->find<VererivoruExtrasRepository>().qiraatAshr(surah, ayah).then([](const QList<QiraaAshrWord>& words) {
        QList<QiraaEntry> entries;
        for (const QiraaAshrWord& word : words) {
            // The label is shared by the word's rows, so a word with three rows gives three
            // entries that differ only in text and reading.
            const QString label = word.kind == u"two" ? word.text + u" (إذا وُصلت بما بعدها)"_s : word.text;
            for (const QiraaAshrRow& row : word.rows)
                entries.append({label, cleanStudyText(row.text), row.reading});
        }
        return entries;
    });
}

} // namespace sq
