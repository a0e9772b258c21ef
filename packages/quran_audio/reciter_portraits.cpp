#include "packages/quran_audio/reciter_portraits.h"

#include "core/async/run_in_worker.h"
#include "core/async/when_finished.h"
#include "core/folders/app_folders.h"
#include "core/folders/atomic_file.h"
#include "core/json/json_value.h"
#include "core/net/qt_http_client.h"
#include "core/platform/debug_log.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace sq {

namespace {

constexpr qint64 kPortraitBumpMs = 250;
constexpr int kPortraitHeadTimeoutMs = 30000;
constexpr int kPortraitStallTimeoutMs = 30000;
constexpr int kPortraitDeadlineMs = 60000;

void logPortraits(const QString& text)
{
    debugLog(u"reciter portraits: ", text);
}

QString portraitKey(const QString& id, const QString& url)
{
    return id + u'|' + url;
}

bool isUsablePortraitUrl(const QString& url)
{
    return !url.isEmpty() && isPermittedHttpUrl(QUrl(url));
}

// The server map as this cache keeps it: addresses we never fetch from are left out, as if
// the catalogue had not listed the voice.
QHash<QString, std::optional<QString>> permittedPortraitMap(const ReciterPortraitMap& map)
{
    QHash<QString, std::optional<QString>> kept;
    for (const auto& [id, url] : map) {
        if (url && !url->isEmpty() && !isPermittedHttpUrl(QUrl(*url))) {
            logPortraits(QStringLiteral("%1: refused address dropped").arg(id));
            continue;
        }
        kept.insert(id, url);
    }
    return kept;
}

} // namespace

const ReciterPortraitSource& ReciterPortraitSource::none()
{
    static const ReciterPortraitSource nothing;
    return nothing;
}

quint32 fnv1a32(QByteArrayView bytes)
{
    quint32 hash = 0x811C9DC5u;
    for (const char byte : bytes) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return hash;
}

QString reciterPortraitFileName(const QString& id, const QString& url)
{
    QString name = id;
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        const bool kept = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
        if (!kept)
            c = u'_';
    }
    return name + u'_' + QStringLiteral("%1").arg(fnv1a32(url.toUtf8()), 8, 16, QLatin1Char('0')) + QStringLiteral(".img");
}

bool isReciterPortraitFileName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]*_[0-9a-f]{8}\\.img$"));
    return pattern.match(name).hasMatch();
}

