/*
 * Tests what the what's-new sheet displays and how its buttons behave, without drawing it.
 * Releases are turned into variant maps and handed to WhatsNewSheetState, whose rows, labels and
 * close signal are then compared with the expected ones; WhatsNewTheme is checked separately for
 * the colours it derives. A sheet given no release is on the archive from the start, and that
 * decides both its rows and what the primary button does. The digit style is a global switch, set
 * for each view and put back after each test.
 */
#include "core/numerals/numerals.h"
#include "packages/whats_new/whats_new_sheet_state.h"
#include "packages/whats_new/whats_new_theme.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;

namespace {

WhatsNewRelease release(const QString& version, QList<WhatsNewItem> items, std::optional<QString> label = {})
{
    return {version, std::move(label), std::move(items)};
}

// Has no label, so its version without the build is shown. The padded body must come out trimmed
// and the blank one empty.
const WhatsNewRelease kNewest = release(QStringLiteral("1.3.0+39"),
    {{QStringLiteral("books"), QStringLiteral("كتب 12"), QStringLiteral("فرعي"), QStringLiteral("  نص 3  ")},
     {QStringLiteral("rocket"), QStringLiteral("بلا فرعي"), QString(), QStringLiteral("   ")}});
// Has a label, which must win over the version wherever the release is named.
const WhatsNewRelease kOlder = release(QStringLiteral("1.2.0+7"), {{QStringLiteral("moon"), QStringLiteral("ليل"), {}, {}}},
                                       QStringLiteral("تجريبي 1.2"));

// Each row as "kind:text", items with their subtitle and body after "|".
QStringList shape(const QVariantList& rows)
{
    QStringList out;
    for (const QVariant& value : rows) {
        const QVariantMap row = value.toMap();
        QString line = row.value(QStringLiteral("kind")).toString() + u':' + row.value(QStringLiteral("text")).toString();
        // Other kinds are compared by text alone. A missing key reads as an empty string, so an
        // item without subtitle and body ends in "||".
        if (row.value(QStringLiteral("kind")) == QLatin1String("item"))
            line += u'|' + row.value(QStringLiteral("subtitle")).toString() + u'|' + row.value(QStringLiteral("body")).toString();
        out << line;
    }
    return out;
}

} // namespace

