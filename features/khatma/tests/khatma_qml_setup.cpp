/*
 * Sets up the engine for the QML tests: the setup function registers three data repositories once,
 * makes an output folder and puts a hooks object on the root context. A test calls the hooks'
 * install to swap in an in-memory store and a plan service over one cached mushaf, and can then
 * credit pages or count active plans. The hooks block until their futures finish, so QML gets
 * control back with the change made.
 */
#include "core/registry/service_registry.h"
#include "core/theme/gallery_palette.h"
#include "data/khatma/khatma_repository.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"
#include "features/khatma/khatma_gallery.h"
#include "features/khatma/khatma_plan_service.h"

#include <QtCore/QDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtTest/QTest>

namespace {

template <class T>
T waitFor(QFuture<T> future)
{
    (void)QTest::qWaitFor([&] { return future.isFinished(); }, 120000);
    if constexpr (!std::is_void_v<T>)
        return future.result();
    else
        future.waitForFinished();
}

// The sample edition's plan mushaf, loaded once for the run.
QFuture<sq::KhatmaPlanService::Mushaf> sampleMushaf()
{
    static sq::KhatmaPlanService::Mushaf model;
    // The temporary service lives until the whole statement ends, so it outlasts the wait. Later
    // calls hand out the cached model without loading again.
    if (!model)
        model = waitFor(sq::KhatmaPlanService(sq::KhatmaPlanService::Ports{}).mushaf());
    return QtFuture::makeReadyFuture(model);
}

// A fresh store in memory and a service over the sample edition before each screen, the
// samples when asked, the chrome; and the reader's page credits.
class KhatmaTestHooks : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void install(bool samples, bool dark)
    {
        // The old service goes first because a service keeps a plain pointer to its repository,
        // which the next line replaces.
        sq::KhatmaPlanService::installForTesting(nullptr);
        sq::KhatmaRepository::installForTesting(std::make_unique<sq::KhatmaRepository>(QStringLiteral(":memory:")));
        sq::KhatmaPlanService::Ports ports;
        ports.repository = &sq::KhatmaRepository::shared();
        ports.loadMushaf = [] { return sampleMushaf(); };
        sq::KhatmaPlanService::installForTesting(std::make_unique<sq::KhatmaPlanService>(std::move(ports)));
        if (samples)
            waitFor(sq::seedKhatmaSamples(sq::KhatmaPlanService::instance(), QDate::currentDate()).future());
        sq::publishGalleryPalette(dark);
    }
    // Pages turned in the reader, credited as a page turn.
    Q_INVOKABLE void credit(const QList<int>& pages) { waitFor(sq::KhatmaPlanService::instance().creditPages(pages)); }
    Q_INVOKABLE int activePlans() { return int(waitFor(sq::KhatmaRepository::shared().getActiveKhatmas()).size()); }
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    // The registry is process-wide, so a second engine must not register the repositories again.
    static bool registered = false;
    if (!registered) {
        registered = true;
        sq::ServiceRegistry& r = sq::ServiceRegistry::global();
        r.lazyPut<sq::QuranRepository>([] { return std::make_unique<sq::QuranRepository>(); });
        r.lazyPut<sq::ThumunRepository>([] { return std::make_unique<sq::ThumunRepository>(); });
        r.lazyPut<sq::LibyanMushafGeometryRepository>([] { return std::make_unique<sq::LibyanMushafGeometryRepository>(); });
    }
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    // The engine owns the hooks and deletes them with itself.
    auto* hooks = new KhatmaTestHooks;
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("khatmaTest"), hooks);
}

#include "khatma_qml_setup.moc"
