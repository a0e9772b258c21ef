/*
 * Words the level link, damps the list's text scale and opens the article behind a glossary entry.
 * Opening runs as a chain: the entry's level selects a collection, the collection completes the
 * article's properties, and only then is the screen pushed. An empty optional at either step ends
 * the chain with nothing opened.
 */
#include "features/quran/study/study_nuzha_card.h"

#include "features/mawsuah/mawsuah_collection.h"
#include "data/study/study_sample.h"
#include "features/quran/reader_settings/study_screens.h"
#include "features/quran/tray/ayah_tray_overlay_state.h"

using namespace Qt::StringLiterals;

namespace sq {

QString nuzhaLevelLine(int level)
{
    static const QString ordinals[] = {u"الأول"_s, u"الثاني"_s, u"الثالث"_s, u"الرابع"_s};
    // The range test guards the array: level 1 reads index 0, level 4 index 3, and level 5 becomes
    // the digit 5.
    const QString word = level >= 1 && level <= 4 ? ordinals[level - 1] : QString::number(level);
    return u"المستوى "_s + word;
}

double nuzhaListScale(double scale)
{
    // A scale of 1.5 gives 1.3 and 0.5 gives 0.7, while 1 stays 1.
    return 1 + 0.6 * (scale - 1);
}

QString nuzhaSourceLine()
{
    return studySourceLine(u"نزهة الغلمان في بيان غريب القرآن، الهيئة العامة للأوقاف والشؤون الإسلامية"_s);
}

std::optional<QString> nuzhaCollectionOf(int level)
{
    const QString ending = u"nuzha_l"_s + QString::number(level);
    for (const MawsuahCollection* collection : awqafBookCollections()) {
        if (collection->dir.endsWith(ending))
            return collection->dir.toString();
    }
    return std::nullopt;
}

std::optional<QVariantMap> nuzhaArticleProperties(const QVariantMap& entry, const QString& surahName)
{
    // An entry without a level reads as 0, so the search is for a folder ending "nuzha_l0".
    const std::optional<QString> collection = nuzhaCollectionOf(entry.value(u"level"_s).toInt());
    if (!collection)
        return std::nullopt;
    return QVariantMap{{u"collection"_s, *collection},
                       {u"topic"_s, entry.value(u"topicId"_s).toInt()},
                       {u"title"_s, u"سورة "_s + surahName},
                       {u"section"_s, u"غريب القرآن"_s},
                       {u"headingIndex"_s, 0}};
}

bool StudyNuzhaRules::openBook(const QVariantMap& entry, QObject* tray)
{
    const auto* overlay = qobject_cast<AyahTrayOverlayState*>(tray);
    // The cast yields null for a null object and for one of another type, so both return false
    // here.
    if (!overlay || !overlay->tray()->mounted())
        return false;
    // The host's printed name of the surah, else the tray's (its number until the names load).
    const QString name = overlay->surahName().isEmpty() ? overlay->tray()->surahName(overlay->surah()) : overlay->surahName();
    const std::optional<QVariantMap> properties = nuzhaArticleProperties(entry, name);
    return properties && StudyScreens::instance()->push(u"MawsuahArticleScreen"_s, *properties, tray);
}

} // namespace sq
