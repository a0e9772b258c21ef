/*
 * Builds a private support chat and drives it to a named state before showing it. start() makes a
 * World, which holds the temporary folder, the loopback service, the HTTP client and the
 * controller, then runs its seed() coroutine. Each step of that coroutine waits for the one
 * before, because later states build on the thread the first message opened. When it ends, well or
 * not, finish() raises the ready flag, and until then the page gets neither controller nor
 * composer files.
 */
#include "features/support/support_gallery.h"

#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "core/async/when_finished.h"
#include "core/net/qt_http_client.h"
#include "core/platform/debug_log.h"
#include "core/theme/gallery_palette.h"
#include "packages/app_support/support_api.h"
#include "packages/app_support/support_controller.h"
#include "packages/app_support/support_store.h"
#include "tests/support/loopback_http_server.h"
#include "tools/sample_server/sample_sync_service.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace sq {

namespace {

// The accepted names; the constructor and setSeed() refuse others. "conversation" has no branch of
// its own in seed(), since exchange() alone produces it.
const QStringList kSeeds{QStringLiteral("intro"),     QStringLiteral("conversation"), QStringLiteral("offline"),
                         QStringLiteral("blocked"),   QStringLiteral("failed"),       QStringLiteral("uploading"),
                         QStringLiteral("drafts"),    QStringLiteral("recording"),    QStringLiteral("video")};

// A future that finishes after `ms`. The timer's callback shares the promise, which must outlive
// this function. If `context` goes first the callback is never run, and the promise, destroyed
// unfinished, cancels the future.
QFuture<void> pause(QObject* context, int ms)
{
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QTimer::singleShot(ms, context, [done] { done->finish(); });
    return done->future();
}

// An abstract picture in the manner of a screen capture: bars and cards on a soft ground.
QByteArray samplePicture()
{
    QImage image(640, 400, QImage::Format_RGB32);
    image.fill(QColor(0xEE, 0xF2, 0xEF));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, 640, 56), QColor(0x2E, 0x6B, 0x5A));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    // Cards start at y = 84, 184 and 284 and are 80 high, so 20 pixels part them and the last ends
    // at 364 of the picture's 400.
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(32, 84 + i * 100, 576, 80), 14, 14);
    p.setBrush(QColor(0xC9, 0xD8, 0xD1));
    for (int i = 0; i < 3; ++i) {
        p.drawRoundedRect(QRectF(56, 104 + i * 100, 300, 14), 7, 7);
        p.drawRoundedRect(QRectF(56, 130 + i * 100, 200, 12), 6, 6);
    }
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The kind follows from the type alone; a caller that needs another sets it afterwards, as the
// "video" seed does for its voice message.
SupportDraftFile draftOf(const QString& path, const QString& name, const QString& type)
{
    SupportDraftFile draft;
    draft.file = path;
    draft.name = name;
    draft.type = type;
    draft.kind = supportFileKindForType(type);
    return draft;
}

} // namespace

struct SupportGallery::World
{
    // Order matters in these members: `sync` is constructed from `server`, which must therefore
    // stand before it, and destruction runs the other way round.
    QTemporaryDir folder;
    testing::LoopbackHttpServer server;
    sample::SampleSyncService sync{server, Clock::system(), sample::SampleSyncService::Options{400, {}}};
    QtHttpClient http;
    QPointer<SupportController> controller;
    QStringList composerFiles;
    CoLifetime life;

    ~World()
    {
        // The lifetime that the co_awaits below are tied to ends before the controller they wait
        // on is deleted. The controller goes before the client, service and folder it was built
        // over; deleting a null one does nothing.
        life.end();
        delete controller.data();
    }

    // Empty until the store has a thread, so it is used only after a first message has been sent.
    QString threadId() const { return controller->store().state().threadId.value_or(QString()); }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        // The file lasts as long as the World, whose temporary folder holds it; a second write
        // under the same name replaces the first.
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    // gcc 12 mishandles temporaries inside a co_await: every argument is a local first.
    CoFuture<void> sendLine(QString text, QList<SupportDraftFile> files)
    {
        // Text and files are parameters by value, so the coroutine keeps its own copies while
        // suspended and the caller's may go.
        co_await awaitWhile(life, controller->send(text, files));
        co_await awaitWhile(life, controller->flush());
    }

