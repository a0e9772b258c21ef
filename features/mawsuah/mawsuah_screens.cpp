/*
 * Turns a screen's collection input into a catalogue entry and pushes the topics and article
 * screens by name. Collections travel between screens as their folder text, which collectionOf
 * resolves again on the other side.
 */
#include "features/mawsuah/mawsuah_screens.h"

#include "features/quran/reader_settings/study_screens.h"

namespace sq::mawsuah_screens {

using namespace Qt::Literals::StringLiterals;

const MawsuahCollection* collectionOf(const QString& dir)
{
    // An empty folder must be handled here, since the catalogue lookup would answer null for it.
    if (dir.isEmpty())
        return &encyclopediaCollection();
    return mawsuahCollectionByDir(dir);
}

bool openTopics(QObject* context, const MawsuahCollection& collection, int sectionIndex)
{
    // The map's keys are the input names of the pushed screen, so renaming one means changing both
    // sides.
    return StudyScreens::instance()->push(QString::fromUtf16(kTopicsScreen),
                                          {{u"collection"_s, collection.dir.toString()}, {u"sectionIndex"_s, sectionIndex}},
                                          context);
}

bool openArticle(QObject* context, const MawsuahCollection& collection, int topicId, const QString& title,
                 const QString& section)
{
    return StudyScreens::instance()->push(QString::fromUtf16(kArticleScreen),
                                          {{u"topic"_s, topicId},
                                           {u"collection"_s, collection.dir.toString()},
                                           {u"title"_s, title},
                                           {u"section"_s, section},
                                           {u"headingIndex"_s, 0}},
                                          context);
}

} // namespace sq::mawsuah_screens
