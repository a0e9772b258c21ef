// The leaf's spoken label and its actions over fake ports: their order, the labels of two
// surahs on a page and of two equal ayah numbers, a collision numbered in the chosen numerals,
// a page whose regions are not loaded, the overview, the medallion label rule and what each
// action runs.

#include "core/numerals/numerals.h"
#include "features/quran/reader/leaf_accessibility.h"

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
    QHash<int, QString> names{{9, QStringLiteral("التَّوْبَة")}, {10, QStringLiteral("يُونُس")}};
    QStringList ran;
    std::unique_ptr<LeafAccessibility> a11y;

    Leaf()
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