    CoFuture<void> exchange()
    {
        const QList<SupportDraftFile> none;
        co_await awaitWhile(life, QFuture<void>(sendLine(QStringLiteral("عيّنة: لا يظهر الفهرس كاملًا حين تضيق النافذة."), none)));
        // The service answers a moment after each message.
        co_await awaitWhile(life, pause(controller, 700));
        const QList<sample::SampleSyncService::StaffFile> staffFiles{
            {QStringLiteral("sample-screen.png"), QStringLiteral("image/png"), samplePicture()},
            {QStringLiteral("sample-log.txt"), QStringLiteral("text/plain"), QByteArray("sample log\n").repeated(400)}};
        // The thread exists by now, opened by the line sent above. The empty text makes this a
        // message of files only.
        sync.postStaff(threadId(), QString(), staffFiles);
        const QString picture = writeFile(QStringLiteral("my-screen.png"), samplePicture());
        const QList<SupportDraftFile> shot{draftOf(picture, QStringLiteral("my-screen.png"), QStringLiteral("image/png"))};
        co_await awaitWhile(life, QFuture<void>(sendLine(QStringLiteral("عيّنة: وهذه لقطة من الشاشة."), shot)));
        co_await awaitWhile(life, pause(controller, 700));
        // Asks the service once more after the last pause, so that what the seeds add comes after
        // the full exchange.
        co_await awaitWhile(life, controller->refresh());
    }

    void silencePiecesPartWay()
    {
        // Looks at the progress of each file on every change and silences the service at the first
        // one from 0.3 up to but not including 1: 0.2 goes on, 0.5 triggers it, a finished 1 does
        // not. The connection stays, so a later change in that range silences it again. With the
        // controller as context it ends when the World deletes that.
        QObject::connect(controller, &SupportController::changed, controller, [this] {
            for (auto it = controller->progress().cbegin(); it != controller->progress().cend(); ++it) {
                if (it.value() >= 0.3 && it.value() < 1) {
                    sync.silenceNext(QStringLiteral("piece"), 1000);
                    return;
                }
            }
        });
    }

    CoFuture<void> seed(QString name)
    {
        // "intro" needs a started controller and no message, hence the return before the exchange.
        co_await awaitWhile(life, controller->start());
        if (name == u"intro")
            co_return;
        co_await awaitWhile(life, QFuture<void>(exchange()));
        const QList<SupportDraftFile> none;
        if (name == u"offline") {
            // Must come before the send; otherwise the line would reach the service instead of
            // waiting.
            sync.setOffline(true);
            co_await awaitWhile(life, QFuture<void>(sendLine(QStringLiteral("عيّنة: رسالة تنتظر عودة الاتصال."), none)));
        } else if (name == u"blocked") {
            // The block is set on the service's side, so the controller has to ask again to learn
            // of it.
            sync.setBlocked(threadId(), true);
            co_await awaitWhile(life, controller->refresh());
        } else if (name == u"failed") {
            // Armed before the send, so that the reservation for this attachment is the request
            // that meets the 400.
            sync.failNext(QStringLiteral("reserve"), 400, QStringLiteral("file type not accepted"));
            const QString notes = writeFile(QStringLiteral("sample-notes.txt"), QByteArray("sample notes\n"));
            const QList<SupportDraftFile> attached{draftOf(notes, QStringLiteral("sample-notes.txt"), QStringLiteral("text/plain"))};
            co_await awaitWhile(life, QFuture<void>(sendLine(QStringLiteral("عيّنة: أرفقت ملف الملاحظات."), attached)));
        } else if (name == u"video") {
            // A sent video (the service knows no length or poster for it) and a voice message.
            const QString clip = writeFile(QStringLiteral("sample-pattern.mp4"), QByteArray(150 * 1024, '\0'));
            const QString voice = writeFile(QStringLiteral("voice-3s.m4a"), QByteArray(24 * 1024, '\0'));
            QList<SupportDraftFile> media{draftOf(clip, QStringLiteral("sample-pattern.mp4"), QStringLiteral("video/mp4"))};
            SupportDraftFile spoken = draftOf(voice, QStringLiteral("voice-3s.m4a"), QStringLiteral("audio/mp4"));
            // Replaces the kind draftOf() worked out from "audio/mp4", so the file is sent as a
            // voice message.
            spoken.kind = SupportFileKind::voice;
            media.append(spoken);
            co_await awaitWhile(life, QFuture<void>(sendLine(QStringLiteral("عيّنة: مقطع يبيّن المشكلة، ورسالة صوتية."), media)));
        } else if (name == u"drafts" || name == u"recording") {
            // The composer's files: a picture, a document and a recording for the drafts; the
            // sample recording the file-fed recorder copies for a recording.
            composerFiles = {writeFile(QStringLiteral("sample-shot.png"), samplePicture()),
                             writeFile(QStringLiteral("sample-notes.pdf"), QByteArray("%PDF-1.4\n").repeated(40)),
                             writeFile(QStringLiteral("sample-voice.m4a"), QByteArray(4096, '\0'))};
            if (name == u"recording") {
                // A sample already named by the variable wins if that file exists; an unset
                // variable counts as no file. The path is taken from the list before it is
                // cleared, which leaves the composer nothing to attach.
                if (!QFile::exists(qEnvironmentVariable("SQ_SUPPORT_VOICE_SAMPLE")))
                    qputenv("SQ_SUPPORT_VOICE_SAMPLE", composerFiles.last().toLocal8Bit());
                composerFiles.clear();
            }
        } else if (name == u"uploading") {
            // A large recording that stops part of the way (the service falls silent), with a
            // line waiting behind it.
            const QString video = writeFile(QStringLiteral("screen-recording.mp4"), QByteArray(12 * 1024 * 1024, '\0'));
            // Connected before the 12 MiB file is sent, so no progress is missed.
            silencePiecesPartWay();
            const QList<SupportDraftFile> recording{draftOf(video, QStringLiteral("screen-recording.mp4"), QStringLiteral("video/mp4"))};
            const QString first = QStringLiteral("عيّنة: تسجيل للمشكلة.");
            // Plain send() here, not sendLine(): its flush() would wait on an upload that is meant
            // to stall.
            co_await awaitWhile(life, controller->send(first, recording));
            const QString second = QStringLiteral("عيّنة: وهذه رسالة تنتظر دورها.");
            co_await awaitWhile(life, controller->send(second, none));
            // Gives the upload time to get part of the way before the page is shown.
            co_await awaitWhile(life, pause(controller, 1500));
        }
    }
};

