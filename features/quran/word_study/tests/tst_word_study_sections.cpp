// The facts column: which sections a word, a phrase and a phrase across ayahs get and in
// what order, a word without a Hafs counterpart, the tanzil texts, the reading's note rows,
// the root's other places, the segment boxes, the pack row's progress, and the composed texts
// escaping what the study data holds.

#include "core/numerals/numerals.h"
#include "features/quran/word_study/word_study_sections.h"
#include "word_study_test_world.h"

#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;

namespace {

// A selected word of surah 1, given by its own ayah and word and then by its Hafs place; 0, 0
// means it has no Hafs counterpart.
SelectedWord sectionWord(int ayah, int word, int hafsAyah, int hafsWord)
{
    return {{1, ayah, word}, hafsAyah, hafsWord};
}

// Runs the real read to its end, so the column is tested on facts as the reader delivers them. The
// memos and the clock are local, so nothing is shared between calls, and the clock never moves.
WordFacts factsOf(FixtureStudyContent& fixture, const QList<SelectedWord>& words)
{
    WordStudyMemos memos;
    ManualClock clock;
    QFuture<WordFacts> future = readWordFacts(words, fixtureSources(fixture), memos, clock);
    // QTRY_VERIFY leaves its function with a bare return, which a function returning facts does
    // not allow; the lambda gives it a void one to leave.
    [&] { QTRY_VERIFY(future.isFinished()); }();
    return future.result();
}

// The kinds in the order the column shows them, so a comparison checks both which sections exist
// and how they are sorted.
QStringList kindsOf(const WordStudyColumn& column)
{
    QStringList kinds;
    for (const QVariant& s : column.sections)
        kinds.append(s.toMap().value(QStringLiteral("kind")).toString());
    return kinds;
}

// The blocks of the first section of this kind. A missing section gives an empty list, so callers
// that take first() or at() rely on the section being there.
QVariantList blocksOf(const WordStudyColumn& column, const QString& kind)
{
    for (const QVariant& s : column.sections) {
        if (s.toMap().value(QStringLiteral("kind")) == kind)
            return s.toMap().value(QStringLiteral("blocks")).toList();
    }
    return {};
}

// Keeps the blocks of one type in their order, which lets tests check rows without fixing what
// stands between them.
QVariantList blocksOfType(const QVariantList& blocks, const QString& type)
{
    QVariantList out;
    for (const QVariant& b : blocks) {
        if (b.toMap().value(QStringLiteral("type")) == type)
            out.append(b);
    }
    return out;
}

// Makes the inputs that do not come from the facts. Without a pack argument the pack state is the
// default one.
WordStudySectionInputs inputsFor(const QList<SelectedWord>& words, WordInfoPackState pack = {})
{
    WordStudySectionInputs inputs;
    inputs.words = words;
    // Positions count from 0, so they appear in the column's key as "0" for a word and "0,1" for a
    // phrase of two.
    for (int i = 0; i < words.size(); ++i)
        inputs.positions.append(i);
    inputs.pack = pack;
    inputs.surahName = [](int surah) { return QStringLiteral("سورة-") + QString::number(surah); };
    return inputs;
}

} // namespace

class TestWordStudySections : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixtureStudyContent> fixture;