class TestWhatsNewSheet : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row too, so the eastern row cannot change the digits of the rows after
    // it.
    void cleanup() { setNumeralsUseEastern(false); }

    void views_data()
    {
        QTest::addColumn<bool>("withRelease");
        QTest::addColumn<QVariantList>("previous");
        QTest::addColumn<bool>("eastern");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("showsPrevious");
        QTest::addColumn<QString>("primary");
        const QVariantList older = whatsNewReleaseList({kOlder});
        // 1.3.0+39 is shown as 1.3.0. The earlier release adds no row of its own here; it only
        // makes the archive button appear.
        QTest::newRow("release with earlier ones")
            << true << older << false
            << QStringList{QStringLiteral("icon:"), QStringLiteral("title:ما الجديد"),
                           QStringLiteral("version:الإصدار 1.3.0"), QStringLiteral("item:كتب 12|فرعي|نص 3"),
                           QStringLiteral("item:بلا فرعي||")}
            << true << QStringLiteral("متابعة");
        QTest::newRow("release alone: no archive button")
            << true << QVariantList{} << false
            << QStringList{QStringLiteral("icon:"), QStringLiteral("title:ما الجديد"),
                           QStringLiteral("version:الإصدار 1.3.0"), QStringLiteral("item:كتب 12|فرعي|نص 3"),
                           QStringLiteral("item:بلا فرعي||")}
            << false << QStringLiteral("متابعة");
        // The digits change in the version, the title and the body alike: 12 becomes ١٢ and 3
        // becomes ٣.
        QTest::newRow("eastern digits in every text")
            << true << QVariantList{} << true
            << QStringList{QStringLiteral("icon:"), QStringLiteral("title:ما الجديد"),
                           QStringLiteral("version:الإصدار ١.٣.٠"), QStringLiteral("item:كتب ١٢|فرعي|نص ٣"),
                           QStringLiteral("item:بلا فرعي||")}
            << false << QStringLiteral("متابعة");
        // The archive has no icon or version row. Each release opens with a pill holding its
        // label, followed by its items, and the primary button now reads as going back.
        QTest::newRow("archive: pills and their items")
            << false << whatsNewReleaseList({kNewest, kOlder}) << false
            << QStringList{QStringLiteral("title:التحديثات السابقة"), QStringLiteral("pill:1.3.0"),
                           QStringLiteral("item:كتب 12|فرعي|نص 3"), QStringLiteral("item:بلا فرعي||"),
                           QStringLiteral("pill:تجريبي 1.2"), QStringLiteral("item:ليل||")}
            << false << QStringLiteral("رجوع");
        // An archive with no releases still gets its title and one line saying so, not a blank
        // sheet.
        QTest::newRow("empty archive")
            << false << QVariantList{} << false
            << QStringList{QStringLiteral("title:التحديثات السابقة"), QStringLiteral("empty:لا تحديثات مسجّلة بعد.")}
            << false << QStringLiteral("رجوع");
    }
    void views()
    {
        QFETCH(bool, withRelease);
        QFETCH(QVariantList, previous);
        QFETCH(bool, eastern);
        QFETCH(QStringList, rows);
        QFETCH(bool, showsPrevious);
        QFETCH(QString, primary);
        // Set before the sheet is built, so its texts are made with the right digits from the
        // start.
        setNumeralsUseEastern(eastern);
        WhatsNewSheetState sheet;
        if (withRelease)
            sheet.setRelease(whatsNewReleaseMap(kNewest));
        sheet.setPrevious(previous);
        // The view follows from the release alone: the archive is showing exactly when none was
        // set.
        QCOMPARE(sheet.archive(), !withRelease);
        QCOMPARE(shape(sheet.rows()), rows);
        QCOMPARE(sheet.showsPrevious(), showsPrevious);
        QCOMPARE(sheet.primaryLabel(), primary);
    }

    // «عرض التحديثات السابقة» and «رجوع» switch views (each switch replays the rise); «متابعة»,
    // and «رجوع» of a sheet opened on the archive, close it.
    void buttons()
    {
        WhatsNewSheetState sheet;
        sheet.setRelease(whatsNewReleaseMap(kNewest));
        sheet.setPrevious(whatsNewReleaseList({kOlder}));
        QSignalSpy closes(&sheet, &WhatsNewSheetState::closeRequested);
        // Read after the setters, so whatever they did to the revision does not count; from here
        // each switch must add exactly one.
        const int start = sheet.viewRevision();
        sheet.showArchive();
        QVERIFY(sheet.archive());
        QCOMPARE(sheet.viewRevision(), start + 1);
        QCOMPARE(shape(sheet.rows()).first(), QStringLiteral("title:التحديثات السابقة"));
        // In the archive of a sheet that has a release, the primary button goes back to that
        // release and must not ask to close.
        sheet.pressPrimary();
        QVERIFY(!sheet.archive());
        QCOMPARE(sheet.viewRevision(), start + 2);
        QCOMPARE(closes.count(), 0);
        sheet.pressPrimary();
        QCOMPARE(closes.count(), 1);

        WhatsNewSheetState archiveOnly;
        QSignalSpy archiveCloses(&archiveOnly, &WhatsNewSheetState::closeRequested);
        // With no release there is no view to go back to, so the same button closes the sheet and
        // the archive stays in place.
        archiveOnly.pressPrimary();
        QCOMPARE(archiveCloses.count(), 1);
        QVERIFY(archiveOnly.archive());
    }

    void releaseMapsKeepTheLabel()
    {
        const QVariantMap map = whatsNewReleaseMap(kOlder);
        QCOMPARE(map.value(QStringLiteral("label")).toString(), QStringLiteral("تجريبي 1.2"));
        QCOMPARE(map.value(QStringLiteral("version")).toString(), QStringLiteral("1.2.0+7"));
        // The map always carries a label to show: without one of its own, 1.3.0+39 gives 1.3.0.
        // The version entry above keeps its build.
        QCOMPARE(whatsNewReleaseMap(kNewest).value(QStringLiteral("label")).toString(), QStringLiteral("1.3.0"));
    }

    void themeColours_data()
    {
        // The two numbers are the opacities of the glow's base and blob, both lower on a dark
        // background.
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("blob");
        QTest::newRow("light") << false << 0.12 << 0.17;
        QTest::newRow("dark") << true << 0.08 << 0.13;
    }
    void themeColours()
    {
        QFETCH(bool, dark);
        QFETCH(double, base);
        QFETCH(double, blob);
        WhatsNewTheme theme;
        // A half-transparent accent: the glow's opacities replace it.
        theme.setProperty("accent", QColor::fromRgbF(0.5f, 0.25f, 0.0f, 0.5f));
        theme.setProperty("textSecondary", QColor(Qt::black));
        theme.setProperty("dark", dark);
        QVERIFY(qAbs(theme.glowBase().alphaF() - base) < 1e-3);
        QVERIFY(qAbs(theme.glowBlob().alphaF() - blob) < 1e-3);
        // rgb() leaves alpha out, so this checks that the glow keeps the accent's hue while its
        // opacity differs.
        QCOMPARE(theme.glowBase().rgb(), theme.property("accent").value<QColor>().rgb());
        QVERIFY(qAbs(theme.grabber().alphaF() - 0.35) < 1e-3);
        // The top is the accent moved a fifth of the way to white: red 0.5 + 0.2 × 0.5 = 0.6, and
        // blue 0 + 0.2 × 1 = 0.2.
        QVERIFY(qAbs(theme.accentTop().redF() - 0.6) < 0.01);
        QVERIFY(qAbs(theme.accentTop().blueF() - 0.2) < 0.01);
        // The bottom is darker by 7 per cent: 0.5 × 0.93 = 0.465.
        QVERIFY(qAbs(theme.accentBottom().redF() - 0.465) < 0.01);
        QCOMPARE(theme.property("radius").toDouble(), 32.0);
        QCOMPARE(theme.glyph(QStringLiteral("rocket")), 0xF005);
        QVERIFY(!theme.glyphSolid(QString()));
    }
};

// Runs without a GUI application, so the sheet state and the theme have to work with no window.
QTEST_GUILESS_MAIN(TestWhatsNewSheet)
#include "tst_whats_new_sheet.moc"