SupportGallery::SupportGallery(QObject* parent)
    : QObject(parent)
{
    // An unset or unknown name falls back to the conversation.
    const QString asked = qEnvironmentVariable("SQ_GALLERY_SUPPORT");
    m_seed = kSeeds.contains(asked) ? asked : QStringLiteral("conversation");
}

// Defined here, where World is complete, as the unique_ptr to it requires.
SupportGallery::~SupportGallery() = default;

void SupportGallery::setSeed(const QString& seed)
{
    // Once a World exists its seeding has begun, so a later change is ignored without a signal.
    if (seed == m_seed || m_world || !kSeeds.contains(seed))
        return;
    m_seed = seed;
    emit seedChanged();
}

void SupportGallery::prepare()
{
    publishGalleryPalette(qEnvironmentVariable("SQ_GALLERY_DARK") == QLatin1String("1"));
}

QStringList SupportGallery::seeds()
{
    return kSeeds;
}

QObject* SupportGallery::controllerObject() const
{
    // Null while seeding, so the page never binds to a half-made conversation.
    return m_ready && m_world ? m_world->controller.data() : nullptr;
}

void SupportGallery::start()
{
    if (m_world)
        return;
    m_world = std::make_unique<World>();
    World& w = *m_world;
    SupportController::Parts parts;
    parts.api = std::make_unique<SupportApi>(w.http, w.sync.origin(), Clock::system());
    parts.store = std::make_unique<SupportStore>(QDir(w.folder.path()).filePath(QStringLiteral("support")));
    w.controller = new SupportController(std::move(parts));
    whenFinished(this, QFuture<void>(w.seed(m_seed)), [](SupportGallery& self, QFuture<void> done) {
        try {
            // The future is already finished, so this does not block; it is called because it
            // rethrows an exception that seed() ended with.
            done.waitForFinished();
            self.finish(QString());
        } catch (const std::exception& e) {
            debugLog(u"[Support] ", QStringLiteral("gallery seed failed: ") + QString::fromUtf8(e.what()));
            // What was seeded until then is still shown.
            self.finish(QString());
        }
    });
}

QStringList SupportGallery::composerFiles() const
{
    return m_ready && m_world ? m_world->composerFiles : QStringList();
}

bool SupportGallery::composerRecording() const
{
    return m_seed == u"recording";
}

void SupportGallery::finish(const QString& failure)
{
    // Both fields are set before the signal, as QML rereads the properties while it is being
    // emitted.
    m_failure = failure;
    m_ready = true;
    emit readyChanged();
}

} // namespace sq