private slots:
    // Gives each test and data row new study content and starts it with western numerals.
    void init()
    {
        fixture = std::make_unique<FixtureStudyContent>(studyFixtureBytes());
        setNumeralsUseEastern(false);
    }
    // QTest runs this even after a failed check has left the test early, so eastern numerals set
    // by one test cannot reach the next.
    void cleanup() { setNumeralsUseEastern(false); }

    void sectionsInOrder_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QList<SelectedWord>>("words");
        QTest::addColumn<QStringList>("kinds");
        // With the pack installed the word's irab and sarf stand between the meaning and the
        // structure.
        QTest::newRow("word, pack installed")
            << true << QList<SelectedWord>{sectionWord(3, 1, 4, 1)}
            << QStringList{"reading", "rasm", "tanzil", "meaning", "irab", "sarf", "structure", "root", "hafs"};
        // Without the pack a single pack row takes the place of irab and sarf; the other sections
        // do not depend on it.
        QTest::newRow("word, no pack")
            << false << QList<SelectedWord>{sectionWord(3, 1, 4, 1)}
            << QStringList{"reading", "rasm", "tanzil", "meaning", "pack", "structure", "root", "hafs"};
        // Reading, rasm and tanzil go by the word's own place and stay. Meaning, structure, root
        // and the Hafs row need the Hafs place and go, while the pack row is still offered.
        QTest::newRow("word without a Hafs counterpart")
            << false << QList<SelectedWord>{sectionWord(3, 1, 0, 0)} << QStringList{"reading", "rasm", "tanzil", "pack"};
        // A phrase gets no pack row, reading or root; what is left is what covers its words
        // together, here a tanzil group and in the next row a gharib meaning.
        QTest::newRow("phrase") << true << QList<SelectedWord>{sectionWord(1, 5, 2, 1), sectionWord(1, 6, 2, 2)}
                                << QStringList{"tanzil"};
        QTest::newRow("phrase with gharib") << true << QList<SelectedWord>{sectionWord(1, 7, 2, 3), sectionWord(1, 8, 2, 4)}
                                            << QStringList{"meaning"};
        // Nothing covers words of two ayahs together, so the list is empty and the test takes its
        // no-facts branch.
        QTest::newRow("phrase across ayahs") << true << QList<SelectedWord>{sectionWord(1, 8, 2, 4), sectionWord(2, 1, 3, 1)}
                                             << QStringList{};
    }
    void sectionsInOrder()
    {
        QFETCH(bool, installed);
        QFETCH(QList<SelectedWord>, words);
        QFETCH(QStringList, kinds);
        fixture->setState({installed, std::nullopt, false});
        // The facts and the inputs see the same pack state; a mismatch would mix the sections of
        // an installed pack with those of a missing one.
        const WordStudyColumn column = buildWordStudyColumn(factsOf(*fixture, words), inputsFor(words, fixture->state()));
        QCOMPARE(kindsOf(column), kinds);
        if (kinds.isEmpty()) {
            QCOMPARE(column.key, QStringLiteral("no-facts"));
            // The text for a phrase speaks of the gharib books, unlike the one for a single word,
            // which says the word has no analysis yet.
            QCOMPARE(column.noFactsText, QStringLiteral("لا يوجد لهذه العبارة شرح في كتب الغريب."));
        } else {
            // The key joins the positions with commas, so a word and a phrase starting at the same
            // word get different keys.
            QVERIFY(column.key.startsWith(words.size() == 1 ? u"facts-0-" : u"facts-0,1-"));
        }
    }

    void wordColumnTexts()
    {
        setNumeralsUseEastern(true);
        fixture->setState({true, std::nullopt, false});
        const QList<SelectedWord> words{sectionWord(3, 1, 4, 1)};
        const WordStudyColumn column = buildWordStudyColumn(factsOf(*fixture, words), inputsFor(words));
        // The inputs were not given the fixture's pack state, so the ending "true" comes from what
        // the read itself found out.
        QCOMPARE(column.key, QStringLiteral("facts-0-true"));
        // The farsh statement without what it leaves out.
        const QVariantList reading = blocksOf(column, QStringLiteral("reading"));
        QCOMPARE(reading.at(1).toMap().value(QStringLiteral("text")).toString(),
                 QStringLiteral("قرأ قالون «مَلِكِ» بغير ألف بعد الميم"));
        // The matched nuzha entry (by skeleton) and its level.
        bool nuzha = false;
        for (const QVariant& b : blocksOf(column, QStringLiteral("meaning")))
            nuzha = nuzha || b.toMap().value(QStringLiteral("text")).toString() == u"نزهة الغلمان · المستوى ١";
        QVERIFY(nuzha);
        const QVariantMap hafs = blocksOf(column, QStringLiteral("hafs")).first().toMap();
        // The row gives the Hafs place, ayah 4, although the word was selected in ayah 3.
        QCOMPARE(hafs.value(QStringLiteral("note")).toString(), QStringLiteral("سورة-1 · الآية ٤ · الكلمة ١"));
        // The root line's counts.
        const QVariantList line = blocksOf(column, QStringLiteral("root")).first().toMap().value(QStringLiteral("segments")).toList();
        QCOMPARE(line.last().toMap().value(QStringLiteral("text")).toString(),
                 QStringLiteral(" ورد في ٢٠٦ مواضع، في ١٨٧ آيةً من ٤٩ سورةً"));
    }

    // The size is the number the group is named by, and the places are those listed for it. When
    // both are 5 the note says it comes in 5 places; with 4 listed it says the scholars count 5; a
    // size of 1 has its own title and note.
    void tanzilTexts_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("note");
        QTest::newRow("5 of 5") << 5 << 5 << QStringLiteral("تنزيلة ٥") << QStringLiteral("تأتي في ٥ مواضع");
        QTest::newRow("5 of 4") << 5 << 4 << QStringLiteral("تنزيلة ٥") << QStringLiteral("يعدّها المشايخ في ٥ مواضع");
        QTest::newRow("1") << 1 << 1 << QStringLiteral("غريبة") << QStringLiteral("لا تأتي إلا هنا");
    }
    void tanzilTexts()
    {
        QFETCH(int, size);
        QFETCH(int, places);
        QFETCH(QString, title);
        QFETCH(QString, note);
        setNumeralsUseEastern(true);
        TanzilGroup group{7, size, std::nullopt, {}};
        // Place i lies in ayah i + 1 of surah 2, words 1 to 2, so the last place's ayah equals the
        // number of places.
        for (int i = 0; i < places; ++i)
            group.places.append({2, i + 1, 1, i + 1, 2, {{i + 1, 1}}});
        WordFacts facts;
        // As many empty texts as places, with only the first filled, so the rest have to fall back
        // to the place's name.
        QStringList texts(places);
        texts[0] = QStringLiteral("نص");
        // The same group twice, as when both words of a phrase belong to it. The column has to
        // merge the two into one section.
        facts.tanzil = {{group, group.places.first(), texts}, {group, group.places.first(), texts}};
        const QList<SelectedWord> words{sectionWord(1, 1, 0, 0), sectionWord(1, 2, 0, 0)};
        const WordStudyColumn column = buildWordStudyColumn(facts, inputsFor(words));
        QCOMPARE(kindsOf(column), QStringList{"tanzil"}); // one section per group
        const QVariantMap row = blocksOf(column, QStringLiteral("tanzil")).first().toMap();
        QCOMPARE(row.value(QStringLiteral("title")).toString(), title);
        QCOMPARE(row.value(QStringLiteral("note")).toString(), note);
        // The sheet's places: the words where the ayah's text gave them, else the place's name.
        const QVariantList shown = row.value(QStringLiteral("chip")).toMap().value(QStringLiteral("action")).toMap()
                                       .value(QStringLiteral("places")).toList();
        // The sheet lists the places that are known, not the group's size: 4 rows for "5 of 4".
        QCOMPARE(shown.size(), places);
        QCOMPARE(shown.first().toMap().value(QStringLiteral("text")).toString(), QStringLiteral("نص"));
        // With a single place the last row is also the first, which has a text and so no fallback
        // name to check.
        if (places > 1)
            QCOMPARE(shown.last().toMap().value(QStringLiteral("text")).toString(),
                     QStringLiteral("سورة-2 ") + formatNumerals(QString::number(places)));
    }

    void sixNoteRowsEmphasisedFirst()
    {
        WordReading reading;
        reading.tier = ReadingTier::Usul;
        // Two of the readings name the same rule and the second has its flag set; the chip and the
        // text checked below depend on these two.
        reading.readings = {{QStringLiteral("usul"), false, {QStringLiteral("الإدغام")}, QStringLiteral("س"), std::nullopt},
                            {QStringLiteral("usul"), true, {QStringLiteral("الإدغام")}, QStringLiteral("ص"), std::nullopt},
                            {QStringLiteral("usul"), false, {QStringLiteral("الصلة")}, QStringLiteral("ع"), std::nullopt}};
        // Five word rows, of which only r4 is emphasised. With the two pair rows below, j2
        // emphasised among them, that makes seven, one more than the column shows.
        for (int i = 1; i <= 5; ++i)
            reading.wordRows.append({QStringLiteral("r%1").arg(i), i == 4, false, QString()});
        reading.pairRows = {{QStringLiteral("j1"), false, true, QString()}, {QStringLiteral("j2"), true, false, QString()}};
        QStringList labels;
        for (const QVariant& row : readingNoteRows(reading))
            labels.append(row.toMap().value(QStringLiteral("label")).toString());
        // Emphasised rows come first, word rows before pair rows, and the others follow in their
        // order: r4, j2, r1, r2, r3, r5. The seventh, j1, falls off, which is why the sorting has
        // to come before the cut.
        QCOMPARE(labels, (QStringList{"r4", "j2", "r1", "r2", "r3", "r5"}));
        // A rule shared by several readings is named once: الإدغام occurs in two of the three.
        QCOMPARE(readingTierChipFacts(reading).text, QStringLiteral("من أصول قالون: الإدغام، الصلة"));

        WordFacts facts;
        facts.reading = reading;
        const WordStudyColumn column = buildWordStudyColumn(facts, inputsFor({sectionWord(1, 1, 0, 0)}));
        const QVariantList blocks = blocksOf(column, QStringLiteral("reading"));
        // Seven rows went in and the column has six dividers, so the limit holds in the built
        // column as well as in readingNoteRows.
        QCOMPARE(blocksOfType(blocks, QStringLiteral("divider")).size(), 6);
        // The reading with its flag set says it applies when the word is joined to what follows;
        // the plain ones carry no such addition.
        QCOMPARE(blocks.at(2).toMap().value(QStringLiteral("text")).toString(),
                 QStringLiteral("ص (إذا وُصلت بما بعدها)"));
    }

    void otherRootPlaces()
    {
        // The corpus word sits at Hafs 1:2 word 1, the same place the selection below names. The
        // root section is found through this match, so changing one of them alone would leave
        // nothing to test.
        CorpusWord c;
        c.surah = 1;
        c.ayah = 2;
        c.word = 1;
        c.text = QStringLiteral("ٱلۡحَمۡدُ");
        c.root = QStringLiteral("حمد");
        c.lemma = QStringLiteral("حَمْد");
        RootFacts root;
        // Six places, each with its part: the first lies in the word's own ayah, the third has
        // another lemma, and the last would be a fourth match. The texts name them, so a wrong
        // choice shows directly in the comparison.
        root.places = {{1, 2, 1, QStringLiteral("same ayah"), QStringLiteral("حَمْد")},
                       {6, 1, 1, QStringLiteral("a"), QStringLiteral("حَمْد")},
                       {2, 267, 20, QStringLiteral("other form"), QStringLiteral("حَمِيد")},
                       {18, 1, 1, QStringLiteral("b"), QStringLiteral("حَمْد")},
                       {34, 1, 1, QStringLiteral("c"), QStringLiteral("حَمْد")},
                       {35, 1, 1, QStringLiteral("d"), QStringLiteral("حَمْد")}};
        WordFacts facts;
        facts.corpusWords = {c};
        facts.root = root;
        const WordStudyColumn column = buildWordStudyColumn(facts, inputsFor({sectionWord(1, 1, 2, 1)}));
        const QVariantList rows = blocksOfType(blocksOf(column, QStringLiteral("root")), QStringLiteral("placeRow"));
        QStringList texts;
        for (const QVariant& row : rows)
            texts.append(row.toMap().value(QStringLiteral("text")).toString());
        // Of the six, "same ayah" and "other form" are skipped, and of the four left only the
        // first three are shown. The limit counts matches, not places looked at, otherwise "c"
        // would be missing.
        QCOMPARE(texts, (QStringList{"a", "b", "c"}));
        QCOMPARE(rows.first().toMap().value(QStringLiteral("label")).toString(), QStringLiteral("سورة-6 1"));
        const QVariantList chips = blocksOfType(blocksOf(column, QStringLiteral("root")), QStringLiteral("chips"));
        // The chip for all the places stands in the last chips block of the section, after the
        // rows.
        const QVariantMap all = chips.last().toMap().value(QStringLiteral("chips")).toList().first().toMap();
        QCOMPARE(all.value(QStringLiteral("text")).toString(), QStringLiteral("كل مواضع الجذر"));
        // The action carries the root itself, so the places left out above can still be looked up
        // by it.
        QCOMPARE(all.value(QStringLiteral("action")).toMap().value(QStringLiteral("root")).toString(), QStringLiteral("حمد"));
    }

    void segmentsOnlyFromTwo()
    {
        CorpusWord c;
        c.surah = 1;
        c.ayah = 2;
        c.word = 1;
        c.text = QStringLiteral("رَبِّ");
        c.posAr = QStringLiteral("اسم");
        c.featuresAr = QStringLiteral("اسم مجرور");
        // A single segment is the whole word, so a box for it would only repeat the word.
        c.segments = {{QStringLiteral("رَبِّ"), QStringLiteral("اسم"), std::nullopt}};
        WordFacts facts;
        facts.corpusWords = {c};
        const QList<SelectedWord> words{sectionWord(1, 3, 2, 1)};
        QVariantList blocks = blocksOf(buildWordStudyColumn(facts, inputsFor(words)), QStringLiteral("structure"));
        QVERIFY(blocksOfType(blocks, QStringLiteral("segments")).isEmpty());
        // The features begin with the part of speech: they stand alone.
        QCOMPARE(blocks.first().toMap().value(QStringLiteral("text")).toString(), QStringLiteral("اسم مجرور"));
        // The second segment has neither of its optional values, and it still counts: two segments
        // are enough for the boxes.
        facts.corpusWords.first().segments.append({QStringLiteral("ـِ"), std::nullopt, std::nullopt});
        blocks = blocksOf(buildWordStudyColumn(facts, inputsFor(words)), QStringLiteral("structure"));
        QCOMPARE(blocksOfType(blocks, QStringLiteral("segments")).size(), 1);
    }

    // A progress of -1 stands for no progress at all, since a plain double column cannot be empty;
    // the test then leaves the state's optional unset.
    void packRowByState_data()
    {
        QTest::addColumn<bool>("failed");
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("ending");
        QTest::newRow("idle") << false << -1.0 << QStringLiteral("(نحو ١٫٥ ميغابايت).");
        QTest::newRow("failed") << true << -1.0 << QStringLiteral("وحاول مرة أخرى.");
        // The download phase fills 0.9 of the progress while the label counts to 100 %.
        QTest::newRow("downloading") << false << 0.456 << QStringLiteral("وصرفها… ٥١٪");
        // 0.9 / 0.9 is the full 100 %, where the download is over and the percentage is dropped.
        // In the row above, 0.456 / 0.9 = 0.507, shown as 51 %.
        QTest::newRow("all but installed") << false << 0.9 << QStringLiteral("جارٍ تجهيز معاني الكلمات وإعرابها وصرفها…");
    }
    void packRowByState()
    {
        QFETCH(bool, failed);
        QFETCH(double, progress);
        QFETCH(QString, ending);
        setNumeralsUseEastern(true);
        WordInfoPackState state;
        state.failed = failed;
        if (progress >= 0)
            state.progress = progress;
        // Only the ending differs in a telling way between the states, so only that is compared,
        // and the whole text is printed when it does not match.
        QVERIFY2(packRowText(state).endsWith(ending), qPrintable(packRowText(state)));
        // Even with nothing else known a word shows the pack row, never the no-facts text.
        const WordStudyColumn column = buildWordStudyColumn(WordFacts{}, inputsFor({sectionWord(1, 1, 0, 0)}, state));
        QCOMPARE(kindsOf(column), QStringList{"pack"});
    }

    // Markup is escaped where rich text is composed and nowhere earlier. The first half checks the
    // composed HTML, the second that a study text passes through the column unchanged.
    void composedTextsAreEscaped()
    {
        const QVariantList segments{
            QVariantMap{{"text", QStringLiteral("<img src=x>")}, {"accent", false}, {"bold", false}},
            QVariantMap{{"text", QStringLiteral("<b>جذر</b>")}, {"accent", true}, {"bold", true}},
        };
        // The colour is written into the HTML as well, so it gets a value that tries to close its
        // attribute and open a tag.
        const QString html = composeStudyRichText(segments, QStringLiteral("#123456\"><img src=y>"));
        // Covers both sources at once: the first segment's text and the colour.
        QVERIFY(!html.contains(u"<img"));
        QVERIFY(html.contains(u"&lt;img src=x&gt;"));
        QVERIFY(html.contains(u"&lt;b&gt;جذر&lt;/b&gt;"));
        // The one real tag comes from the second segment's bold flag. The tag inside its text is
        // escaped to &lt;b&gt; and is not counted.
        QCOMPARE(html.count(u"<b>"), 1);

        // A study text holding markup reaches the column as it stands, to be shown as plain text.
        WordFacts facts;
        facts.gharib = {{1, 1, QString(), QStringLiteral("<img src=x> <b>معنى</b>")}};
        const QVariantList blocks =
            blocksOf(buildWordStudyColumn(facts, inputsFor({sectionWord(1, 1, 0, 0)})), QStringLiteral("meaning"));
        // Escaping here too would show the reader the entities themselves, because this text is
        // displayed as plain text.
        QCOMPARE(blocks.first().toMap().value(QStringLiteral("text")).toString(), QStringLiteral("<img src=x> <b>معنى</b>"));
    }
};

QTEST_MAIN(TestWordStudySections)
#include "tst_word_study_sections.moc"
