/*
 * Checks the book ink's loading, remembering and placing against small stand-alone sources: a
 * temporary asset overlay, a parsed two-rule data set and verses that are ready at once. Each test
 * builds its own RasmBookInk, so no remembered cut, miss or place carries over to another. Loads
 * are started, awaited with waitFor, and then the synchronous answers are examined. The load and
 * build counters show whether work was shared, repeated or skipped.
 */
#include "core/assets/asset_bundle.h"
#include "data/rasm/rasm_repository.h"
#include "data/rasm_ink/rasm_book_ink.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// Two rules citing words of 2:3 and 2:43; r2 cites a phrase of two words.
const char* const kRasm = R"json({
  "schema": 2, "version": 1, "source": {"name": "عيّنة"}, "chapters": {"1": "عيّنة"},
  "rules": [
    {"id": "r1", "chapter": "1", "title": "الواو (عيّنة)", "statement": "عيّنة: مثل ﴿ٱلصَّلَوٰةَ﴾، وغيرها",
     "page": 6, "explain": "عيّنة: شرح", "examples": ["ٱلزَّكَوٰةَ"], "exceptions": []},
    {"id": "r2", "chapter": "1", "title": "العبارة (عيّنة)", "statement": "عيّنة: ﴿وَيُقِيمُونَ ٱلصَّلَوٰةَ﴾",
     "page": 7, "explain": "عيّنة: شرح", "examples": [], "exceptions": []}
  ],
  "ayahs": {"2:3": [[5, 0, "e", "a", "ٱلصَّلَوٰةَ"]], "2:43": [[4, 0, "e", "b", "ٱلزَّكَوٰةَ"]]}
})json";

// Word positions count from 1 and the expected places depend on them: in 2:3 the phrase r2 cites
// is words 4 and 5, and in 2:43 the word of r1's example is word 4, as in the "ayahs" member
// above.
QList<VerseModel> verses()
{
    return {{2, 3, u"ٱلَّذِينَ يُؤۡمِنُونَ بِٱلۡغَيۡبِ وَيُقِيمُونَ ٱلصَّلَوٰةَ"_s, {}},
            {2, 43, u"وَأَقِيمُواْ ٱلصَّلَوٰةَ وَءَاتُواْ ٱلزَّكَوٰةَ"_s, {}}};
}

// A triangle whose bounds agree with the other members: x runs from 0 to 10 and y from -10 to 0.
// Tests spoil one member at a time, so a refusal can be put down to that member.
QJsonObject goodEntry()
{
    return {{u"d"_s, u"M0 0L10 0L10 -10Z"_s}, {u"w"_s, 10}, {u"top"_s, -10}, {u"bottom"_s, 0}, {u"size"_s, 50}};
}

template <class T>
void waitFor(const QFuture<T>& future)
{
    // The macro keeps the event loop running while it waits, so continuations delivered to this
    // thread can run; a blocking wait here would hold them up.
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 10000);
}

} // namespace

class TestRasmBookInk : public QObject
{
    Q_OBJECT

    QTemporaryDir overlay;
    // Parsed once in initTestCase and shared by the tests, which only read it.
    std::shared_ptr<const RasmData> data;
    // Numbers the asset keys ink_1, ink_2 and so on, so that no test overwrites or rereads
    // another's table.
    int assetCount = 0;

    // A cut table written under a fresh key.
    QString table(const QByteArray& bytes)
    {
        const QString key = u"assets/data/rasm/ink_%1.json"_s.arg(++assetCount);
        QDir(overlay.path()).mkpath(u"assets/data/rasm"_s);
        QFile file(overlay.path() + u'/' + key);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return key;
    }
    QString table(const QJsonObject& words) { return table(QJsonDocument(QJsonObject{{u"words"_s, words}}).toJson()); }

