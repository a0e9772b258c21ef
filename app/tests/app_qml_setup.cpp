/*
 * Sets up the engine for the application's QML tests. sqQuickTestSetup creates one hooks object,
 * installs splash services whose warm-up only notes the page asked for, and publishes the object
 * to QML as appHooks. Tests then prepare preferences, the marker file or a held clock through it
 * before they create a splash, because a splash copies its services when it is constructed.
 */
#include "app/app_routes.h"
#include "app/splash_controller.h"
#include "core/async/clock.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QPromise>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// What the QML tests drive: the preferences, and a splash that stays until told.
class AppHooks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int warmedPage READ warmedPage NOTIFY warmed)

public:
    explicit AppHooks(QObject* parent)
        : QObject(parent)
        , m_folders(std::make_unique<sq::testing::TempAppFolders>())
    {
        // Gives m_prefs a store from the start, since the setters below use it without a null
        // check.
        resetPreferences();
    }

    Q_INVOKABLE void resetPreferences()
    {
        auto store = std::make_unique<sq::MemoryPreferenceStore>();
        // The pointer is taken before the move hands ownership to Preferences. Each reset points
        // m_prefs at the new, empty store.
        m_prefs = store.get();
        sq::Preferences::installForTesting(std::move(store));
    }
    Q_INVOKABLE void setBool(const QString& key, bool value) { m_prefs->setBool(key, value); }
    Q_INVOKABLE void setInt(const QString& key, int value) { m_prefs->setInt(key, value); }
    Q_INVOKABLE QVariant boolValue(const QString& key) const
    {
        const auto value = m_prefs->getBool(key);
        // An unset key becomes an invalid QVariant, which QML sees as undefined, so a test can
        // tell it from a stored false.
        return value ? QVariant(*value) : QVariant();
    }
    Q_INVOKABLE void createMarker()
    {
        // The file stays empty, as its existence is what counts, and QFile closes it when it goes
        // out of scope.
        QFile marker(m_folders->file(QStringLiteral("app-support/onboarding_complete.marker")));
        marker.open(QIODevice::WriteOnly);
    }
    Q_INVOKABLE void resetNavigator() { sq::AppNavigator::instance()->resetForTesting(); }
    // A splash created after holdSplash() waits on a clock of the test's own, so a busy
    // machine cannot move it on mid-test; releaseSplash() lets its second pass.
    Q_INVOKABLE void holdSplash()
    {
        m_heldClock = std::make_unique<sq::ManualClock>();
        // Works on a copy, so m_splash keeps its own clock setting for releaseSplash() to put
        // back.
        auto services = m_splash;
        services.clock = m_heldClock.get();
        sq::SplashController::setServicesForTesting(services);
    }
    Q_INVOKABLE void releaseSplash()
    {
        // Splashes created from now on use the usual clock again. The held one copied its clock
        // pointer when constructed, so the advance of 1000 ms still reaches it. The clock is kept
        // afterwards because that splash may still point to it.
        sq::SplashController::setServicesForTesting(m_splash);
        if (m_heldClock)
            m_heldClock->advance(sq::SplashController::kMinimumShowMs);
    }
    void setSplashServices(const sq::SplashController::Services& services)
    {
        m_splash = services;
        sq::SplashController::setServicesForTesting(services);
    }
    int warmedPage() const { return m_warmedPage; }
    Q_INVOKABLE QString warmedAsset() const { return m_warmedAsset; }
    Q_INVOKABLE void noteWarmed(int page, const QString& asset)
    {
        // Both values are stored before the signal, so a handler reads the page and asset of the
        // same call.
        m_warmedPage = page;
        m_warmedAsset = asset;
        emit warmed();
    }

signals:
    void warmed();

public:
    int m_warmedPage = 0;
    QString m_warmedAsset;

private:
    std::unique_ptr<sq::testing::TempAppFolders> m_folders;
    sq::PreferenceStore* m_prefs = nullptr;
    sq::SplashController::Services m_splash;
    std::unique_ptr<sq::ManualClock> m_heldClock;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    // The engine is the parent and deletes the hooks with itself.
    auto* hooks = new AppHooks(engine);
    sq::SplashController::Services splash;
    // Only warmPage is replaced; the controller fills the null fields with the application's
    // services. The future returned is already finished, so no picture is drawn.
    splash.warmPage = [hooks](int page, const QString& asset, const sq::MushafPalette&) {
        hooks->noteWarmed(page, asset);
        QPromise<void> done;
        done.start();
        done.finish();
        return done.future();
    };
    hooks->setSplashServices(splash);
    // Without the variable, test output goes to the system's temporary folder.
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    engine->rootContext()->setContextProperty(QStringLiteral("appHooks"), hooks);
}

#include "app_qml_setup.moc"
