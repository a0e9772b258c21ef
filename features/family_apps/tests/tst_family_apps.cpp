// The family-apps catalogue and its rules: which links a row offers and in what order, the
// primary link, which URLs an open tries, refused schemes, the share text, screenshot
// addresses built as segments, and the product-screen geometry.

#include "features/family_apps/family_apps.h"
#include "features/family_apps/family_geometry.h"

#include <QtTest/QtTest>

using namespace sq;

namespace {

// The reference points into a static list, so it stays valid for the whole run. An id that is not
// in the fixture aborts the test program rather than returning a made-up row.
const FamilyAppInfo& familyFixtureRow(const QString& id)
{
    static const QList<FamilyAppInfo> rows = fixtureFamilyCatalogue();
    for (const FamilyAppInfo& row : rows) {
        if (row.id == id)
            return row;
    }
    qFatal("no fixture row");
}

// Keeps the order of the links, so comparing the names checks the order as well as the choice.
QStringList familyStoreNames(const QList<FamilyStoreLink>& links)
{
    QStringList names;
    for (const FamilyStoreLink& link : links)
        names.append(familyStoreName(link.store));
    return names;
}

} // namespace

class TestFamilyApps : public QObject
{
    Q_OBJECT

    QList<QUrl> m_opened;
    // Schemes for which the test handler answers false; while it is empty, every URL handed over
    // counts as opened.
    QSet<QString> m_handlerRefuses;

private slots:
    void initTestCase()
    {
        // The store schemes a link may use are the catalogue's own: the fixture's here.
        qputenv("SQ_FAMILY_CATALOGUE", "fixture");
        // Four rows show that the fixture is in use, since the shipped catalogue has only one.
        QCOMPARE(familyCatalogue().size(), 4);
        FamilyApps::setUrlHandlerForTesting([this](const QUrl& url) {
            // Noted before the verdict, so m_opened lists every URL tried, including the refused
            // ones.
            m_opened.append(url);
            return !m_handlerRefuses.contains(url.scheme());
        });
    }
    // The handler's lambda captures this test object, so an empty one takes its place when the
    // tests are done.
    void cleanupTestCase() { FamilyApps::setUrlHandlerForTesting({}); }
    void init()
    {
        // QtTest calls init before every data row, so no row sees the URLs or refusals of the one
        // before.
        m_opened.clear();
        m_handlerRefuses.clear();
    }

    void shippedCatalogueHoldsThisSystemAlone()
    {
        // Asked for directly, because familyCatalogue() answers with the fixture in this program.
        const QList<FamilyAppInfo> shipped = shippedFamilyCatalogue();
        QCOMPARE(shipped.size(), 1);
        const FamilyAppInfo& self = shipped.first();
        QCOMPARE(self.name, QStringLiteral("مصحف الصدفية"));
        QCOMPARE(self.packageId, QStringLiteral("com.quillmerra.sadafiyyahquran"));
        QVERIFY(self.isThisSystem());
        QVERIFY(self.links.isEmpty());
        QCOMPARE(self.platforms, QStringLiteral("آيفون وآيباد · ماك · أندرويد · ويندوز"));
        QVERIFY(self.iconAsset.startsWith(QStringLiteral("assets/images/family/")));
    }

