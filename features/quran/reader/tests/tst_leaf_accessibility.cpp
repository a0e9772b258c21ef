// The leaf's spoken label and its actions over fake ports: their order, the labels of two
// surahs on a page and of two equal ayah numbers, a collision numbered in the chosen numerals,
// a page whose regions are not loaded, the overview, the medallion label rule and what each
// action runs; the buttons' list taken in place, after the frame, and a press by label.

#include "core/numerals/numerals.h"
#include "features/quran/reader/leaf_accessibility.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;

namespace {

LibyanAyahRegion region(int surah, int ayah)
{
    return LibyanAyahRegion{surah, ayah, 50, {}};
}

SdqMedallion medallion(std::optional<int> thumn, std::optional<QString> label)
{
    SdqMedallion m;
    m.thumn = thumn;
    m.label = std::move(label);
    return m;
}

struct Leaf
{
    QList<LibyanAyahRegion> regions;
    QList<SdqMedallion> medallions;
    QString pageSurah = QStringLiteral("يُونُس");
    bool overview = false;
    bool loading = false;
    QHash<int, QString> names{{9, QStringLiteral("التَّوْبَة")}, {10, QStringLiteral("يُونُس")}};
    QStringList ran;
    // The work asked to run after the frame (with `deferred`).
    std::vector<std::function<void()>> afterFrame;
    std::unique_ptr<LeafAccessibility> a11y;

    explicit Leaf(bool deferred = false)
    {
        LeafAccessibility::Ports ports;
        ports.page = [] { return 208; };
        ports.overviewShown = [this] { return overview; };
        ports.regions = [this]() -> const QList<LibyanAyahRegion>& { return regions; };
        ports.pageSurahName = [this] { return pageSurah; };
        ports.surahName = [this](int s) { return names.value(s); };
        ports.medallions = [this] { return medallions; };
        ports.openSurahCard = [this](int s, int p) { ran << QStringLiteral("surah %1 on %2").arg(s).arg(p); };
        ports.openDivisionCard = [this](const SdqMedallion& m) { ran << QStringLiteral("division %1").arg(m.thumn.value_or(0)); };
        ports.openAyahTools = [this](const LibyanAyahRegion& r) { ran << QStringLiteral("tools %1:%2").arg(r.surah).arg(r.ayah); };
        ports.loading = [this] { return loading; };
        if (deferred)
            ports.afterFrame = [this](std::function<void()> fn) { afterFrame.push_back(std::move(fn)); };
        a11y = std::make_unique<LeafAccessibility>(ports);
    }
};

} // namespace

class TestLeafAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setNumeralsUseEastern(false); }

    void label()
    {
        Leaf leaf;
        QCOMPARE(leaf.a11y->label(), QStringLiteral("صفحة 208، سورة يُونُس"));
        leaf.pageSurah.clear();
        QCOMPARE(leaf.a11y->label(), QStringLiteral("صفحة 208"));
        setNumeralsUseEastern(true);
        QCOMPARE(leaf.a11y->label(), QStringLiteral("صفحة ٢٠٨"));
    }

    void twoSurahsInMushafOrder()
    {
        Leaf leaf;
        // Given out of order: sorted by surah, then ayah.
        leaf.regions = {region(10, 2), region(10, 1), region(9, 129), region(9, 128)};
        leaf.medallions = {medallion(161, QStringLiteral("ربع الحزب")), medallion(std::nullopt, std::nullopt)};
        QCOMPARE(leaf.a11y->actionLabels(),
                 (QStringList{"بطاقة سورة يُونُس", "بطاقة الحزب", "بطاقة السجدة", "أدوات الآية 128 من سورة التَّوْبَة",
                              "أدوات الآية 129 من سورة التَّوْبَة", "أدوات الآية 1 من سورة يُونُس",
                              "أدوات الآية 2 من سورة يُونُس"}));
        QVERIFY(leaf.a11y->runAction(0));
        QVERIFY(leaf.a11y->runAction(1));
        QVERIFY(leaf.a11y->runAction(5));
        QVERIFY(!leaf.a11y->runAction(7));
        QCOMPARE(leaf.ran, (QStringList{"surah 10 on 208", "division 161", "tools 10:1"}));
    }

    void equalNumbersFromTwoSurahsAreDistinct()
    {
        Leaf leaf;
        leaf.regions = {region(9, 1), region(10, 1)};
        const QStringList labels = leaf.a11y->actionLabels();
        QCOMPARE(labels.mid(2), (QStringList{"أدوات الآية 1 من سورة التَّوْبَة", "أدوات الآية 1 من سورة يُونُس"}));
    }

    void collisionsAreNumberedInTheChosenNumerals()
    {
        Leaf leaf;
        setNumeralsUseEastern(true);
        // Two surahs without names: their labels meet.
        leaf.names.clear();
        leaf.regions = {region(9, 1), region(10, 1)};
        QCOMPARE(leaf.a11y->actionLabels(),
                 (QStringList{"بطاقة السورة", "بطاقة السورة ٢", "أدوات الآية ١", "أدوات الآية ١ ٢"}));
    }

    void regionsNotLoaded()
    {
        Leaf leaf;
        QCOMPARE(leaf.a11y->actionLabels(), QStringList());
        leaf.medallions = {medallion(3, QStringLiteral("ثمن"))};
        QCOMPARE(leaf.a11y->actionLabels(), QStringList{"بطاقة الثمن"});
        QCOMPARE(leaf.a11y->label(), QStringLiteral("صفحة 208، سورة يُونُس"));
    }

    void nothingInTheOverview()
    {
        Leaf leaf;
        leaf.regions = {region(10, 1)};
        leaf.overview = true;
        QVERIFY(leaf.a11y->actionLabels().isEmpty());
        QVERIFY(!leaf.a11y->runAction(0));
        QVERIFY(!leaf.a11y->label().isEmpty());
    }

    // The buttons take a new list in place: the rows both lists have are renamed where they
    // differ (one change from the first renamed to the last), rows come and go at the end only,
    // and the list is never reset.
    void theButtonsTakeANewListInPlace_data()
    {
        QTest::addColumn<QStringList>("from");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<QList<int>>("renamed"); // first and last row, or none
        QTest::addColumn<QList<int>>("inserted");
        QTest::addColumn<QList<int>>("removed");
        const QStringList abc{"a", "b", "c"};
        QTest::newRow("the same") << abc << abc << QList<int>() << QList<int>() << QList<int>();
        QTest::newRow("as many, two renamed") << abc << QStringList{"x", "b", "z"} << QList<int>{0, 2} << QList<int>()
                                              << QList<int>();
        QTest::newRow("more") << abc << QStringList{"a", "y", "c", "d", "e"} << QList<int>{1, 1} << QList<int>{3, 4}
                              << QList<int>();
        QTest::newRow("fewer") << abc << QStringList{"z"} << QList<int>{0, 0} << QList<int>() << QList<int>{1, 2};
        QTest::newRow("from none") << QStringList() << abc << QList<int>() << QList<int>{0, 2} << QList<int>();
        QTest::newRow("to none") << abc << QStringList() << QList<int>() << QList<int>() << QList<int>{0, 2};
    }
    void theButtonsTakeANewListInPlace()
    {
        QFETCH(QStringList, from);
        QFETCH(QStringList, to);
        QFETCH(QList<int>, renamed);
        QFETCH(QList<int>, inserted);
        QFETCH(QList<int>, removed);
        LeafAccessibleButtons buttons;
        buttons.setLabels(from);
        QSignalSpy changed(&buttons, &QAbstractItemModel::dataChanged);
        QSignalSpy added(&buttons, &QAbstractItemModel::rowsInserted);
        QSignalSpy taken(&buttons, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&buttons, &QAbstractItemModel::modelReset);
        buttons.setLabels(to);
        // A signal's rows (its second and third arguments), or none when it did not come.
        const auto rows = [](const QSignalSpy& spy) {
            return spy.isEmpty() ? QList<int>() : QList<int>{spy.at(0).at(1).toInt(), spy.at(0).at(2).toInt()};
        };
        QCOMPARE(changed.size(), renamed.isEmpty() ? 0 : 1);
        if (!renamed.isEmpty())
            QCOMPARE((QList<int>{changed.at(0).at(0).toModelIndex().row(), changed.at(0).at(1).toModelIndex().row()}), renamed);
        QCOMPARE(added.size(), inserted.isEmpty() ? 0 : 1);
        QCOMPARE(rows(added), inserted);
        QCOMPARE(taken.size(), removed.isEmpty() ? 0 : 1);
        QCOMPARE(rows(taken), removed);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(buttons.labels(), to);
        QStringList read;
        for (int row = 0; row < buttons.rowCount(); ++row)
            read << buttons.data(buttons.index(row), LeafAccessibleButtons::LabelRole).toString();
        QCOMPARE(read, to);
    }

    // With the after-frame port, the buttons keep what they showed until the frame is over,
    // and all the changes asked for meanwhile come to one update of the list read then; while
    // the page's data loads they keep the last page's. A button's press runs the action of its
    // label in the list read now.
    void theButtonsFollowAfterTheFrameAndPressByLabel()
    {
        Leaf leaf(true);
        const auto frame = [&] {
            for (const auto& fn : std::exchange(leaf.afterFrame, {}))
                fn();
        };
        leaf.regions = {region(10, 1), region(10, 2)};
        leaf.a11y->refresh();
        leaf.regions = {region(10, 1), region(10, 2), region(10, 3)};
        leaf.a11y->refresh();
        QCOMPARE(leaf.afterFrame.size(), size_t(1));
        QCOMPARE(leaf.a11y->buttons()->labels(), QStringList());
        frame();
        QCOMPARE(leaf.a11y->buttons()->labels(), leaf.a11y->actionLabels());
        QCOMPARE(leaf.a11y->buttons()->rowCount(), 4);

        // Another page: its regions are on their way, then come.
        const QStringList before = leaf.a11y->buttons()->labels();
        leaf.loading = true;
        leaf.regions.clear();
        leaf.a11y->refresh();
        frame();
        QCOMPARE(leaf.a11y->buttons()->labels(), before);
        leaf.loading = false;
        leaf.regions = {region(10, 4), region(10, 5), region(10, 6), region(10, 7)};
        leaf.a11y->refresh();
        frame();
        QCOMPARE(leaf.a11y->buttons()->labels(), leaf.a11y->actionLabels());
        leaf.regions = {region(10, 1), region(10, 2), region(10, 3)};
        leaf.a11y->refresh();
        frame();

        QVERIFY(leaf.a11y->runActionNamed(QStringLiteral("أدوات الآية 3")));
        QVERIFY(leaf.a11y->runActionNamed(QStringLiteral("بطاقة سورة يُونُس")));
        // A label the page no longer has runs nothing.
        leaf.regions = {region(10, 1)};
        QVERIFY(!leaf.a11y->runActionNamed(QStringLiteral("أدوات الآية 3")));
        QCOMPARE(leaf.ran, (QStringList{"tools 10:3", "surah 10 on 208"}));
    }

    void medallionLabel_data()
    {
        QTest::addColumn<QString>("label"); // "-": none
        QTest::addColumn<bool>("sajda");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("sajda") << "سجدة" << true << "بطاقة السجدة";
        QTest::newRow("none") << "-" << false << "بطاقة الثمن";
        QTest::newRow("a bare word") << "ثمن" << false << "بطاقة الثمن";
        QTest::newRow("the last word, with its article") << "  نصف الحزب " << false << "بطاقة الحزب";
        QTest::newRow("the last word, given its article") << "ربع حزب" << false << "بطاقة الحزب";
        QTest::newRow("blank") << "  " << false << "بطاقة الثمن";
    }
    void medallionLabel()
    {
        QFETCH(QString, label);
        QFETCH(bool, sajda);
        QFETCH(QString, spoken);
        QCOMPARE(LeafAccessibility::medallionActionLabel(label == u"-" ? std::nullopt : std::optional(label), sajda), spoken);
    }
};

QTEST_GUILESS_MAIN(TestLeafAccessibility)
#include "tst_leaf_accessibility.moc"
