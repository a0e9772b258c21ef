// The endowment books' samples as scripts/test builds them (SQ_SAMPLE_ASSET_DIR): every
// catalogue cover a 336 × 480 JPEG, every book read whole by the book model, labelled a sample
// and opening with its section about the sample; the four levels a topic per surah under the
// surah's number, as the gharib card opens them; the first three books a third of the hizbs
// each, with pages on their blocks.
#include "features/books/model/awqaf_book.h"
#include "features/mawsuah/mawsuah_collection.h"
#include "tools/sample_assets/qalun_text.h"
#include "tools/sample_assets/sources.h"

#include "core/assets/asset_bundle.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QImageReader>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::sample_assets;
using namespace Qt::StringLiterals;

namespace {

template <class T>
T bookAwaited(QFuture<T> future)
{
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, 60000))
        throw std::runtime_error("unfinished");
    return future.result();
}

} // namespace

class TestSampleEndowmentBooks : public QObject
{
    Q_OBJECT

    QStringList m_names;

private slots:
    void initTestCase()
    {
        const QString root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        if (root.isEmpty())
            QSKIP("sample assets not built (scripts/test builds them)");
        qputenv("SQ_ASSET_DIR", root.toUtf8());
        const QJsonArray surahs =
            QJsonDocument::fromJson(readSourceFile(SourcePaths::defaults().quranJsonTranslation(u"en"_s))).array();
        for (const QJsonValue& surah : surahs)
            m_names.append(surah.toObject().value(u"name"_s).toString());
        QCOMPARE(m_names.size(), 114);
    }

    void everyCoverIsAJpegOfItsSize()
    {
        for (const MawsuahCollection* book : awqafBookCollections()) {
            const QString file = AssetBundle::filePath(book->cover.toString());
            QVERIFY2(!file.isEmpty(), qPrintable(book->cover.toString()));
            QImageReader reader(file);
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(image.size(), QSize(336, 480));
        }
    }

    void everyBookLoadsWhole()
    {
        int place = 0;
        for (const MawsuahCollection* collection : awqafBookCollections()) {
            const QString dir = collection->dir.toString();
            const auto book = bookAwaited(AwqafBook::load(dir));
            QVERIFY2(book, qPrintable(dir));
            const MawsuahIndex& index = *book->index();
            QCOMPARE(index.title, collection->title.toString() + u" (عيّنة تجريبية)"_s);
            QVERIFY(index.publisher.contains(u"quran-json 3.1.2"_s));
            QVERIFY(index.license.contains(u"CC BY-SA 4.0"_s));
            QCOMPARE(index.sections.first()->title, u"عن هذه العيّنة"_s);
            // The book opens on that section, saying what it is.
            QVERIFY(std::holds_alternative<BookChapterItem>(book->items().first()));
            const auto* about = std::get_if<BookBlockItem>(&book->items().at(1));
            QVERIFY(about);
            QVERIFY(bookBlockText(about->block()).startsWith(u"عيّنة: "_s));
            QVERIFY(book->firstPage() && book->lastPage() && *book->firstPage() < *book->lastPage());
            if (place < 3) {
                QCOMPARE(index.sections.size(), 21);
                QCOMPARE(index.sections.at(1)->title, u"الحزب "_s + arabicIndicNumber(place * 20 + 1));
                QCOMPARE(index.topicCount(), 1 + 160);
            } else {
                QCOMPARE(index.topicCount(), 1 + 114);
                for (int surah = 1; surah <= 114; ++surah) {
                    const auto topic = index.topicsById.value(surah);
                    QVERIFY2(topic, qPrintable(QString::number(surah)));
                    QCOMPARE(topic->title, u"سورة "_s + m_names.at(surah - 1));
                }
            }
            ++place;
        }
    }
};

QTEST_MAIN(TestSampleEndowmentBooks)
#include "tst_sample_endowment_books.moc"
