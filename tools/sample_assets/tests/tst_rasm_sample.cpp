// The sample rasm asset as scripts/test builds it (SQ_SAMPLE_ASSET_DIR), read back by python's
// json and by the rasm room: its labels, each entry's word at its position among its verse's
// words, and every book word of every rule placed on a word of the same skeleton; and its cut
// table, read by the ink room: a cut for every book word printed somewhere, none for a template.

#include "data/rasm/rasm_data.h"
#include "data/rasm/rasm_finder.h"
#include "data/rasm_ink/rasm_print_cut.h"
#include "tools/sample_assets/qalun_text.h"
#include "tools/sample_assets/sources.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::sample_assets;
using namespace Qt::StringLiterals;

// The tests share what initTestCase loads: the parsed asset and the verses' words, rebuilt from
// the text sources. Neither is changed afterwards, so the tests don't depend on their order.
class TestRasmSample : public QObject
{
    Q_OBJECT

    QString m_path;
    std::shared_ptr<RasmData> m_data;
    QHash<QString, QStringList> m_verses; // "surah:ayah" → the verse's words

private slots:
    void initTestCase()
    {
        const QString root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        // Only an unset variable skips. Once a folder is named, a missing or unreadable asset is a
        // failure.
        if (root.isEmpty())
            QSKIP("sample assets not built (scripts/test builds them)");
        m_path = root + u"/assets/data/rasm/reviv_rasm.json"_s;
        QFile file(m_path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(m_path));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.size() < 3 * 1024 * 1024);
        m_data = RasmData::parse(QString::fromUtf8(bytes));
        QVERIFY(m_data);

