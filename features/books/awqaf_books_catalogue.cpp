/*
 * Turns the book collections into plain maps for QML and opens a reader by folder name. The folder
 * in a card is the key that open() looks up again, so a card's dir can be handed back unchanged.
 * The cards are built afresh on each call, and nothing is cached here.
 */
#include "features/books/awqaf_books_catalogue.h"

#include "core/assets/asset_bundle.h"
#include "data/study/study_sample.h"
#include "features/mawsuah/mawsuah_collection.h"
#include "features/quran/reader_settings/study_screens.h"

#include <QtCore/QUrl>
#include <QtGui/QColor>
#include <QtQml/QQmlEngine>

namespace sq {

using namespace Qt::Literals::StringLiterals;

AwqafBooksCatalogue* AwqafBooksCatalogue::create(QQmlEngine*, QJSEngine*)
{
    // One object serves the whole process and is never deleted here; C++ ownership keeps a QML
    // engine from destroying it while another call to create() may still return it.
    static AwqafBooksCatalogue* catalogue = new AwqafBooksCatalogue;
    QQmlEngine::setObjectOwnership(catalogue, QQmlEngine::CppOwnership);
    return catalogue;
}

QVariantList AwqafBooksCatalogue::cards()
{
    QVariantList out;
    for (const MawsuahCollection* book : awqafBookCollections()) {
        const QString file = book->cover.isEmpty() ? QString() : AssetBundle::filePath(book->cover.toString());
        const QString publisher = book->publisher.isEmpty() ? QString() : studySourceName(book->publisher.toString());
        // An empty short title falls back to the full one, and a missing cover path stays an empty
        // string instead of passing through the file URL conversion.
        out.append(QVariantMap{{u"dir"_s, book->dir.toString()},
                               {u"title"_s, (book->shortTitle.isEmpty() ? book->title : book->shortTitle).toString()},
                               {u"fullTitle"_s, book->title.toString()},
                               {u"hasShortTitle"_s, !book->shortTitle.isEmpty()},
                               {u"publisher"_s, publisher},
                               {u"color"_s, QColor::fromRgb(book->color)},
                               {u"icon"_s, int(book->icon)},
                               {u"cover"_s, file.isEmpty() ? QString() : QUrl::fromLocalFile(file).toString()}});
    }
    return out;
}

QString AwqafBooksCatalogue::subtitle()
{
    return studySourceName(u"كتب الهيئة العامة للأوقاف والشؤون الإسلامية"_s);
}

bool AwqafBooksCatalogue::open(QObject* context, const QString& dir) const
{
    // An unknown folder is turned away before any screen is pushed; otherwise the result is that
    // of the push.
    if (!awqafBookByDir(dir))
        return false;
    return StudyScreens::instance()->push(u"AwqafBookReaderScreen"_s, {{u"collection"_s, dir}}, context);
}

} // namespace sq
