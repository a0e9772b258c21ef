// The encyclopedia's sample collection as scripts/test builds it (SQ_SAMPLE_ASSET_DIR), read
// back through the encyclopedia's own repository: labelled a sample, 18 sections and a topic
// per surah named after it, each article with a heading per listed heading, its footnotes, and
// every Hafs ayah cited under its surah's topic.
#include "features/mawsuah/data/mawsuah_repository.h"
#include "tools/sample_assets/sources.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::sample_assets;
using namespace Qt::StringLiterals;

namespace {

// Runs the event loop for up to 20 seconds until the future finishes, so that work delivered
// through the loop can arrive. Calling result() straight away would block that loop. A timeout
// throws, which ends the test function without a value having to be made up for T.
template <class T>
T awaited(QFuture<T> future)
{
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, 20000))
        throw std::runtime_error("unfinished");
    return future.result();
}

} // namespace

class TestSampleEncyclopedia : public QObject
{
    Q_OBJECT

    std::shared_ptr<const MawsuahIndex> m_index;
    QStringList m_names;
    QList<int> m_hafsCounts;

private slots:
    void initTestCase()
    {
        const QString root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        if (root.isEmpty())
            QSKIP("sample assets not built (scripts/test builds them)");
        // Set before this class first calls MawsuahRepository::instance(), because the collection
        // has to be read from the sample root.
        qputenv("SQ_ASSET_DIR", root.toUtf8());
        m_index = awaited(MawsuahRepository::instance().index());
        QVERIFY(m_index);
        // Both lists are filled in one pass, so surah n sits at index n - 1 in each. A file that
        // can't be read or parsed gives an empty array, which the count of 114 below catches.
        const QJsonArray surahs =
            QJsonDocument::fromJson(readSourceFile(SourcePaths::defaults().quranJsonTranslation(u"en"_s))).array();
        for (const QJsonValue& surah : surahs) {
            m_names.append(surah.toObject().value(u"name"_s).toString());
            m_hafsCounts.append(int(surah.toObject().value(u"verses"_s).toArray().size()));
        }
        QCOMPARE(m_names.size(), 114);
    }

    void theIndexIsALabelledSampleOfTheSurahs()
    {
        QVERIFY(m_index->title.contains(u"عيّنة تجريبية"_s));
        QVERIFY(m_index->publisher.contains(u"quran-json 3.1.2"_s));
        QVERIFY(m_index->license.contains(u"CC BY-SA 4.0"_s));
        QCOMPARE(m_index->sections.size(), 18);
        QCOMPARE(m_index->topicCount(), 114);
        // Runs on across the sections and never restarts, so the topics must carry the ids 1 to
        // 114 in order when the sections are read one after another.
        int surah = 1;
        for (int s = 0; s < 18; ++s) {
            const MawsuahSection& section = *m_index->sections.at(s);
            // Six sections of 7 and twelve of 6 make 42 + 72 = 114 topics.
            QCOMPARE(section.topics.size(), s < 6 ? 7 : 6);
            for (const auto& topic : section.topics) {
                QCOMPARE(topic->id, surah);
                QCOMPARE(topic->title, u"سورة "_s + m_names.at(surah - 1));
                QVERIFY(!topic->headings.isEmpty());
                ++surah;
            }
        }
    }

    void everyArticleMatchesItsHeadingsAndNotes()
    {
        for (int surah = 1; surah <= 114; ++surah) {
            const auto article = awaited(MawsuahRepository::instance().article(surah));
            QVERIFY2(article, qPrintable(QString::number(surah)));
            const auto topic = m_index->topicsById.value(surah);
            // The sizes are compared first because the loop below uses one index for both lists.
            QCOMPARE(article->headingOffsets().size(), topic->headings.size());
            // std::get throws if the run holds another kind, so this also requires the article to
            // open with a text run.
            QVERIFY(std::get<MawsuahText>(article->blocks.first().runs.first()).text.startsWith(u"عيّنة: "_s));
            for (int i = 0; i < topic->headings.size(); ++i) {
                const MawsuahBlock& heading = article->blocks.at(article->headingOffsets().at(i));
                QCOMPARE(std::get<MawsuahText>(heading.runs.first()).text, topic->headings.at(i));
                QVERIFY(heading.toc.has_value());
            }
            // One quote, citation and footnote per Hafs ayah.
            int quotes = 0;
            for (const MawsuahBlock& block : article->blocks) {
                for (const MawsuahRun& run : block.runs) {
                    if (const auto* footnote = std::get_if<MawsuahFootnote>(&run))
                        QVERIFY(article->note(footnote->number));
                    quotes += std::holds_alternative<MawsuahQuran>(run) ? 1 : 0;
                }
            }
            QCOMPARE(quotes, m_hafsCounts.at(surah - 1));
            QCOMPARE(article->notes.size(), m_hafsCounts.at(surah - 1));
            bool table = false;
            // The table needs one row more than the surah has ayahs: 8 rows for the 7 ayahs of
            // surah 1.
            for (const MawsuahBlock& block : article->blocks)
                table = table || (block.kind == MawsuahBlockKind::table && block.rows.size() == m_hafsCounts.at(surah - 1) + 1);
            QVERIFY(table);
        }
    }

    void everyHafsAyahIsCitedUnderItsSurah()
    {
        // A data source of its own on the repository's directory, asked by Hafs numbers; the
        // repository itself is only asked by a Qaloon number at the end.
        MawsuahDataSource source(QString::fromLatin1(MawsuahRepository::kEncyclopediaDir));
        int cited = 0;
        for (int surah = 1; surah <= 114; ++surah) {
            const int headings = int(m_index->topicsById.value(surah)->headings.size());
            int previous = 0;
            for (int ayah = 1; ayah <= m_hafsCounts.at(surah - 1); ++ayah) {
                const QList<MawsuahAyahHit> hits = awaited(source.topicsForHafsAyah(surah, ayah));
                QCOMPARE(hits.size(), 1);
                QCOMPARE(hits[0].topicId, surah);
                // The heading may stay the same or move forward from one ayah to the next but
                // never go back, and it must be one the topic lists.
                QVERIFY(hits[0].headingIndex >= previous && hits[0].headingIndex < headings);
                previous = hits[0].headingIndex;
                ++cited;
            }
            // The last ayah has to fall under the last heading, so the citations reach the end of
            // the article. With a single heading, both sides are 0.
            QCOMPARE(previous, headings - 1);
        }
        QCOMPARE(cited, 6236);
        QVERIFY(awaited(MawsuahRepository::instance().topicsForQaloonAyah(2, 255)).size() >= 1);
    }
};

// No GUI application is needed, but awaited() does need the application object and its event loop.
QTEST_GUILESS_MAIN(TestSampleEncyclopedia)
#include "tst_sample_encyclopedia.moc"
