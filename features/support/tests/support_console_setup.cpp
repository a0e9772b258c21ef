#include "core/async/clock.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "features/support/app_support.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_app_folders.h"
#include "tools/sample_server/sample_sync_service.h"

#include <QtCore/QObject>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// The world of the console's tests: the application's support folders in a temporary tree,
// the sample sync service on loopback with a clock moved by hand (its staff answer comes when
// the test says), and a switch that takes the service down.
class SupportConsoleWorld : public QObject
{
    Q_OBJECT

public:
    explicit SupportConsoleWorld(QObject* parent)
        : QObject(parent)
    {
        sq::AppSupport::setServiceOrigin(m_server.url(QString()));
    }

    Q_INVOKABLE void answer() { m_clock.advance(sq::sample::SampleSyncService::Options().answerMs); }
    Q_INVOKABLE void setOffline(bool offline) { m_sync.setOffline(offline); }
    Q_INVOKABLE int userMessages() const
    {
        int count = 0;
        for (const QString& thread : m_sync.threadIds()) {
            for (const sq::JsonObject& m : m_sync.messages(thread))
                count += m.value(u"from").toString() == std::optional<QString>(QStringLiteral("user")) ? 1 : 0;
        }
        return count;
    }

private:
    sq::testing::LoopbackHttpServer m_server;
    sq::ManualClock m_clock{1'700'000'000'000};
    sq::sample::SampleSyncService m_sync{m_server, m_clock};
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    static SupportConsoleWorld* world = nullptr;
    if (!world) {
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        static sq::testing::TempAppFolders folders;
        world = new SupportConsoleWorld(nullptr);
    }
    engine->rootContext()->setContextProperty(QStringLiteral("world"), world);
}

#include "support_console_setup.moc"
