#include "core/app_services/app_version_info.h"
#include "core/async/clock.h"
#include "core/platform/haptics.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/theme/gallery_palette.h"
#include "features/quran_shell/shell_navigation.h"
#include "features/support/app_broadcast_notice.h"
#include "features/support/app_feedback_prompt.h"
#include "features/support/app_notice_sheets.h"
#include "features/support/app_support.h"
#include "features/support/app_update_notice.h"
#include "features/support/app_whats_new.h"
#include "packages/whats_new/broadcast_notice.h"
#include "packages/whats_new/feedback_prompt.h"
#include "packages/whats_new/update_notice.h"
#include "packages/app_support/support_controller.h"
#include "packages/app_support/support_store.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_app_folders.h"
#include "tools/sample_server/sample_sync_service.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// The world of the chat page's tests: the application's support folder in a temporary tree,
// the sample sync service on loopback (its staff answer comes when a test says), a root
// navigator that always takes a screen (the test's own StackView shows it, from
// ShellNavigation's screenRequested), and the light taps given.
class SupportPageWorld : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int lightTaps READ lightTaps NOTIFY tapped)
    Q_PROPERTY(QString shotDir READ shotDir CONSTANT)
    Q_PROPERTY(QStringList opened READ opened NOTIFY openedChanged)
    Q_PROPERTY(QString routeAnswer READ routeAnswer NOTIFY routeAnswered)
    Q_PROPERTY(bool storeOpens MEMBER m_storeOpens)