        const SourcePaths sources = SourcePaths::defaults();
        // The verses come from the sources and not from the asset, so the asset's words are
        // compared with something it didn't supply.
        const QalunText text =
            buildQalunText(readHafsText(sources.quranJson()), readRiwayaLists(sources.quranMetaLists(u"Qalun"_s)));
        for (const QalunSurah& surah : text.surahs) {
            // Split by the rasm room's own ayahWords, so that a position means the same word here
            // as in the entries.
            for (const QalunAyah& ayah : surah.ayahs)
                m_verses.insert(ayah.key(), RasmData::ayahWords(ayah.databaseText()));
        }
    }

    void pythonReadsItAndEveryTextIsLabelled()
    {
        QProcess python;
        // The asset's path reaches the script as argv[1]. Python takes leading spaces as block
        // structure, so the script's lines start at the margin. It asserts that notes isn't empty
        // because all() holds for an empty list.
        python.start(u"python3"_s, {u"-c"_s, uR"(
import json, sys
d = json.load(open(sys.argv[1], encoding='utf-8'))
assert d['schema'] == 2
assert all(r['title'].endswith(' (عيّنة)') for r in d['rules'])
assert all(r['explain'].startswith('عيّنة: ') for r in d['rules'])
assert all(r['explain_exception'] is None or r['explain_exception'].startswith('عيّنة: ') for r in d['rules'])
assert any('pdf_page' in r for r in d['rules'])
notes = [e[5] for rows in d['ayahs'].values() for e in rows if len(e) > 5]
assert notes and all(n.startswith('عيّنة: ') for n in notes)
assert all(p <= 120 for r in d['rules'] for p in [r['page'], r.get('pdf_page', 0)])
print(len(d['rules']), sum(len(v) for v in d['ayahs'].values()))
)"_s, m_path});
        // Also false when python3 could not be started, not only after the minute has run out.
        QVERIFY(python.waitForFinished(60000));
        // A failed assert ends python with a nonzero code, and its traceback becomes this test's
        // message.
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        const QList<QByteArray> counts = python.readAllStandardOutput().trimmed().split(' ');
        QCOMPARE(counts.size(), 2);
        QCOMPARE(counts[0].toInt(), 6);
        QVERIFY(counts[1].toInt() > 1000);
    }

    void everyEntryIsItsVersesWordAtItsPosition()
    {
        int checked = 0;
        for (auto it = m_verses.cbegin(); it != m_verses.cend(); ++it) {
            const QStringList keyParts = it.key().split(u':');
            for (const RasmEntry& entry : m_data->ofAyah(keyParts[0].toInt(), keyParts[1].toInt())) {
                // Positions count from 1, so word 3 is at index 2. The range must be checked
                // before the lookup below, which needs a valid index.
                QVERIFY2(entry.word >= 1 && entry.word <= it.value().size(), qPrintable(it.key()));
                QCOMPARE(entry.text, it.value()[entry.word - 1]);
                ++checked;
            }
        }
        // Without this floor, an asset with no entries would pass, since the loop would have
        // nothing to compare.
        QVERIFY(checked > 1000);
    }

    void everyBookWordIsPlacedOnItsSkeleton()
    {
        QList<RasmAyahWords> verses;
        for (auto it = m_verses.cbegin(); it != m_verses.cend(); ++it) {
            const QStringList keyParts = it.key().split(u':');
            verses.append({keyParts[0].toInt(), keyParts[1].toInt(), it.value()});
        }
        // A QHash gives its verses in no fixed order. Sorting by number puts 2:5 before 2:10,
        // which sorting the text keys would reverse.
        std::sort(verses.begin(), verses.end(), [](const RasmAyahWords& a, const RasmAyahWords& b) {
            return std::pair(a.surah, a.ayah) < std::pair(b.surah, b.ayah);
        });
        const RasmWordFinder finder = RasmWordFinder::build(verses);
        int placed = 0;
        for (const std::shared_ptr<const RasmRule>& rule : m_data->rules()) {
            for (const QString& word : rasmBookWords(*rule)) {
                const std::optional<QList<RasmPlace>> places = finder.place(word, m_data->placesOf(rule));
                // Only a template may go without a place; any other word that the finder can't
                // place fails.
                if (!places) {
                    QVERIFY2(isRasmPattern(word), qPrintable(word));
                    continue;
                }
                for (const RasmPlace& place : *places) {
                    // value() gives an empty string for an unknown verse or position, so a wrong
                    // place shows up as a skeleton mismatch and not as a crash.
                    const QString printed = m_verses.value(QString::number(place.surah) + u':' + QString::number(place.ayah))
                                                .value(place.word - 1);
                    QVERIFY2(rasmSkeleton(printed) == rasmSkeleton(word)
                                 || rasmBareSkeleton(printed) == rasmBareSkeleton(word),
                             qPrintable(word + u" → "_s + printed));
                }
                // Counts words, not places: a word found in three verses adds one.
                ++placed;
            }
        }
        QVERIFY(placed >= 12);
    }

    void everyBookWordHasItsCut()
    {
        QFile file(QFileInfo(m_path).absolutePath() + u"/reviv_rasm_ink.json"_s);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.size() < 2 * 1024 * 1024);
        const QHash<QString, QJsonObject> table = parseRasmCutTable(bytes);
        QSet<QString> cited;
        for (const std::shared_ptr<const RasmRule>& rule : m_data->rules()) {
            for (const QString& word : rasmBookWords(*rule)) {
                // The rule's id is part of the key, so a word cited by two rules needs a cut under
                // each.
                const auto entry = table.constFind(rule->id + u'|' + word);
                if (isRasmPattern(word)) {
                    QVERIFY2(entry == table.constEnd(), qPrintable(word)); // printed nowhere: typed
                    continue;
                }
                // Must precede entry.value(), which may not be read from the end iterator.
                QVERIFY2(entry != table.constEnd(), qPrintable(rule->id + u'|' + word));
                const RasmPrintCutPtr cut = RasmPrintCut::fromJson(entry.value());
                // The outline starts at the ink's left and sits on its baseline, a word's height.
                const QRectF box = cut->path().boundingRect();
                QVERIFY2(box.left() >= -2 && box.right() <= cut->width() + 2, qPrintable(word));
                // Heights above the baseline are negative. At size 100 the ink must rise above 0
                // and its bottom lie below -10, so a word may float a little over the line.
                QVERIFY(box.top() < 0 && box.bottom() > -cut->size() * 0.1);
                // At size 100 this accepts heights between 30 and 250.
                QVERIFY(box.height() > cut->size() * 0.3 && box.height() < cut->size() * 2.5);
                cited.insert(entry.key());
            }
        }
        // Each cited key was found in the table and the set drops repeats, so equal sizes mean
        // that the table has no entry beyond them.
        QCOMPARE(cited.size(), table.size()); // nothing but the book words
        QVERIFY(cited.size() >= 12);
    }
};

QTEST_GUILESS_MAIN(TestRasmSample)
#include "tst_rasm_sample.moc"
