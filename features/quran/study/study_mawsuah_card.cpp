/*
 * Resolves the encyclopedia topics that cite an ayah into rows, words the count lines around them,
 * and opens the article behind a row. The row maps built by mawsuahSectionValue go out to QML and
 * come back through openArticle, where mawsuahArticleProperties reads them by the same keys. A key
 * renamed on one side must be renamed on the other.
 */
#include "features/quran/study/study_mawsuah_card.h"

#include "core/numerals/numerals.h"
#include "features/mawsuah/data/mawsuah_repository.h"
#include "features/quran/reader_settings/study_screens.h"
#include "features/quran/tray/ayah_tray_overlay_state.h"

using namespace Qt::StringLiterals;

namespace sq {

QVariantMap mawsuahSectionValue(const QList<MawsuahAyahHit>& hits, const MawsuahIndex* index)
{
    QVariantList entries;
    QVariantList rows;
    for (const MawsuahAyahHit& hit : hits) {
        entries << QVariantMap{{u"topicId"_s, hit.topicId}, {u"headingIndex"_s, hit.headingIndex}};
        // The entry is stored before this test, so nine hits give nine entries but six rows.
        // Without an index the entries are still listed and the rows stay empty.
        if (rows.size() >= kMawsuahShownHits || !index)
            continue;
        const auto topic = index->topicsById.value(hit.topicId);
        if (!topic) {
            rows << QVariantMap{{u"missing"_s, true}};
            continue;
        }
        const auto section = index->sectionOfTopic(hit.topicId);
        QStringList subtitle;
        if (section && !section->title.isEmpty())
            subtitle << section->title;
        // An index outside the topic's headings only shortens the subtitle; the row still carries
        // the hit's index unchanged.
        if (hit.headingIndex >= 0 && hit.headingIndex < topic->headings.size())
            subtitle << topic->headings[hit.headingIndex];
        rows << QVariantMap{{u"topicId"_s, topic->id},
                            {u"title"_s, topic->title},
                            {u"subtitle"_s, subtitle.join(u" › "_s)},
                            {u"section"_s, section ? QVariant(section->title) : QVariant()},
                            {u"headingIndex"_s, hit.headingIndex}};
    }
    return {{u"entries"_s, entries}, {u"rows"_s, rows}, {u"indexed"_s, index != nullptr}};
}

QString mawsuahMoreTopics(int n)
{
    // One and two have their own Arabic forms, which carry no digit.
    if (n == 1)
        return u"وموضوع آخر"_s;
    if (n == 2)
        return u"وموضوعان آخران"_s;
    const QString number = formatNumerals(QString::number(n));
    // The last two digits choose the noun's form: 3 to 10 and 103 to 110 take the plural, while
    // 11, 100 and 102 fall to the singular below.
    if (n % 100 >= 3 && n % 100 <= 10)
        return u"و"_s + number + u" موضوعات أخرى"_s;
    return u"و"_s + number + u" موضوعًا آخر"_s;
}

QString mawsuahHitCount(int n)
{
    return formatNumerals(QString::number(n)) + u" موضوعًا"_s;
}

QVariantMap mawsuahArticleProperties(const QVariantMap& row)
{
    return {{u"collection"_s, QString::fromLatin1(MawsuahRepository::kEncyclopediaDir)},
            {u"topic"_s, row.value(u"topicId"_s).toInt()},
            {u"title"_s, row.value(u"title"_s).toString()},
            {u"section"_s, row.value(u"section"_s)},
            {u"headingIndex"_s, row.value(u"headingIndex"_s).toInt()}};
}

bool StudyMawsuahRules::openArticle(const QVariantMap& row, QObject* tray)
{
    // The cast gives null for a null or foreign object and must be tested before overlay is used.
    // A row without a topicId is refused because toInt would turn it into topic 0.
    const auto* overlay = qobject_cast<AyahTrayOverlayState*>(tray);
    if (!overlay || !overlay->tray()->mounted() || row.value(u"missing"_s).toBool() || !row.contains(u"topicId"_s))
        return false;
    return StudyScreens::instance()->push(u"MawsuahArticleScreen"_s, mawsuahArticleProperties(row), tray);
}

} // namespace sq
