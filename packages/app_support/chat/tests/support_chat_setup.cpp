#include "core/async/clock.h"
#include "core/async/ready_future.h"
#include "core/net/qt_http_client.h"
#include "core/platform/haptics.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "packages/app_support/chat/support_links.h"
#include "packages/app_support/support_api.h"
#include "packages/app_support/support_controller.h"
#include "packages/app_support/support_store.h"
#include "tests/support/loopback_http_server.h"
#include "tools/sample_server/sample_sync_service.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// The world of the chat screen's tests: the sample sync service on loopback and a controller
// made afresh for each test, both on one clock moved by hand (the staff answer, the retries
// and the poll come when a test says), the store and the files in a temporary folder, the
// light taps given and the addresses handed to the system's handler.
class SupportChatWorld : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int lightTaps READ lightTaps NOTIFY tapped)
    Q_PROPERTY(QStringList opened READ opened NOTIFY openedChanged)
    Q_PROPERTY(QString shotDir READ shotDir CONSTANT)

public:
    explicit SupportChatWorld(QObject* parent)
        : QObject(parent)
    {
        sq::Haptics::setSink([this](sq::HapticKind kind) {
            if (kind == sq::HapticKind::LightImpact) {
                ++m_lightTaps;
                emit tapped();
            }
        });
        sq::setSupportUrlOpener([this](const QUrl& url) {
            if (m_refuseOpens)
                return false;
            m_opened.append(url.toString());
            emit openedChanged();
            return true;
        });
    }
    ~SupportChatWorld() override
    {
        sq::Haptics::setSink({});
        sq::setSupportUrlOpener({});
    }

    int lightTaps() const { return m_lightTaps; }
    QStringList opened() const { return m_opened; }
    QString shotDir() const { return qEnvironmentVariable("SQ_SHOT_DIR"); }

    // A controller with a store of its own; the one before goes.
    Q_INVOKABLE QObject* newController()
    {
        delete m_controller.data();
        sq::SupportController::Parts parts;
        parts.api = std::make_unique<sq::SupportApi>(m_http, m_server.url(QString()), m_clock);
        parts.store = std::make_unique<sq::SupportStore>(QDir(m_folder.path()).filePath(QStringLiteral("support-%1").arg(++m_made)));
        parts.clock = &m_clock;
        parts.metadata = [] {
            return sq::readyFuture(sq::JsonObject{{QStringLiteral("platform"), QStringLiteral("windows")},
                                                            {QStringLiteral("textScale"), 1.0},
                                                            {QStringLiteral("deviceModel"), nullptr},
                                                            {QStringLiteral("signedIn"), false}});
        };
        m_controller = new sq::SupportController(std::move(parts), this);
        return m_controller;
    }

    Q_INVOKABLE void advance(int ms) { m_clock.advance(ms); }
    Q_INVOKABLE void answer() { m_clock.advance(sq::sample::SampleSyncService::Options().answerMs); }
    Q_INVOKABLE void setOffline(bool offline) { m_sync.setOffline(offline); }
    Q_INVOKABLE void failNext(const QString& route, int status, const QString& error) { m_sync.failNext(route, status, error); }
    Q_INVOKABLE void blockAll()
    {
        for (const QString& thread : m_sync.threadIds())
            m_sync.setBlocked(thread, true);
    }
    Q_INVOKABLE void refresh()
    {
        if (m_controller)
            m_controller->refreshNow();
    }
    // The next request of the route goes unanswered once a message's progress reaches the
    // fraction (so that an upload stops part of the way).
    Q_INVOKABLE void silenceAt(const QString& route, double fraction)
    {
        if (!m_controller)
            return;
        QPointer<sq::SupportController> controller(m_controller);
        connect(m_controller, &sq::SupportController::changed, this, [this, controller, route, fraction] {
            if (!controller || m_silenced)
                return;
            for (auto it = controller->progress().cbegin(); it != controller->progress().cend(); ++it) {
                if (it.value() >= fraction - 1e-9) {
                    m_silenced = true;
                    m_sync.silenceNext(route, 1);
                    return;
                }
            }
        });
        m_silenced = false;
    }

    Q_INVOKABLE QString makeFile(const QString& name, qint64 size)
    {
        const QString path = QDir(m_folder.path()).filePath(QStringLiteral("in-%1-").arg(++m_files) + name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly) && size > 0) {
            file.seek(size - 1);
            file.write("\0", 1);
        }
        return path;
    }
    Q_INVOKABLE bool exists(const QString& path) const { return QFile::exists(path); }
    // The system's handler refuses every address from now on (or takes them again).
    Q_INVOKABLE void refuseOpens(bool refuse) { m_refuseOpens = refuse; }
    // The sample recording the composer's file-fed recorder copies.
    QString voiceSample()
    {
        if (m_voiceSample.isEmpty())
            m_voiceSample = makeFile(QStringLiteral("sample-voice.m4a"), 3000);
        return m_voiceSample;
    }
    // Queues one message with files given as {path, name, type, kind}.
    Q_INVOKABLE void sendFiles(const QString& text, const QVariantList& files)
    {
        if (!m_controller)
            return;
        QList<sq::SupportDraftFile> drafts;
        for (const QVariant& v : files) {
            const QVariantMap f = v.toMap();
            sq::SupportDraftFile d;
            d.file = f.value(QStringLiteral("path")).toString();
            d.name = f.value(QStringLiteral("name")).toString();
            d.type = f.value(QStringLiteral("type")).toString();
            d.kind = sq::supportFileKindOf(f.value(QStringLiteral("kind")).toString());
            drafts.append(d);
        }
        m_controller->send(text, drafts).onFailed([] {});
    }
    // A staff message with a picture and a text file, and the given text.
    Q_INVOKABLE bool postStaff(const QString& text)
    {
        if (!m_controller || !m_controller->store().state().threadId)
            return false;
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return m_sync.postStaff(*m_controller->store().state().threadId, text,
                                {{QStringLiteral("shot.png"), QStringLiteral("image/png"), png},
                                 {QStringLiteral("notes.txt"), QStringLiteral("text/plain"), QByteArray("notes\n")}});
    }

signals:
    void tapped();
    void openedChanged();

private:
    sq::ManualClock m_clock{1'700'000'000'000};
    sq::testing::LoopbackHttpServer m_server;
    sq::sample::SampleSyncService m_sync{m_server, m_clock};
    sq::QtHttpClient m_http;
    QTemporaryDir m_folder;
    QPointer<sq::SupportController> m_controller;
    int m_made = 0;
    int m_files = 0;
    int m_lightTaps = 0;
    bool m_silenced = false;
    QStringList m_opened;
    QString m_voiceSample;
    bool m_refuseOpens = false;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    static SupportChatWorld* world = nullptr;
    if (!world) {
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        world = new SupportChatWorld(nullptr);
        qputenv("SQ_SUPPORT_VOICE_SAMPLE", world->voiceSample().toLocal8Bit());
    }
    engine->rootContext()->setContextProperty(QStringLiteral("world"), world);
}

#include "support_chat_setup.moc"