    // The repository goes in as a raw pointer, so each test declares it before its RasmBookInk and
    // it is destroyed after it. No printed-word loader is set here; the warming test adds its own.
    RasmBookInk::Sources sources(RasmRepository* rasm, const QString& asset)
    {
        RasmBookInk::Sources s;
        s.asset = asset;
        s.rasm = rasm;
        s.verses = [] { return std::optional(QtFuture::makeReadyFuture(verses())); };
        return s;
    }
    std::shared_ptr<const RasmRule> rule(int i) const { return data->rules().at(i); }

private slots:
    void initTestCase()
    {
        QVERIFY(overlay.isValid());
        AssetBundle::setOverlayRoot(overlay.path());
        data = RasmData::parse(QString::fromUtf8(kRasm));
        // A failure in initTestCase keeps the test functions from running, which is why they use
        // the data without a null check.
        QVERIFY(data);
    }
    // The overlay root is set through a static call and would otherwise still name the temporary
    // directory after it is removed.
    void cleanupTestCase() { AssetBundle::setOverlayRoot(QString()); }

    void cutsAfterTheTableLoadsOnce()
    {
        RasmRepository rasm(data);
        RasmBookInk ink(sources(&rasm, table(QJsonObject{{u"r1|ٱلصَّلَوٰةَ"_s, goodEntry()}})));
        const RasmRule& r1 = *rule(0);
        QVERIFY(!ink.cutNow(r1, u"ٱلصَّلَوٰةَ"_s)); // before the load: none, and nothing kept
        // Both loads are requested before either is awaited, so the single counted load shows that
        // the second call joined the first.
        const QFuture<void> first = ink.loadCuts();
        const QFuture<void> second = ink.loadCuts();
        waitFor(first);
        waitFor(second);
        QCOMPARE(ink.tableLoads(), 1);
        const RasmPrintCutPtr cut = ink.cutNow(r1, u"ٱلصَّلَوٰةَ"_s);
        QVERIFY(cut);
        QCOMPARE(cut->width(), 10.0);
        QCOMPARE(cut->size(), 50.0);
        QCOMPARE(cut->path().fillRule(), Qt::OddEvenFill);
        QCOMPARE(cut->path().boundingRect(), QRectF(0, -10, 10, 10));
        QCOMPARE(ink.cutNow(r1, u"ٱلصَّلَوٰةَ"_s).get(), cut.get()); // the same cut, kept
        QVERIFY(!ink.cutNow(r1, u"ٱلزَّكَوٰةَ"_s));
        QVERIFY(!ink.cutNow(*rule(1), u"ٱلصَّلَوٰةَ"_s)); // the key is the rule's too
        // A call after the load has finished must be answered from the kept table as well, not
        // only one made while it runs.
        waitFor(ink.loadCuts());
        QCOMPARE(ink.tableLoads(), 1);
    }

    // Each row differs from the good entry in one member only. The rows for top and bottom matter
    // although a cut keeps neither value: an entry without them is still refused.
    void badEntriesGiveNoCut_data()
    {
        QTest::addColumn<QJsonObject>("entry");
        auto without = [](const char* member) {
            QJsonObject e = goodEntry();
            e.remove(QLatin1StringView(member));
            return e;
        };
        auto with = [](const char* member, const QJsonValue& value) {
            QJsonObject e = goodEntry();
            e.insert(QLatin1StringView(member), value);
            return e;
        };
        QTest::newRow("no d") << without("d");
        QTest::newRow("no size") << without("size");
        QTest::newRow("no top") << without("top");
        QTest::newRow("d a number") << with("d", 3);
        QTest::newRow("w a string") << with("w", u"10"_s);
        QTest::newRow("bottom null") << with("bottom", QJsonValue());
        QTest::newRow("zero size") << with("size", 0);
        // These three rows have a "d" of the right type with unreadable content: an exponent
        // without digits, a letter that is no path command, and coordinates before the first
        // command.
        QTest::newRow("bad number") << with("d", u"M0 0L1e 5Z"_s);
        QTest::newRow("unknown command") << with("d", u"M0 0K3 4Z"_s);
        QTest::newRow("numbers first") << with("d", u"0 0L3 4"_s);
    }
    void badEntriesGiveNoCut()
    {
        QFETCH(QJsonObject, entry);
        RasmRepository rasm(data);
        // The good entry beside the bad one shows that a refused entry leaves the rest of the
        // table usable.
        RasmBookInk ink(sources(&rasm, table(QJsonObject{{u"r1|bad"_s, entry}, {u"r1|good"_s, goodEntry()}})));
        waitFor(ink.loadCuts());
        // Registered after the load has finished, because the entry is parsed at the first cutNow
        // and not with the table. The test fails if the line does not come.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"^\\[RasmBookInk\\] cuts: bad entry r1\\|bad"_s));
        QVERIFY(!ink.cutNow(*rule(0), u"bad"_s));
        QVERIFY(!ink.cutNow(*rule(0), u"bad"_s)); // remembered: no second line
        QVERIFY(ink.cutNow(*rule(0), u"good"_s));
    }