public:
    explicit SupportPageWorld(QObject* parent)
        : QObject(parent)
    {
        sq::AppSupport::setServiceOrigin(m_server.url(QString()));
        sq::ShellNavigation::setScreenNavigator({[](QQmlComponent*, const QVariantMap&) { return true; }, [] { return true; }});
        sq::ShellNavigation::setNavigator([this](const QString& route, sq::ShellNavigation::Mode, const QVariantMap&) {
            m_lastRoute = route;
            return true;
        });
        sq::ShellNavigation::setShellOnTop([this] { return m_shellOnTop; });
        sq::Haptics::setSink([this](sq::HapticKind kind) {
            if (kind == sq::HapticKind::LightImpact) {
                ++m_lightTaps;
                emit tapped();
            }
        });
    }
    ~SupportPageWorld() override { sq::Haptics::setSink({}); }

    int lightTaps() const { return m_lightTaps; }
    QStringList opened() const { return m_opened; }
    QString routeAnswer() const { return m_routeAnswer; }

    // The update notice of the application over `home`, the sample service announcing the
    // version after the installed one under `id`; the release notes' turn settled as not shown. The
    // addresses it opens are only noted.
    Q_INVOKABLE void startUpdate(QQuickItem* home, bool required, const QString& id)
    {
        sq::JsonObject announcement = sq::sample::SampleNoticeRoutes::sampleAnnouncement(QStringLiteral("1.2.3"), 45, required);
        announcement.insert(QStringLiteral("id"), id);
        m_sync.notices().setAnnouncement(announcement);
        sq::AppWhatsNew::showIfNeeded(home);
        sq::AppUpdateNotice::resetForTesting();
        sq::AppUpdateNotice::setServiceOrigin(m_server.url(QString()));
        sq::AppUpdateNotice::setWebBase(QUrl(QStringLiteral("https://example.org")));
        sq::AppUpdateNotice::setOpenerForTesting([this](const QUrl& url) {
            m_opened.append(url.toString());
            emit openedChanged();
            return m_storeOpens;
        });
        sq::AppUpdateNotice::begin(home);
    }
    Q_INVOKABLE void startBroadcast(QQuickItem* home)
    {
        m_sync.notices().setAnnouncement(std::nullopt);
        m_sync.notices().setBroadcasts(sq::JsonArray{sq::sample::SampleNoticeRoutes::sampleBroadcast()});
        sq::AppWhatsNew::showIfNeeded(home);
        sq::UpdateNotice::resetLaunchForTesting();
        sq::AppBroadcastNotice::resetForTesting();
        sq::AppUpdateNotice::setServiceOrigin(m_server.url(QString()));
        sq::AppBroadcastNotice::begin(home);
    }
    // The feedback prompt of the application over `home` on its own clock, for a settled user
    // (first use 15 days back, 10 days of use) at a launch no other notice holds: the release
    // notes settled as not shown, no update, no broadcast. The shell is on top while the
    // test's stack holds only its first item (`setShellOnTop`).
    Q_INVOKABLE void startFeedback(QQuickItem* home)
    {
        sq::PreferenceStore& prefs = sq::Preferences::instance();
        for (const QString& key : prefs.keys()) {
            if (key.startsWith(u"feedback_"))
                prefs.remove(key);
        }
        prefs.setInt(sq::FeedbackKeys::firstOpen, m_feedbackClock.nowMs() - 15LL * 24 * 3600 * 1000);
        prefs.setInt(sq::FeedbackKeys::daysUsed, 10);
        sq::AppWhatsNew::showIfNeeded(home);
        sq::AppUpdateNotice::resetForTesting();
        sq::AppBroadcastNotice::resetForTesting();
        sq::UpdateNotice::resetLaunchForTesting();
        sq::AppFeedbackPrompt::resetForTesting();
        sq::AppFeedbackPrompt::setClockForTesting(&m_feedbackClock);
        sq::AppFeedbackPrompt::begin(home);
    }
    Q_INVOKABLE void setShellOnTop(bool onTop)
    {
        m_shellOnTop = onTop;
        sq::ShellNavigation::instance()->rootRoutesChanged();
    }
    // Moves the prompt's clock in steps of 100 ms, the events of each step handled.
    Q_INVOKABLE void passFeedback(int ms)
    {
        for (int done = 0; done < ms; done += 100) {
            m_feedbackClock.advance(std::min(100, ms - done));
            QCoreApplication::processEvents();
        }
    }
    Q_INVOKABLE QVariant preference(const QString& key) const
    {
        const std::optional<sq::PreferenceValue> value = sq::Preferences::instance().value(key);
        if (!value)
            return {};
        if (const auto* text = std::get_if<QString>(&*value))
            return *text;
        if (const auto* number = std::get_if<qint64>(&*value))
            return double(*number);
        return {};
    }
    Q_INVOKABLE double feedbackNow() const { return double(m_feedbackClock.nowMs()); }
    // The prompt's answer now: "eligible", "answered", "optedOut", "snoozed", … by position.
    Q_INVOKABLE int feedbackEligibility() const { return int(sq::AppFeedbackPrompt::prompt().eligibility()); }
    Q_INVOKABLE QString lastRoute() const { return m_lastRoute; }
    Q_INVOKABLE int registrations() const { return m_sync.notices().registrations(); }
    Q_INVOKABLE bool holdsUpdate() const { return sq::UpdateNotice::holdsThisLaunch(); }
    Q_INVOKABLE void openRoute(QQuickItem* context, const QString& route)
    {
        m_routeAnswer.clear();
        sq::AppBroadcastNotice::openRoute(context, route).then(this, [this](bool opened) {
            m_routeAnswer = opened ? QStringLiteral("true") : QStringLiteral("false");
            emit routeAnswered();
        });
    }
    QString shotDir() const { return qEnvironmentVariable("SQ_SHOT_DIR"); }

    Q_INVOKABLE bool showing() const { return sq::AppSupport::isShowing(); }
    Q_INVOKABLE void answer() { m_clock.advance(sq::sample::SampleSyncService::Options().answerMs); }
    Q_INVOKABLE void refresh()
    {
        if (sq::SupportController* c = sq::AppSupport::current())
            c->refreshNow();
    }
    Q_INVOKABLE void blockAll()
    {
        for (const QString& thread : m_sync.threadIds())
            m_sync.setBlocked(thread, true);
    }
    Q_INVOKABLE void setOffline(bool offline) { m_sync.setOffline(offline); }
    // What must never be shown: the thread's token and the installation id.
    Q_INVOKABLE QStringList secrets() const
    {
        QStringList found;
        if (sq::SupportController* c = sq::AppSupport::current()) {
            if (c->store().state().token)
                found.append(*c->store().state().token);
        }
        QFile id(QDir(folders().appSupport()).filePath(QStringLiteral("support/install_id")));
        if (id.open(QIODevice::ReadOnly))
            found.append(QString::fromUtf8(id.readAll()).trimmed());
        return found;
    }
    Q_INVOKABLE void useDark(bool dark) { sq::publishGalleryPalette(dark); }
    // A small picture in the test's folder, by its address.
    Q_INVOKABLE QString samplePicture()
    {
        const QString path = QDir(folders().root()).filePath(QStringLiteral("picked.png"));
        QImage image(64, 40, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(path, "PNG");
        return QUrl::fromLocalFile(path).toString();
    }

    static sq::testing::TempAppFolders& folders()
    {
        static sq::testing::TempAppFolders f;
        return f;
    }

signals:
    void tapped();
    void openedChanged();
    void routeAnswered();

private:
    sq::testing::LoopbackHttpServer m_server;
    sq::ManualClock m_clock{1'700'000'000'000};
    sq::ManualClock m_feedbackClock{1'800'000'000'000};
    bool m_shellOnTop = true;
    sq::sample::SampleSyncService m_sync{m_server, m_clock};
    int m_lightTaps = 0;
    QStringList m_opened;
    bool m_storeOpens = true;
    QString m_routeAnswer;
    QString m_lastRoute;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    static SupportPageWorld* world = nullptr;
    if (!world) {
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        SupportPageWorld::folders();
        sq::AppVersionInfo::setManifestReaderForTesting([] { return QStringLiteral("version: 1.2.3+45\n"); });
        world = new SupportPageWorld(nullptr);
    }
    engine->rootContext()->setContextProperty(QStringLiteral("world"), world);
}

#include "support_page_setup.moc"
