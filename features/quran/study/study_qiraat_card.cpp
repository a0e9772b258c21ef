/*
 * Turns the variant maps of an ayah's readings into the lists that the card and the reader show,
 * along two separate paths. On the ten-readings path, the list entries and the reader sections are
 * both built straight from the raw word maps. On the plain path qiraatPlainGroups has to run
 * first, because the count and the reader sections take its grouped output and not the raw
 * entries. No function keeps state between calls, and a missing key reads as an empty string,
 * zero, false or an empty list, so incomplete data thins the output without stopping it.
 */
#include "features/quran/study/study_qiraat_card.h"

#include "core/numerals/arabic_noun.h"
#include "data/study/study_sample.h"
#include "data/study/word_readings_index.h"
#include "features/quran/word_study/word_study_sections.h"

#include <QtCore/QVariantMap>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

// Compared whole against each narration of a row, so the spelling here has to equal the data's
// exactly for the row to be marked.
const QString kQalun = u"قالون عن نافع"_s;

QString kindOf(const QVariantMap& word)
{
    return word.value(u"kind"_s).toString();
}

// The word's reading as the tier chip reads it: its tier and its statements' rules.
WordReading tierReadingOf(const QVariantMap& word)
{
    // A tier outside the three names below leaves the struct's initial tier in place.
    WordReading reading;
    const QString tier = word.value(u"tier"_s).toString();
    if (tier == u"farsh"_s)
        reading.tier = ReadingTier::Farsh;
    else if (tier == u"usul"_s)
        reading.tier = ReadingTier::Usul;
    else if (tier == u"khilaf"_s)
        reading.tier = ReadingTier::Khilaf;
    const QStringList rules = word.value(u"rules"_s).toStringList();
    // All the rules travel in one reading; with no rules the list of readings stays empty.
    if (!rules.isEmpty())
        reading.readings << QalunReading{u"usul"_s, false, rules, QString(), std::nullopt};
    return reading;
}

bool isQalunRow(const QVariantMap& row)
{
    return row.value(u"narrations"_s).toStringList().contains(kQalun);
}

} // namespace

QString qiraatWordLabel(const QVariantMap& word)
{
    const QString kind = kindOf(word);
    QString label = u"﴿ "_s + word.value(u"text"_s).toString() + u" ﴾"_s;
    if (kind == u"two"_s)
        label += u" مع ما بعدها"_s;
    else if (kind == u"surah"_s)
        label += u" بين السورتين"_s;
    return label;
}

int qiraatAshrWordCount(const QVariantList& words)
{
    int count = 0;
    for (const QVariant& word : words) {
        // Items of kind word, two and surah count as 2: the passage between two surahs is left
        // out, the joined pair is not.
        if (kindOf(word.toMap()) != u"surah"_s)
            ++count;
    }
    return count;
}

QVariantList qiraatAshrEntries(const QVariantList& words)
{
    QVariantList entries;
    entries.reserve(words.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QVariantMap word = words[i].toMap();
        const QString kind = kindOf(word);
        const int number = word.value(u"word"_s).toInt();
        const bool two = kind == u"two"_s;
        // A "two" right after its own word's item shares that item's block.
        const bool block = kind == u"word"_s || i == 0 || words[i - 1].toMap().value(u"word"_s).toInt() != number;
        QStringList statements;
        ReadingTierChipFacts tier;
        // For the items word 5, two 5, two 7 the block is true, false, true. The test for the
        // first index comes before the look at the previous item, which keeps that access inside
        // the list. Without a block the statements stay empty and the chip facts keep their
        // initial values.
        if (block) {
            tier = readingTierChipFacts(tierReadingOf(word));
            for (const QVariant& statement : word.value(u"readings"_s).toList()) {
                const QVariantMap s = statement.toMap();
                // A statement without the flag reads as not joined, so it goes to the "word" and
                // "surah" items and not to a "two".
                if (s.value(u"whenJoined"_s).toBool() == two)
                    statements << u"قالون: "_s + s.value(u"says"_s).toString();
            }
        }
        QVariantList rows;
        for (const QVariant& row : word.value(u"rows"_s).toList()) {
            const QVariantMap r = row.toMap();
            rows << QVariantMap{{u"reading"_s, r.value(u"reading"_s).toString()},
                                {u"text"_s, r.value(u"text"_s).toString()},
                                {u"qalun"_s, isQalunRow(r)}};
        }
        // Only a "word" item carries the explanation; the other kinds get an empty string even
        // when their map holds one.
        const QString why = kind == u"word"_s ? word.value(u"why"_s).toString().trimmed() : QString();
        // The entry spans word to toWord: a "two" at word 5 gives 5 and 6, any other kind gives 5
        // and 5.
        entries << QVariantMap{{u"word"_s, number},
                               {u"toWord"_s, two ? number + 1 : number},
                               {u"kind"_s, kind},
                               {u"text"_s, word.value(u"text"_s).toString()},
                               {u"twoSuffix"_s, two},
                               {u"block"_s, block},
                               {u"tierText"_s, tier.text},
                               {u"tierQuiet"_s, tier.quiet},
                               {u"tierStrong"_s, tier.strong},
                               {u"statements"_s, statements},
                               {u"rows"_s, rows},
                               {u"why"_s, why}};
    }
    return entries;
}