    void linksPerRowKind_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("withPlatform");
        QTest::addColumn<QStringList>("links");
        // The expected primary store's name; empty means that no primary link is offered.
        QTest::addColumn<QString>("primary");
        // The catalogue order is appStore, googlePlay, windows, macAppStore. With windows as the
        // platform, that link moves to the front and the other three keep their order.
        QTest::newRow("own store first, then catalogue order") << "adhkar" << true
            << QStringList{"windows", "appStore", "googlePlay", "macAppStore"} << "windows";
        QTest::newRow("no own store: catalogue order") << "adhkar" << false
            << QStringList{"appStore", "googlePlay", "windows", "macAppStore"} << "";
        QTest::newRow("this system: nothing") << "sadafiyyah" << true << QStringList{} << "";
        QTest::newRow("beta: nothing even with a windows link") << "tilawa" << true << QStringList{} << "";
        // Having links is not enough for a primary one: both are still offered, but neither
        // belongs to windows.
        QTest::newRow("no link for the platform") << "hisn" << true
            << QStringList{"appStore", "googlePlay"} << "";
    }
    void linksPerRowKind()
    {
        QFETCH(QString, row);
        QFETCH(bool, withPlatform);
        QFETCH(QStringList, links);
        QFETCH(QString, primary);
        const FamilyAppInfo& app = familyFixtureRow(row);
        // An empty optional stands for a system without a store of its own.
        const std::optional<FamilyStore> platform =
            withPlatform ? std::optional(FamilyStore::windows) : std::nullopt;
        QCOMPARE(familyStoreNames(FamilyApps::linksFor(app, platform)), links);
        const auto found = FamilyApps::primaryFor(app, platform);
        // A missing primary becomes an empty string, so one column can express both outcomes.
        QCOMPARE(found ? familyStoreName(found->store) : QString(), primary);
    }

    void openTriesOwnStoreUrlsElseWebUrl_data()
    {
        // An index into adhkar's links, not a store value.
        QTest::addColumn<int>("link");
        QTest::addColumn<QStringList>("refusedSchemes");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QStringList>("tried");
        // adhkar's links: appStore, googlePlay, windows, macAppStore.
        QTest::newRow("own store: its one URL") << 2 << QStringList{} << true
            << QStringList{"https://sadafiyyah.app/download/sadafiyyah-adhkar-setup.exe"};
        QTest::newRow("other store: web URL only") << 1 << QStringList{} << true
            << QStringList{"https://play.google.com/store/apps/details?id=com.quillmerra.sadafiyyahadhkar"};
        // Index 0 is the App Store link opened from windows. Its itms-apps address is not tried
        // there, so once https is refused nothing is left and open returns false.
        QTest::newRow("handler refuses: false") << 0 << QStringList{"https"} << false
            << QStringList{"https://apps.apple.com/app/id6400000001"};
    }
    void openTriesOwnStoreUrlsElseWebUrl()
    {
        QFETCH(int, link);
        QFETCH(QStringList, refusedSchemes);
        QFETCH(bool, opened);
        QFETCH(QStringList, tried);
        m_handlerRefuses = QSet<QString>(refusedSchemes.begin(), refusedSchemes.end());
        const FamilyStoreLink& chosen = familyFixtureRow("adhkar").links.at(link);
        // The platform is windows in every row, which makes index 2 the own store and the others
        // foreign ones.
        QCOMPARE(FamilyApps::open(chosen, FamilyStore::windows), opened);
        QStringList seen;
        for (const QUrl& url : std::as_const(m_opened))
            seen.append(url.toString());
        // Comparing the whole list also catches a URL tried needlessly or in the wrong order.
        QCOMPARE(seen, tried);
    }

    void openOnItsOwnPlatformTriesEveryUrlInOrder()
    {
        // On an Apple platform the native scheme comes first; when it does not open, the web page.
        m_handlerRefuses = {QStringLiteral("itms-apps")};
        const FamilyStoreLink& appStore = familyFixtureRow("adhkar").links.at(0);
        QVERIFY(FamilyApps::open(appStore, FamilyStore::appStore));
        // The refused itms-apps address and the accepted web page make two tries, and the second
        // one makes the result true.
        QCOMPARE(m_opened.size(), 2);
        QCOMPARE(m_opened.at(0).scheme(), QStringLiteral("itms-apps"));
        QCOMPARE(m_opened.at(1).toString(), appStore.webUrl());
    }

    void unsafeLinksAreRefusedWithoutTheHandler_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://sadafiyyah.app/privacy" << true;
        // Allowed although it is not https, because the fixture catalogue uses this scheme for a
        // store.
        QTest::newRow("catalogue store scheme") << "market://details?id=x" << true;
        QTest::newRow("file") << "file:///C:/Windows/System32/calc.exe" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("plain http") << "http://sadafiyyah.app/" << false;
        QTest::newRow("unknown scheme") << "ms-settings:privacy" << false;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
        QTest::newRow("relative") << "/apps/x" << false;
        // The scheme is allowed, but there is no host to go to.
        QTest::newRow("garbage") << "https://" << false;
    }
    void unsafeLinksAreRefusedWithoutTheHandler()
    {
        QFETCH(QString, url);
        QFETCH(bool, opens);
        QCOMPARE(FamilyApps::openUrl(url), opens);
        // The handler refuses nothing in this test, so a count of 0 means the URL was turned down
        // before reaching it.
        QCOMPARE(m_opened.size(), opens ? 1 : 0);
        // A link of such a URL opens nothing either.
        m_opened.clear();
        // The link's store equals the platform, so its own URL list is the one consulted and the
        // URL alone decides the result.
        QCOMPARE(FamilyApps::open(FamilyStoreLink{FamilyStore::windows, {url}}, FamilyStore::windows), opens);
        QCOMPARE(m_opened.size(), opens ? 1 : 0);
    }

    void shareText()
    {
        const FamilyAppInfo& adhkar = familyFixtureRow("adhkar");
        QCOMPARE(adhkar.shareText(),
                 QStringLiteral("أذكار الصدفية: أذكار اليوم والليلة بمواقيتها.\nhttps://sadafiyyah.app/adhkar"));
        // The share URL is optional, and this row goes without one.
        QVERIFY(!familyFixtureRow("hisn").shareUrl.has_value());
    }

    void shotUrlsAreSegments_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("urls");
        QTest::newRow("plain") << "https://sadafiyyah.app" << "adhkar" << 2
            << QStringList{"https://sadafiyyah.app/apps/adhkar/1.webp", "https://sadafiyyah.app/apps/adhkar/2.webp"};
        // The base keeps its own path, and its closing slash is not doubled before "apps".
        QTest::newRow("base with a path and a slash") << "http://127.0.0.1:8080/web/" << "a" << 1
            << QStringList{"http://127.0.0.1:8080/web/apps/a/1.webp"};
        // The folder is encoded as one segment: "/" becomes %2F and "?" becomes %3F. It can
        // therefore neither climb out of /apps/ nor start a query.
        QTest::newRow("slash and question mark stay in the segment") << "https://sadafiyyah.app" << "x/../y?z" << 1
            << QStringList{"https://sadafiyyah.app/apps/x%2F..%2Fy%3Fz/1.webp"};
        QTest::newRow("none") << "https://sadafiyyah.app" << "adhkar" << 0 << QStringList{};
    }
    void shotUrlsAreSegments()
    {
        QFETCH(QString, base);
        QFETCH(QString, folder);
        QFETCH(int, count);
        QFETCH(QStringList, urls);
        FamilyAppInfo app;
        // Only the folder and the count are set; the expected addresses depend on nothing else in
        // the row.
        app.shotsId = folder;
        app.shotCount = count;
        QStringList built;
        for (const QUrl& url : app.shotUrls(QUrl(base))) {
            QVERIFY(url.query().isEmpty());
            // The fully encoded form keeps %2F and %3F visible, so the comparison can tell them
            // from real separators.
            built.append(url.toString(QUrl::FullyEncoded));
        }
        QCOMPARE(built, urls);
    }

    void productGeometry_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("inset");
        QTest::addColumn<double>("shot");
        QTest::newRow("768: inset 20") << 768.0 << 20.0 << 220.0;
        // From 769 up the inset is half of what a 720 column leaves: (769 - 720) / 2 = 24.5, and
        // for 1200 it is 240. At 768 it is still the fixed 20.
        QTest::newRow("769: column 720 centred") << 769.0 << 24.5 << 220.0;
        QTest::newRow("1200") << 1200.0 << 240.0 << 220.0;
        QTest::newRow("narrow: clamped to 140") << 320.0 << 20.0 << 140.0;
        // 168 lies between the limits of 140 and 220, so this row checks the width that is
        // computed rather than clamped.
        QTest::newRow("between the clamps") << 440.0 << 20.0 << 168.0;
    }
    void productGeometry()
    {
        QFETCH(double, width);
        QFETCH(double, inset);
        QFETCH(double, shot);
        const FamilyProductGeometry g = familyProductGeometry(width);
        QCOMPARE(g.sideInset, inset);
        QVERIFY(qFuzzyCompare(g.shotWidth, shot));
        // Height follows width at 13 : 6. For 220 that is 476.67, which a double cannot hold
        // exactly, hence the fuzzy comparison.
        QVERIFY(qFuzzyCompare(g.shotHeight, shot * 13 / 6));
    }

    void viewerFit_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        // 674 less a margin of 24 leaves a height of 650, and 650 × 6 / 13 = 300, far below the
        // width available.
        QTest::newRow("height bound") << 1000.0 << 674.0 << 300.0 << 650.0;
        // 332 less a margin of 32 leaves a width of 300, and 300 × 13 / 6 = 650, which fits well
        // within 1024.
        QTest::newRow("width bound") << 332.0 << 1024.0 << 300.0 << 650.0;
    }
    void viewerFit()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, w);
        QFETCH(double, h);
        const QSizeF fit = familyViewerShotFit(width, height);
        QVERIFY(qFuzzyCompare(fit.width(), w));
        QVERIFY(qFuzzyCompare(fit.height(), h));
    }
};

// Runs on a core application without a window system, so no display is needed.
QTEST_GUILESS_MAIN(TestFamilyApps)
#include "tst_family_apps.moc"
