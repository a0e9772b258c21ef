// The thumun openings over the real text repository and the sample assets
// (SQ_SAMPLE_ASSET_DIR), as the index asks for them: every row's request while the start-up
// priming runs, and one thumun asked for twice at once. Skipped when the assets are not built.

#include "features/quran/index/fahras_openings.h"

#include "features/quran/controller/quran_controller.h"
#include "features/quran/controller/tests/future_wait.h"

#include "core/prefs/preference_store.h"
#include "core/registry/service_registry.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QFile>
#include <QtTest/QTest>

#include <algorithm>

using namespace sq;

namespace {

QString sampleOpeningsRoot()
{
    const QString root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    for (const char* key : {QuranRepository::kAssetKey, ThumunRepository::kAssetKey, LibyanMushafGeometryRepository::kAssetKey}) {
        if (root.isEmpty() || !QFile::exists(root + u'/' + QLatin1StringView(key)))
            return QString();
    }
    return root;
}

QString sampleVerseKey(const QFuture<OptionalVerse>& future)
{
    try {
        const OptionalVerse verse = future.result();
        return verse ? QStringLiteral("%1:%2").arg(verse->surahNum).arg(verse->ayahNum) : QStringLiteral("none");
    } catch (...) {
        return QStringLiteral("failed");
    }
}

// Waits for every future; the ids of those still pending after the wait.
QStringList sampleStillPending(const QList<std::pair<int, QFuture<OptionalVerse>>>& asked)
{
    (void)QTest::qWaitFor(
        [&] {
            return std::all_of(asked.cbegin(), asked.cend(), [](const auto& a) { return a.second.isFinished(); });
        },
        60000);
    QStringList pending;
    for (const auto& [id, future] : asked) {
        if (!future.isFinished())
            pending.append(QString::number(id));
    }
    return pending;
}

} // namespace

class TestFahrasSampleOpenings : public QObject
{
    Q_OBJECT

    QString m_root;
    std::unique_ptr<testing::TempAppFolders> m_folders;
    MemoryPreferenceStore m_prefs;

    // The repositories and the controller registered as the program registers them, the
    // text queries on the database's own thread as in the program (not inline as in test
    // mode), the openings over the registered text repository.
    void registerReader()
    {
        ServiceRegistry& r = ServiceRegistry::global();
        r.clear();
        auto& text = r.put(std::make_unique<QuranRepository>(&m_prefs, DatabaseExecution::Worker));
        auto& thumuns = r.put(std::make_unique<ThumunRepository>());
        auto& geometry = r.put(std::make_unique<LibyanMushafGeometryRepository>());
        // Started as it is put.
        r.put(std::make_unique<QuranController>(text, thumuns, geometry));
        FahrasOpenings::instance().setSourceForTesting(nullptr);
    }

private slots:
    void initTestCase()
    {
        m_root = sampleOpeningsRoot();
        if (m_root.isEmpty())
            QSKIP("the sample assets are not built (SQ_SAMPLE_ASSET_DIR)");
        qputenv("SQ_ASSET_DIR", m_root.toUtf8());
        m_folders = std::make_unique<testing::TempAppFolders>();
        registerReader();
        QuranController& controller = ServiceRegistry::global().find<QuranController>();
        QVERIFY(testing::finish(controller.bootstrapped()));
        QVERIFY(QTest::qWaitFor([&] { return controller.allThumuns().size() == 480; }, 60000));
    }
    void cleanupTestCase()
    {
        testing::drain();
        // Closes the controller, then lets everything go.
        ServiceRegistry::global().clear();
        FahrasOpenings::instance().resetForTesting();
        m_folders.reset();
    }

    // One thumun asked for twice before either answer: both settle on the same verse, as do
    // the repository's own answers and the controller's title and location, which wait for
    // the same lookup.
    void oneThumnAskedTwiceAtOnce_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("first") << 0;
        QTest::newRow("middle") << 239;
        QTest::newRow("last") << 479;
    }
    void oneThumnAskedTwiceAtOnce()
    {
        QFETCH(int, index);
        QuranController& controller = ServiceRegistry::global().find<QuranController>();
        FahrasOpenings& openings = FahrasOpenings::instance();
        const ThumunModel thumn = controller.allThumuns().at(index);
        QVERIFY(!openings.isRequested(thumn.id));
        QuranRepository& text = ServiceRegistry::global().find<QuranRepository>();
        const QFuture<OptionalVerse> a = openings.request(thumn);
        const QFuture<OptionalVerse> b = openings.request(thumn);
        const QFuture<OptionalVerse> direct = text.resolveThumnOpeningVerse(thumn);
        const QFuture<QString> title = controller.resolveThumnDisplayTitle(thumn);
        const QFuture<std::optional<ThumnOpeningLocation>> location = controller.resolveThumnOpeningLocation(thumn);

        const QStringList pending = sampleStillPending({{1, a}, {2, b}, {3, direct}});
        QVERIFY2(pending.isEmpty(), qPrintable(QStringLiteral("still pending: ") + pending.join(u' ')));
        const QString key = sampleVerseKey(a);
        QVERIFY2(key != u"none" && key != u"failed", qPrintable(key));
        QCOMPARE(sampleVerseKey(b), key);
        QCOMPARE(sampleVerseKey(direct), key);
        QVERIFY(openings.settled(thumn.id).has_value());
        QVERIFY(testing::finish(title));
        QVERIFY(!title.result().isEmpty());
        QVERIFY(testing::finish(location));
        QVERIFY(location.result().has_value());
    }

    // Every thumun row asks for its opening while the start-up pass primes the repository:
    // each request settles on the verse its thumun opens with.
    void everyOpeningSettlesWhilePrimingRuns()
    {
        QuranController& controller = ServiceRegistry::global().find<QuranController>();
        FahrasOpenings& openings = FahrasOpenings::instance();
        // The start-up pass's first step: the repository primed with every thumun at once.
        const QFuture<void> primed = openings.source().primeOpenings(controller.allThumuns());
        QList<std::pair<int, QFuture<OptionalVerse>>> asked;
        for (const ThumunModel& thumn : controller.allThumuns())
            asked.append({thumn.id, openings.request(thumn)});
        QCOMPARE(asked.size(), 480);

        const QStringList pending = sampleStillPending(asked);
        QVERIFY2(pending.isEmpty(), qPrintable(QStringLiteral("still pending: ") + pending.join(u' ')));
        QStringList unresolved;
        for (const auto& [id, future] : asked) {
            if (sampleVerseKey(future) == u"none" || sampleVerseKey(future) == u"failed")
                unresolved.append(QString::number(id));
            QVERIFY2(openings.settled(id).has_value(), qPrintable(QString::number(id)));
        }
        QVERIFY2(unresolved.isEmpty(), qPrintable(unresolved.join(u' ')));
        QVERIFY(testing::finish(primed));
    }
};

QTEST_MAIN(TestFahrasSampleOpenings)
#include "tst_fahras_sample_openings.moc"