std::optional<QString> reciterArtAssetPath(const QString& id)
{
    // The portraits the application ships (drawn by tools/sample_assets for the samples).
    static const QHash<QString, QString> table{
        {QStringLiteral("tafsir_center"), QStringLiteral("assets/images/reciters/tafsir_center.png")},
    };
    const auto it = table.constFind(id);
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

QPointF reciterAvatarImageAlignment(const std::optional<QString>& assetPath)
{
    const std::optional<QString> defaultVoice = reciterArtAssetPath(QStringLiteral("qaloon_default"));
    if (assetPath && defaultVoice && *assetPath == *defaultVoice)
        return QPointF(0.0, -0.58);
    return QPointF(0.0, -1.0);
}

ReciterPortraits& ReciterPortraits::instance()
{
    static ReciterPortraits* portraits = new ReciterPortraits();
    return *portraits;
}

ReciterPortraits::ReciterPortraits(QString folder, Clock& clock, ClientFactory clientFactory, AssetLookup assets,
                                   QObject* parent)
    : QObject(parent)
    , m_folderSetting(std::move(folder))
    , m_clock(clock)
    , m_clientFactory(std::move(clientFactory))
    , m_assets(std::move(assets))
{
}

ReciterPortraits::~ReciterPortraits()
{
    m_bumpTimer.cancel();
    if (m_client)
        m_client->cancelAll();
    // A write under way ends before the folder can be handed to anyone else.
    m_indexWrite.waitForFinished();
    for (const auto& waiter : std::exchange(m_saveWaiters, {}))
        waiter->finish();
}

std::optional<QString> ReciterPortraits::assetOf(const QString& id) const
{
    return m_assets ? m_assets(id) : reciterArtAssetPath(id);
}

void ReciterPortraits::bump()
{
    ++m_revision;
    emit revisionChanged();
}

void ReciterPortraits::bumpSoon()
{
    if (m_bumpTimer.isActive())
        return;
    m_bumpTimer = m_clock.singleShot(kPortraitBumpMs, this, [this] { bump(); });
}

QFuture<void> ReciterPortraits::ensureReady()
{
    if (!m_loaded)
        load();
    return QtFuture::makeReadyFuture();
}

void ReciterPortraits::load()
{
    m_loaded = true;
    const QString folder = m_folderSetting.isEmpty() ? AppFolders::appSupport() + QStringLiteral("/reciter_portraits")
                                                     : m_folderSetting;
    if (!QDir().mkpath(folder)) {
        logPortraits(QStringLiteral("index unreadable (cannot create %1)").arg(folder));
        bump();
        return;
    }
    m_folder = folder;
    const QString indexPath = folder + QStringLiteral("/index.json");
    QFile file(indexPath);
    if (file.exists()) {
        std::optional<JsonValue> index;
        JsonError error;
        if (file.open(QIODevice::ReadOnly))
            index = JsonValue::parse(file.readAll(), &error);
        else
            error.message = file.errorString();
        if (!index) {
            logPortraits(QStringLiteral("index unreadable (%1)").arg(error.toString()));
        } else if (index->isObject()) {
            if (const JsonObject* cached = index->objectAt(u"cached")) {
                for (const auto& [id, entry] : *cached) {
                    const std::optional<QString> url = entry.stringAt(u"url");
                    const std::optional<QString> name = entry.stringAt(u"file");
                    // A crafted name could point a later replacement at a file outside.
                    if (!url || !name || !isReciterPortraitFileName(*name))
                        continue;
                    if (QFileInfo::exists(folder + u'/' + *name))
                        m_cached.insert(id, Cached{*name, *url});
                }
            }
            const JsonObject* server = index->objectAt(u"server");
            if (server && (!m_server || m_fromBundle)) {
                ReciterPortraitMap map;
                for (const auto& [id, value] : *server) {
                    if (value.isNull())
                        map.append({id, std::nullopt});
                    else if (value.isString())
                        map.append({id, *value.toString()});
                }
                m_fromBundle = false;
                m_server = permittedPortraitMap(map);
            }
        }
    }
    bump();
}

ReciterPortraitSource ReciterPortraits::resolve(const QString& id, const QString& imageUrl)
{
    if (!m_loaded)
        load();
    const std::optional<QString> asset = assetOf(id);
    const auto cached = m_cached.constFind(id);
    if (m_server && m_server->contains(id)) {
        const std::optional<QString> url = m_server->value(id);
        if (!url || url->isEmpty())
            return ReciterPortraitSource::none();
        if (m_folder && cached != m_cached.constEnd() && cached->url == *url)
            return {ReciterPortraitSource::Kind::file, *m_folder + u'/' + cached->file};
        queueDownload(id, *url);
        if (m_folder && cached != m_cached.constEnd())
            return {ReciterPortraitSource::Kind::file, *m_folder + u'/' + cached->file};
        if (asset)
            return {ReciterPortraitSource::Kind::asset, *asset};
        return {ReciterPortraitSource::Kind::url, *url};
    }
    if (asset)
        return {ReciterPortraitSource::Kind::asset, *asset};
    if (isUsablePortraitUrl(imageUrl))
        return {ReciterPortraitSource::Kind::url, imageUrl};
    return ReciterPortraitSource::none();
}

void ReciterPortraits::apply(const std::optional<ReciterPortraitMap>& map, bool fromBundle)
{
    if (!map)
        return;
    if (fromBundle && m_server && !m_fromBundle)
        return; // a shipped catalogue never overrides the server's
    m_server = permittedPortraitMap(*map);
    m_fromBundle = fromBundle;
    if (fromBundle) {
        bump();
        return;
    }
    m_failed.clear();
    bump();
    ensureReady();
    saveIndex();
}

std::optional<QString> ReciterPortraits::cachedFileFor(const QString& id) const
{
    if (!m_server || !m_folder)
        return std::nullopt;
    const auto server = m_server->constFind(id);
    const auto cached = m_cached.constFind(id);
    if (server == m_server->constEnd() || cached == m_cached.constEnd() || !*server || **server != cached->url)
        return std::nullopt;
    return *m_folder + u'/' + cached->file;
}

bool ReciterPortraits::withdrawn(const QString& id) const
{
    if (!m_server)
        return false;
    const auto it = m_server->constFind(id);
    return it != m_server->constEnd() && !it->has_value();
}

void ReciterPortraits::queueDownload(const QString& id, const QString& url)
{
    const QString key = portraitKey(id, url);
    if (m_inFlight.contains(key) || m_failed.contains(key) || !isUsablePortraitUrl(url))
        return;
    m_inFlight.insert(key);
    m_queue.push_back(Job{id, url});
    pump();
}

void ReciterPortraits::pump()
{
    while (m_running < kMaxDownloads && !m_queue.empty()) {
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        ++m_running;
        startJob(std::move(job));
    }
}

void ReciterPortraits::startJob(Job job)
{
    if (!m_loaded)
        load();
    if (!m_folder) {
        QMetaObject::invokeMethod(this, [this, job] { finishJob(job, HttpResult{}); }, Qt::QueuedConnection);
        return;
    }
    if (!m_client)
        m_client = m_clientFactory ? m_clientFactory() : std::make_unique<QtHttpClient>();
    HttpRequest request = HttpRequest::get(QUrl(job.url));
    // The head and the pause between pieces as a portrait server is given; the whole body
    // within a minute and 4 MiB, whatever the server does.
    request.timeouts(kPortraitHeadTimeoutMs, kPortraitStallTimeoutMs, kPortraitDeadlineMs);
    request.cap(kMaxPortraitBytes);
    whenFinished(this, m_client->send(std::move(request)).result(), [job](ReciterPortraits& self, QFuture<HttpResult> done) {
        self.finishJob(job, done.isValid() && done.resultCount() > 0 ? done.result() : HttpResult{});
    });
}

void ReciterPortraits::finishJob(const Job& job, const HttpResult& result)
{
    const QString key = portraitKey(job.id, job.url);
    if (m_folder && result.ok() && result.status == 200 && !result.body.isEmpty()) {
        const QString name = reciterPortraitFileName(job.id, job.url);
        QString error;
        if (writeFileAtomically(*m_folder + u'/' + name, result.body, &error, QStringLiteral(".part"))) {
            const std::optional<Cached> older = m_cached.contains(job.id) ? std::optional(m_cached.value(job.id)) : std::nullopt;
            m_cached.insert(job.id, Cached{name, job.url});
            if (older && older->file != name)
                QFile::remove(*m_folder + u'/' + older->file);
            saveIndex();
            bumpSoon();
        } else {
            m_failed.insert(key);
            logPortraits(QStringLiteral("%1 not fetched (%2)").arg(job.id, error));
        }
    } else {
        m_failed.insert(key);
        if (!result.ok() && result.status == 0 && !result.error.isEmpty())
            logPortraits(QStringLiteral("%1 not fetched (%2)").arg(job.id, result.describe()));
    }
    m_inFlight.remove(key);
    --m_running;
    pump();
}

QByteArray ReciterPortraits::indexBytes() const
{
    JsonObject cached;
    QStringList ids = m_cached.keys();
    ids.sort();
    for (const QString& id : ids) {
        const Cached& entry = m_cached[id];
        cached.insert(id, JsonObject{{QStringLiteral("url"), entry.url}, {QStringLiteral("file"), entry.file}});
    }
    JsonObject index;
    index.insert(QStringLiteral("cached"), std::move(cached));
    if (m_server && !m_fromBundle) {
        JsonObject server;
        QStringList serverIds = m_server->keys();
        serverIds.sort();
        for (const QString& id : serverIds) {
            const std::optional<QString> url = m_server->value(id);
            server.insert(id, url ? JsonValue(*url) : JsonValue(nullptr));
        }
        index.insert(QStringLiteral("server"), std::move(server));
    }
    return JsonValue(std::move(index)).toJson();
}

QFuture<void> ReciterPortraits::saveIndex()
{
    if (!m_folder)
        return QtFuture::makeReadyFuture();
    auto waiter = std::make_shared<QPromise<void>>();
    waiter->start();
    QFuture<void> answer = waiter->future();
    m_saveWaiters.push_back(std::move(waiter));
    if (m_saving) {
        m_saveAgain = true;
        return answer;
    }
    m_saving = true;
    writeIndexLoop();
    return answer;
}

void ReciterPortraits::writeIndexLoop()
{
    m_saveAgain = false;
    ++m_indexWrites;
    const QString path = *m_folder + QStringLiteral("/index.json");
    m_indexWrite = runInWorker(QStringLiteral("reciter portraits index"), [path, bytes = indexBytes()] {
        QString error;
        if (!writeFileAtomically(path, bytes, &error, QStringLiteral(".part")))
            logPortraits(QStringLiteral("index not saved (%1)").arg(error));
    });
    whenFinished(this, m_indexWrite, [](ReciterPortraits& self, QFuture<void>) {
        if (self.m_saveAgain) {
            self.writeIndexLoop();
            return;
        }
        self.m_saving = false;
        for (const auto& waiter : std::exchange(self.m_saveWaiters, {}))
            waiter->finish();
    });
}

} // namespace sq