    void anUnreadableTableStaysEmpty_data()
    {
        QTest::addColumn<QString>("asset");
        QTest::newRow("missing") << u"assets/data/rasm/none.json"_s;
        // Cut-off JSON fails in the parser. The next two rows fail the same check on "words",
        // since an absent member reads as undefined and so is no object either. The last fails on
        // its entry.
        QTest::newRow("not json") << table(QByteArray("{\"words\": "));
        QTest::newRow("no words") << table(QByteArray(R"({"cuts": {}})"));
        QTest::newRow("words a list") << table(QByteArray(R"({"words": []})"));
        QTest::newRow("an entry not an object") << table(QByteArray(R"({"words": {"r1|good": 3}})"));
    }
    void anUnreadableTableStaysEmpty()
    {
        QFETCH(QString, asset);
        RasmRepository rasm(data);
        RasmBookInk ink(sources(&rasm, asset));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"^\\[RasmBookInk\\] cuts: "_s));
        waitFor(ink.loadCuts());
        // Loaded means that the attempt is settled, not that it succeeded: after a failure the
        // table is present but empty.
        QVERIFY(ink.cutsLoaded());
        QVERIFY(!ink.cutNow(*rule(0), u"good"_s));
        waitFor(ink.loadCuts());
        QCOMPARE(ink.tableLoads(), 1); // not read again
    }

    void placesAtTheHintOrByTheFinder_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("hintText");
        QTest::addColumn<QList<RasmPlace>>("before"); // without the finder
        QTest::addColumn<QList<RasmPlace>>("after");  // with it
        // The first three values of a place are surah, ayah and word. The verses above have no
        // 9:9, so a place there can only have come from the hint.
        const QList<RasmPlace> hint{{9, 9, 4, false}};
        QTest::newRow("one word of the hint's skeleton: the hint, even where the finder says else")
            << 0 << u"ٱلصَّلَوٰةَ"_s << u"الصلوة"_s << hint << hint;
        // The word stands in 2:3 as word 5 and in 2:43 as word 2; for this rule the finder is
        // expected to give the place in 2:3 alone.
        QTest::newRow("another skeleton: the finder") << 0 << u"ٱلصَّلَوٰةَ"_s << u"الزكوة"_s << QList<RasmPlace>()
                                                      << QList<RasmPlace>{{2, 3, 5, false}};
        // The hint's text matches the first word of the phrase, yet the hint must not be used,
        // because it can place one word only.
        QTest::newRow("two words: the finder, each word placed")
            << 1 << u"وَيُقِيمُونَ ٱلصَّلَوٰةَ"_s << u"ويقيمون"_s << QList<RasmPlace>()
            << QList<RasmPlace>{{2, 3, 4, false}, {2, 3, 5, false}};
    }
    void placesAtTheHintOrByTheFinder()
    {
        QFETCH(int, rule);
        QFETCH(QString, word);
        QFETCH(QString, hintText);
        QFETCH(QList<RasmPlace>, before);
        QFETCH(QList<RasmPlace>, after);
        RasmRepository rasm(data);
        RasmBookInk ink(sources(&rasm, table(QJsonObject())));
        const RasmHere here{9, 9, hintText, 4};
        // value_or turns none into an empty list, so one column type serves both outcomes. This
        // call comes before the finder exists, and its miss must not be remembered: if it were,
        // the second call would repeat it instead of asking the finder.
        QCOMPARE(ink.placeNow(word, this->rule(rule), *data, here).value_or(QList<RasmPlace>()), before);
        waitFor(ink.finder());
        QVERIFY(ink.finderNow());
        QCOMPARE(ink.placeNow(word, this->rule(rule), *data, here).value_or(QList<RasmPlace>()), after);
    }

    void theFinderIsNoneWithoutTextAndRetriesAfterAFailure()
    {
        RasmRepository rasm(data);
        RasmBookInk::Sources none = sources(&rasm, table(QJsonObject()));
        // An empty optional stands for having no text database, which differs from a future that
        // yields no verses. It ends the call before a build is counted.
        none.verses = [] { return std::optional<QFuture<QList<VerseModel>>>(); };
        RasmBookInk without(none);
        QFuture<RasmWordFinderPtr> answer = without.finder();
        waitFor(answer);
        QVERIFY(!answer.result());
        QCOMPARE(without.finderBuilds(), 0);

        RasmBookInk::Sources failing = none;
        int calls = 0;
        failing.verses = [&calls] {
            ++calls;
            return std::optional(QtFuture::makeExceptionalFuture<QList<VerseModel>>(std::make_exception_ptr(std::runtime_error("db gone"))));
        };
        RasmBookInk ink(failing);
        QTest::ignoreMessage(QtDebugMsg, "[RasmBookInk] db gone");
        answer = ink.finder();
        waitFor(answer);
        // The failure arrives as a null finder. Had the exception been left in the future,
        // result() would throw it here.
        QVERIFY(!answer.result());
        // One registration covers one message, so the second attempt needs its own. Were the
        // failed answer kept, this line would never be printed and the test would fail.
        QTest::ignoreMessage(QtDebugMsg, "[RasmBookInk] db gone");
        waitFor(ink.finder());
        QCOMPARE(calls, 2); // tried again
    }

    void warmLoadsWhatTheRulesNeed()
    {
        // Nothing at all for no rules: not even the rasm data.
        RasmRepository unread(u"assets/data/rasm/unread.json"_s);
        RasmBookInk idle(sources(&unread, table(QJsonObject())));
        waitFor(idle.warm({}));
        // This repository was given an asset key instead of parsed data, so an attempt to load it
        // would show in this count.
        QCOMPARE(unread.assetReads(), 0);
        QCOMPARE(idle.tableLoads(), 0);

        // No rasm data: the cut table still loads, then warming ends before the finder.
        RasmRepository missing(std::shared_ptr<const RasmData>{});
        RasmBookInk dataless(sources(&missing, table(QJsonObject())));
        waitFor(dataless.warm({rule(0)}));
        QCOMPARE(dataless.tableLoads(), 1);
        QCOMPARE(dataless.finderBuilds(), 0);

        // Both rules cite words of 2:3; r1's example is in 2:43: each ayah loads once.
        RasmRepository rasm(data);
        RasmBookInk::Sources recorded = sources(&rasm, table(QJsonObject()));
        QList<std::pair<int, int>> loads;
        // The list is captured by reference and filled in call order, so it records repeats and
        // order alike.
        recorded.printedAyah = [&loads](int surah, int ayah) {
            loads.append({surah, ayah});
            return QtFuture::makeReadyFuture();
        };
        RasmBookInk ink(recorded);
        waitFor(ink.warm({rule(0), rule(1)}));
        // The comparison is ordered: 2:3 comes first because r1's statement cites a word there
        // before its example leads to 2:43, and r2 then adds no new ayah.
        QCOMPARE(loads, (QList<std::pair<int, int>>{{2, 3}, {2, 43}}));
        QCOMPARE(ink.finderBuilds(), 1);
        QVERIFY(ink.cutsLoaded());
    }

    void aCutsGeometryFollowsTheHeight()
    {
        // The scale is 0.62 × 30 ÷ 50 = 0.372, the width 100 × 0.372 + 2 = 39.2 and the baseline
        // 0.68 × 30 = 20.4. QCOMPARE compares doubles with a tolerance, so rounding does not
        // matter.
        const RasmCutGeometry g = rasmCutGeometry(100, 50, 30);
        QCOMPARE(g.scale, 0.372);
        QCOMPARE(g.width, 39.2);
        QCOMPARE(g.baseline, 20.4);
    }
};

// No GUI application is needed: the outlines are QPainterPath values, which work without one.
QTEST_GUILESS_MAIN(TestRasmBookInk)
#include "tst_rasm_book_ink.moc"
