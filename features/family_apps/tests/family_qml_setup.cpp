/*
 * Prepares a QML engine for the family-apps tests. The first call in the process installs
 * in-memory preferences and temporary app folders; every call then gives its engine a new "family"
 * context object. That object runs a loopback server which draws pictures for paths under /apps/,
 * points the web base at it, and replaces the link handler and the screen pusher with lambdas that
 * record what they were given. QML reads those records through properties, while request counts
 * are plain calls with no signal behind them.
 */
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/theme/gallery_palette.h"
#include "features/family_apps/family_apps.h"
#include "features/family_apps/family_catalogue.h"
#include "features/family_apps/family_app_actions.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QBuffer>
#include <QtCore/QObject>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// Screenshots as a server would hold them: WebP pictures 360 × 780, one colour per number; the
// beta row's first one is not a picture at all.
QByteArray familyTestShot(const QByteArray& path)
{
    // Sent with status 200 and the WebP type like the real pictures, so the download succeeds and
    // only decoding fails.
    if (path == "/apps/sadafiyyah-tilawa/1.webp")
        return QByteArrayLiteral("not a picture");
    // "/apps/adhkar/3.webp" gives "3.webp", then "3", then 3. A file name that is not a number
    // gives 0.
    const int n = QString::fromLatin1(path).section(u'/', -1).section(u'.', 0, 0).toInt();
    QImage image(360, 780, QImage::Format_RGB32);
    // The remainder keeps the hue below 360: picture 2 gets 140, picture 6 gets 420 % 360 = 60.
    image.fill(QColor::fromHsv((n * 70) % 360, 90, 200));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(120);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(n));
    // Ends painting before the image is read for saving.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "WEBP", 80);
    return bytes;
}

// What the family-apps QML tests see of the world: the screenshot server's requests, the URLs
// handed to the system's handler (which may refuse them all), the screens pushed, the
// what's-new stand-in's count, where screenshots go ("SQ_SHOT_DIR", none by default) and the palette.
class FamilyTestSupport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString shotDir READ shotDir CONSTANT)
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY changed)
    Q_PROPERTY(bool refuseLinks MEMBER m_refuse NOTIFY changed)
    Q_PROPERTY(int pushes READ pushes NOTIFY changed)
    Q_PROPERTY(QString lastPushedAppId READ lastPushedAppId NOTIFY changed)
    Q_PROPERTY(bool pushedScreenReady MEMBER m_pushedReady NOTIFY changed)

public:
    explicit FamilyTestSupport(QObject* parent)
        : QObject(parent)
    {
        m_server.setFallback([](const sq::testing::HttpRequest& request) {
            if (!request.path.startsWith("/apps/"))
                return sq::testing::HttpReply::withStatus(404);
            return sq::testing::HttpReply::ok(familyTestShot(request.path), "image/webp");
        });
        sq::setFamilyWebBase(m_server.url(QStringLiteral("/")));
        sq::FamilyApps::setUrlHandlerForTesting([this](const QUrl& url) {
            // Recorded before the answer, so a refused link shows in openedUrls too.
            m_opened.append(url.toString());
            emit changed();
            return !m_refuse;
        });
        sq::FamilyAppActions::setNeighbours({
            [this](QQmlComponent* screen, const QVariantMap& properties) {
                ++m_pushes;
                m_lastPushed = properties.value(QStringLiteral("appId")).toString();
                // A null component counts as not ready.
                m_pushedReady = screen && screen->isReady();
                emit changed();
                return true;
            },
            {},
            {},
        });
    }

    QString shotDir() const { return qEnvironmentVariable("SQ_SHOT_DIR"); }
    QStringList openedUrls() const { return m_opened; }
    int pushes() const { return m_pushes; }
    QString lastPushedAppId() const { return m_lastPushed; }

    Q_INVOKABLE int requests(const QString& path) const { return m_server.requestCount(path.toUtf8()); }
    Q_INVOKABLE int allRequests() const { return int(m_server.requests().size()); }
    Q_INVOKABLE void clearOpened()
    {
        m_opened.clear();
        emit changed();
    }
    Q_INVOKABLE void useDark(bool dark) { sq::publishGalleryPalette(dark); }
    // Server counts change silently; this makes bindings that also read a notifying property run
    // again.
    Q_INVOKABLE void refresh() { emit changed(); }

signals:
    void changed();

private:
    sq::testing::LoopbackHttpServer m_server;
    QStringList m_opened;
    bool m_refuse = false;
    int m_pushes = 0;
    QString m_lastPushed;
    bool m_pushedReady = false;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    // The setup runs once per engine, but these installations belong to the whole process.
    static bool done = false;
    if (!done) {
        done = true;
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        // Static, so the folders outlive this block and last until the process exits.
        static sq::testing::TempAppFolders folders;
    }
    // The engine is the parent and deletes the object with itself.
    engine->rootContext()->setContextProperty(QStringLiteral("family"), new FamilyTestSupport(engine));
}

#include "family_qml_setup.moc"