QVariantList qiraatAshrReaderSections(const QVariantList& words)
{
    QVariantList sections;
    for (const QVariant& w : words) {
        const QVariantMap word = w.toMap();
        QStringList rows;
        for (const QVariant& row : word.value(u"rows"_s).toList()) {
            const QVariantMap r = row.toMap();
            // The parentheses around the conditional matter: without them the reading and its text
            // would join only the empty branch, and a Qalun row would show its mark alone.
            rows << (isQalunRow(r) ? u"(قراءة قالون) "_s : QString()) + r.value(u"reading"_s).toString() + u": "_s
                        + r.value(u"text"_s).toString();
        }
        sections << QVariantMap{{u"heading"_s, qiraatWordLabel(word)}, {u"body"_s, rows.join(u"\n\n"_s)}};
    }
    return sections;
}

// The entries (A, x, r1), (B, y, r2), (A, x, empty) give A with x, count 2 and readings [r1], then
// B with y, count 1 and readings [r2]. Nested lists searched from the front keep the order of
// arrival, which a hash would lose.
QVariantList qiraatPlainGroups(const QVariantList& entries)
{
    // word → (description → readings), each in the order first met.
    QList<std::pair<QString, QList<std::pair<QString, QStringList>>>> grouped;
    for (const QVariant& e : entries) {
        const QVariantMap entry = e.toMap();
        QString word = entry.value(u"word"_s).toString();
        if (word.isEmpty())
            word = u"·"_s;
        const QString text = entry.value(u"text"_s).toString();
        auto group = std::find_if(grouped.begin(), grouped.end(), [&](const auto& g) { return g.first == word; });
        if (group == grouped.end()) {
            grouped.append({word, {}});
            // Appending can move the list's storage and invalidate the iterator, so it is taken
            // again from the new end; the description below is handled the same way.
            group = grouped.end() - 1;
        }
        auto description = std::find_if(group->second.begin(), group->second.end(),
                                        [&](const auto& d) { return d.first == text; });
        if (description == group->second.end()) {
            group->second.append({text, {}});
            description = group->second.end() - 1;
        }
        description->second << entry.value(u"reading"_s).toString();
    }
    QVariantList groups;
    for (const auto& [word, descriptions] : grouped) {
        QVariantList shown;
        for (const auto& [text, readings] : descriptions) {
            QStringList nonEmpty;
            for (const QString& reading : readings) {
                if (!reading.isEmpty())
                    nonEmpty << reading;
            }
            // The count includes the empty readings that the list drops, so it can exceed the
            // number of readings shown.
            shown << QVariantMap{{u"text"_s, text}, {u"count"_s, int(readings.size())}, {u"readings"_s, nonEmpty}};
        }
        groups << QVariantMap{{u"word"_s, word}, {u"descriptions"_s, shown}};
    }
    return groups;
}

QString qiraatPlainCount(const QVariantList& groups)
{
    if (groups.isEmpty())
        return {};
    return QString::number(groups.size()) + u" كلمة"_s;
}

QVariantList qiraatPlainReaderSections(const QVariantList& groups)
{
    QVariantList sections;
    for (const QVariant& g : groups) {
        const QVariantMap group = g.toMap();
        QStringList parts;
        for (const QVariant& d : group.value(u"descriptions"_s).toList()) {
            const QVariantMap description = d.toMap();
            // A description whose readings were all empty still keeps its text, followed by a
            // blank second line.
            parts << description.value(u"text"_s).toString() + u"\n"_s
                         + description.value(u"readings"_s).toStringList().join(u"، "_s);
        }
        sections << QVariantMap{{u"heading"_s, u"﴿ "_s + group.value(u"word"_s).toString() + u" ﴾"_s},
                                {u"body"_s, parts.join(u"\n\n"_s)}};
    }
    return sections;
}

QVariantList StudyQiraatRules::ashrWords(const QVariant& extras)
{
    // A value that is not a map, or a map without this key, converts to an empty list, which is
    // what sends the card to its plain form.
    return extras.toMap().value(u"qiraatAshr"_s).toList();
}

QString StudyQiraatRules::ashrCount(const QVariantList& words)
{
    // A list holding nothing but "surah" items counts 0 and gives the empty text, although it
    // still has entries to draw.
    const int count = qiraatAshrWordCount(words);
    return count > 0 ? nouns::word.count(count) : QString();
}

QString StudyQiraatRules::source()
{
    return studySourceLine(u"مركز تفسير للدراسات القرآنية"_s);
}

} // namespace sq
