// The portrait cache: file names, what a voice resolves to before and after catalogues and
// downloads, the shipped catalogue against the server's, failures kept until the next map,
// three downloads at once, one notification for downloads close together, saves that never
// overlap, the index read as input, and the file work kept off the interface thread.

#include "packages/quran_audio/quran_audio_art.h"
#include "packages/quran_audio/reciter_portraits.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace sq;
using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;

namespace {

// Replaces the shipped portrait table with one that knows a single voice, "shipped". Every other
// id has no asset, so a test picks its case through the id it uses.
std::optional<QString> portraitTestAssets(const QString& id)
{
    if (id == u"shipped")
        return QStringLiteral("assets/images/reciters/shipped.jpg");
    return std::nullopt;
}

// A file that can't be opened reads as empty, so polling checks can call this before the cache has
// written anything.
QByteArray portraitTestRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using Kind = ReciterPortraitSource::Kind;

#if defined(Q_OS_UNIX)
// The far end of a named pipe put where the cache reads or writes a file. Its thread opens
// its end (which waits until the cache opens the file), says so, and moves the bytes only
// once released: the cache's file work is held up for as long as the test likes.
class PortraitFifoPeer
{
public:
    // The role the test plays: a writer feeds a file the cache reads, a reader drains a file the
    // cache writes.
    enum class Side { writer, reader };

    // Makes the pipe and starts the thread. The folder must exist and the path must be free, or
    // mkfifo fails, no thread starts and made() stays false.
    PortraitFifoPeer(const QString& path, Side side, QByteArray bytes = {})
        : m_path(QFile::encodeName(path))
        , m_side(side)
    {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        if (!m_made)
            return;
        m_thread = std::thread([this, bytes = std::move(bytes)] {
            // Opening one end of a named pipe blocks until the other end is opened, so getting
            // past this call proves the cache has opened the file.
            const int fd = ::open(m_path.constData(), m_side == Side::writer ? O_WRONLY : O_RDONLY);
            if (fd < 0)
                return;
            m_opened = true;
            {
                // The predicate also covers a release() that came before this wait began; without
                // it that wake-up would be lost and the thread would sleep the full 20 seconds.
                std::unique_lock lock(m_mutex);
                // Never held past this, whatever the test does.
                m_wake.wait_for(lock, std::chrono::seconds(20), [this] { return m_released; });
            }
            if (m_side == Side::writer) {
                qsizetype done = 0;
                // A pipe may take fewer bytes than offered, so the loop carries on from what was
                // accepted and gives up on an error.
                while (done < bytes.size()) {
                    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
                    if (n <= 0)
                        break;
                    done += n;
                }
            } else {
                char buffer[65536];
                // Reads and drops the bytes until read returns 0, which happens once the cache has
                // closed its end.
                while (::read(fd, buffer, sizeof buffer) > 0) {
                }
            }
            ::close(fd);
        });
    }
    // Releases before joining, because a thread still waiting for the release would hold the join
    // up for as long as 20 seconds.
    ~PortraitFifoPeer()
    {
        release();
        if (!m_thread.joinable())
            return;
        // Without a partner the thread's open would never return and the join would hang.
        // O_NONBLOCK keeps this second open from waiting in its turn.
        if (!m_opened) {
            // Nobody opened the file: open the other end ourselves so the thread's open returns.
            const int fd = ::open(m_path.constData(), (m_side == Side::writer ? O_RDONLY : O_WRONLY) | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        m_thread.join();
    }
    bool made() const { return m_made; }
    bool opened() const { return m_opened; }
    void release()
    {
        // Setting the flag under the mutex keeps it from changing between the thread's check and
        // its sleep, when the notification would go unheard.
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_wake.notify_all();
    }

private:
    QByteArray m_path;
    Side m_side;
    bool m_made = false;
    // Atomic because the test polls it without taking the mutex, while the thread sets it.
    std::atomic<bool> m_opened{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Guarded by m_mutex, unlike m_opened.
    bool m_released = false;
    std::thread m_thread;
};
#endif

} // namespace

// Runs the real cache on a temporary folder against a loopback server. Network and worker results
// arrive in real time and are polled with the QTRY macros, which keep the event loop turning; the
// notification delay runs on m_clock and moves only when a test advances it.
class TstReciterPortraits : public QObject
{
    Q_OBJECT

private:
    // One directory serves the whole class, so init() has to clear the cache folder inside it.
    QTemporaryDir m_dir;
    ManualClock m_clock;

    // Only a path: tests that put files there before the cache has run create the folder
    // themselves.
    QString folder() const { return m_dir.filePath(QStringLiteral("reciter_portraits")); }
    // Each call builds a fresh cache on the same folder, so a second call within a test acts as
    // the next run of the program. The empty ClientFactory leaves the choice of HTTP client to the
    // cache.
    std::unique_ptr<ReciterPortraits> makePortraits()
    {
        return std::make_unique<ReciterPortraits>(folder(), m_clock, ReciterPortraits::ClientFactory{}, portraitTestAssets);
    }

private slots:
    // Qt Test runs this before every test function, so an index or portrait saved by one test
    // can't be found by the next.
    void init()
    {
        QDir(folder()).removeRecursively();
    }

    void namesPortraitFiles()
    {
        // FNV-1a returns its starting value, 0x811c9dc5, for empty input. The field is padded to
        // eight digits, so a small hash still gives a name of the expected shape.
        QCOMPARE(QStringLiteral("%1").arg(fnv1a32(""), 8, 16, QLatin1Char('0')), QStringLiteral("811c9dc5"));
        QCOMPARE(fnv1a32("a"), 0xe40c292cu);
        // The '-' of the id becomes '_', and the hash follows as eight lowercase hex digits.
        const QString name = reciterPortraitFileName(QStringLiteral("a-b"), QStringLiteral("https://x.org/p.jpg"));
        QVERIFY(QRegularExpression(QStringLiteral("^a_b_[0-9a-f]{8}\\.img$")).match(name).hasMatch());
        QVERIFY(isReciterPortraitFileName(name));
        // The whole name has to match: neither a path that climbs out of the folder nor a good
        // name with something after it passes.
        QVERIFY(!isReciterPortraitFileName(QStringLiteral("../../etc/passwd")));
        QVERIFY(!isReciterPortraitFileName(QStringLiteral("a_811c9dc5.img/..")));
    }

    void shipsPortraits_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("asset");
        QTest::addColumn<QPointF>("alignment");
        const QString dir = QStringLiteral("assets/images/reciters/");
        // The default voice's portrait is cropped lower than the others.
        QTest::newRow("default voice") << "khalij_qaloon" << dir + "gulf_voice.png" << QPointF(0, -0.58);
        QTest::newRow("built-in") << "kathib_qaloon" << dir + "dune_voice.png" << QPointF(0, -1);
        // The two ids differ only in their last number and share one picture.
        QTest::newRow("one reciter, first edition") << "mp3quran_9211_63" << dir + "cloud_voice.png" << QPointF(0, -1);
        QTest::newRow("one reciter, second edition") << "mp3quran_9211_64" << dir + "cloud_voice.png" << QPointF(0, -1);
        QTest::newRow("maker's catalogue") << "manara_qaloon" << dir + "lighthouse_voice.png" << QPointF(0, -1);
        QTest::newRow("first tafsir voice") << "tafsir_mukhtasar_madarasa" << dir + "tafsir_center.png" << QPointF(0, -1);
        QTest::newRow("second tafsir voice") << "tafsir_mukhtasar_majlis" << dir + "tafsir_center.png" << QPointF(0, -1);
        // An empty name stands for "no asset" here, since the test turns a missing path into an
        // empty string. The alignment still has a value, the top centre.
        QTest::newRow("none") << "unknown_voice" << QString() << QPointF(0, -1);
    }

    void shipsPortraits()
    {
        QFETCH(QString, id);
        QFETCH(QString, asset);
        QFETCH(QPointF, alignment);
        const std::optional<QString> path = reciterArtAssetPath(id);
        QCOMPARE(path.value_or(QString()), asset);
        QCOMPARE(reciterAvatarImageAlignment(path), alignment);
    }

    void resolvesBeforeAnyCatalogue()
    {
        auto portraits = makePortraits();
        // The shipped picture wins over the address passed along with the request.
        QCOMPARE(portraits->resolve(QStringLiteral("shipped"), QStringLiteral("https://x.org/a.jpg")),
                 (ReciterPortraitSource{Kind::asset, QStringLiteral("assets/images/reciters/shipped.jpg")}));
        QCOMPARE(portraits->resolve(QStringLiteral("other"), QStringLiteral("https://x.org/a.jpg")),
                 (ReciterPortraitSource{Kind::url, QStringLiteral("https://x.org/a.jpg")}));
        // With neither an asset nor an address there is nothing to show.
        QCOMPARE(portraits->resolve(QStringLiteral("other")), ReciterPortraitSource::none());
        // An address we never fetch from never reaches a view.
        QCOMPARE(portraits->resolve(QStringLiteral("other"), QStringLiteral("http://x.org/a.jpg")),
                 ReciterPortraitSource::none());
    }

    void withdrawsWhatTheServerWithdrew()
    {
        auto portraits = makePortraits();
        // A null entry withdraws the portrait, even one shipped with the program. An empty string
        // also leaves the voice without a picture but does not count as withdrawn.
        portraits->apply(ReciterPortraitMap{{QStringLiteral("shipped"), std::nullopt},
                                            {QStringLiteral("blank"), QString()}});
        QCOMPARE(portraits->resolve(QStringLiteral("shipped")), ReciterPortraitSource::none());
        QVERIFY(portraits->withdrawn(QStringLiteral("shipped")));
        QCOMPARE(portraits->resolve(QStringLiteral("blank")), ReciterPortraitSource::none());
        QVERIFY(!portraits->withdrawn(QStringLiteral("blank")));
    }

    void letsNoShippedMapOverrideTheServers()
    {
        auto portraits = makePortraits();
        // The second argument marks the map as the shipped one. It takes effect here because no
        // server map has been applied yet.
        portraits->apply(ReciterPortraitMap{{QStringLiteral("shipped"), std::nullopt}}, true);
        QVERIFY(portraits->withdrawn(QStringLiteral("shipped")));
        portraits->apply(ReciterPortraitMap{{QStringLiteral("other"), std::nullopt}});
        // A map replaces the one before it as a whole: "shipped" is not in the server's map, so
        // its withdrawal is gone.
        QVERIFY(!portraits->withdrawn(QStringLiteral("shipped")));
        QVERIFY(portraits->withdrawn(QStringLiteral("other")));
        // Taken so the ignored shipped map can be shown to notify nobody as well as change
        // nothing.
        const int revision = portraits->revision();
        portraits->apply(ReciterPortraitMap{{QStringLiteral("shipped"), std::nullopt}}, true);
        QVERIFY(!portraits->withdrawn(QStringLiteral("shipped")));
        QCOMPARE(portraits->revision(), revision);
    }

    void downloadsAndReplacesAPortrait()
    {
        LoopbackHttpServer server;
        server.setReply("/one.jpg", HttpReply::ok("first portrait"));
        server.setReply("/two.jpg", HttpReply::ok("second portrait"));
        const QString one = server.url(QStringLiteral("/one.jpg")).toString();
        const QString two = server.url(QStringLiteral("/two.jpg")).toString();
        auto portraits = makePortraits();

        portraits->apply(ReciterPortraitMap{{QStringLiteral("shipped"), one}});
        // The shipped picture stands in until the server's has been downloaded.
        QCOMPARE(portraits->resolve(QStringLiteral("shipped")).kind, Kind::asset);
        QTRY_VERIFY(portraits->cachedFileFor(QStringLiteral("shipped")).has_value());
        const QString firstFile = *portraits->cachedFileFor(QStringLiteral("shipped"));
        QCOMPARE(portraitTestRead(firstFile), QByteArray("first portrait"));
        // One notification, 250 ms after the download.
        const int revision = portraits->revision();
        // The file can already be looked up while the revision still has its old value: the
        // notification follows the download, it does not gate it.
        m_clock.advance(249);
        QCOMPARE(portraits->revision(), revision);
        m_clock.advance(1);
        QCOMPARE(portraits->revision(), revision + 1);

        portraits->apply(ReciterPortraitMap{{QStringLiteral("shipped"), two}});
        // resolve() keeps handing out the first file while the second loads. cachedFileFor() must
        // be empty meanwhile, or the read further down would find the first portrait's bytes.
        QCOMPARE(portraits->resolve(QStringLiteral("shipped")), (ReciterPortraitSource{Kind::file, firstFile}));
        QTRY_VERIFY(portraits->cachedFileFor(QStringLiteral("shipped")).has_value());
        QCOMPARE(portraitTestRead(*portraits->cachedFileFor(QStringLiteral("shipped"))), QByteArray("second portrait"));
        // The replaced file is deleted, possibly after the new one becomes visible, hence the
        // polling.
        QTRY_VERIFY(!QFileInfo::exists(firstFile));

        // The next run finds both maps in the index.
        const QString secondName = QFileInfo(*portraits->cachedFileFor(QStringLiteral("shipped"))).fileName();
        // The address is part of the hashed name, so the second file has its own. Waiting for that
        // name in index.json keeps the next cache from reading an index saved earlier.
        QTRY_VERIFY(portraitTestRead(folder() + QStringLiteral("/index.json")).contains(secondName.toUtf8()));
        auto again = makePortraits();
        // The new cache learns of the saved portraits through this call, so it has to finish
        // before resolve() is asked.
        QFuture<void> againReady = again->ensureReady();
        QTRY_VERIFY(againReady.isFinished());
        QCOMPARE(again->resolve(QStringLiteral("shipped")).kind, Kind::file);
        QCOMPARE(again->cachedFileFor(QStringLiteral("shipped")), portraits->cachedFileFor(QStringLiteral("shipped")));
    }

    void keepsAFailureUntilTheNextMap()
    {
        LoopbackHttpServer server;
        // No reply is set for this path, so the download fails.
        const QString gone = server.url(QStringLiteral("/gone.jpg")).toString();
        auto portraits = makePortraits();
        portraits->apply(ReciterPortraitMap{{QStringLiteral("other"), gone}});
        QCOMPARE(portraits->resolve(QStringLiteral("other")), (ReciterPortraitSource{Kind::url, gone}));
        QTRY_COMPARE(server.requestCount("/gone.jpg"), 1);
        // Waits until the failure has been taken in; asking again while the download ran would
        // prove nothing.
        QTRY_COMPARE(portraits->runningDownloads(), 0);
        portraits->resolve(QStringLiteral("other"));
        // A request that must not happen can't be polled for, so an unwanted one gets 50 ms to
        // show up.
        QTest::qWait(50);
        QCOMPARE(server.requestCount("/gone.jpg"), 1);
        // The same map with the same address is enough to clear the failure and allow one more
        // try.
        portraits->apply(ReciterPortraitMap{{QStringLiteral("other"), gone}});
        portraits->resolve(QStringLiteral("other"));
        QTRY_COMPARE(server.requestCount("/gone.jpg"), 2);
    }

    void runsThreeDownloadsAtOnce()
    {
        LoopbackHttpServer server;
        ReciterPortraitMap map;
        for (int i = 0; i < 5; ++i) {
            const QByteArray path = "/p" + QByteArray::number(i) + ".jpg";
            HttpReply slow = HttpReply::ok("portrait " + QByteArray::number(i));
            // The delay keeps the first three downloads running while they are counted.
            slow.delayMs = 300;
            server.setReply(path, slow);
            map.append({QStringLiteral("v%1").arg(i), server.url(QString::fromLatin1(path)).toString()});
        }
        auto portraits = makePortraits();
        portraits->apply(map);
        for (int i = 0; i < 5; ++i)
            portraits->resolve(QStringLiteral("v%1").arg(i));
        // A plain comparison: the downloads start within resolve() or apply(), and the other two
        // wait for a free place.
        QCOMPARE(portraits->runningDownloads(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(portraits->runningDownloads(), 0, 10000);
        for (int i = 0; i < 5; ++i)
            QVERIFY(portraits->cachedFileFor(QStringLiteral("v%1").arg(i)).has_value());
        // The manual clock stood still during the real downloads, so no notification has gone out.
        // One step of 250 ms then yields a single one for all five.
        const int revision = portraits->revision();
        m_clock.advance(250);
        QCOMPARE(portraits->revision(), revision + 1);
    }

    void savesTheIndexOneAtATime()
    {
        auto portraits = makePortraits();
        QFuture<void> ready = portraits->ensureReady();
        QTRY_VERIFY(ready.isFinished());
        // Loading may itself write the index, so the count starts from here.
        const int before = portraits->indexWrites();
        // The first save starts a write. The two requested while it is pending share one write
        // after it, so three calls cost two writes and all three futures finish.
        QFuture<void> a = portraits->saveIndex();
        QFuture<void> b = portraits->saveIndex();
        QFuture<void> c = portraits->saveIndex();
        QTRY_VERIFY(a.isFinished() && b.isFinished() && c.isFinished());
        QCOMPARE(portraits->indexWrites() - before, 2);
    }

    void handsTheNowPlayingArtWhatItHolds()
    {
        LoopbackHttpServer server;
        server.setReply("/a.jpg", HttpReply::ok("a portrait"));
        const QString url = server.url(QStringLiteral("/a.jpg")).toString();
        auto portraits = makePortraits();
        // A set of functions bound to the cache, through which the now-playing side asks about
        // portraits without holding the cache itself.
        const QuranAudioPortraits art = quranAudioPortraitsOf(*portraits);
        portraits->apply(ReciterPortraitMap{{QStringLiteral("v1"), url}, {QStringLiteral("gone"), std::nullopt}});
        portraits->resolve(QStringLiteral("v1"));
        QTRY_VERIFY(art.cachedFileFor(QStringLiteral("v1")).has_value());
        QCOMPARE(art.cachedFileFor(QStringLiteral("v1")), portraits->cachedFileFor(QStringLiteral("v1")));
        QVERIFY(art.withdrawn(QStringLiteral("gone")));
        QVERIFY(!art.withdrawn(QStringLiteral("v1")));
        // This answer comes from the real shipped table, as portraitTestAssets knows nothing of
        // this id.
        QCOMPARE(art.assetPathFor(QStringLiteral("khalij_qaloon")), QStringLiteral("assets/images/reciters/gulf_voice.png"));
        // The functions may outlive the cache: once it is destroyed they answer "no file" and "not
        // withdrawn".
        portraits.reset();
        QCOMPARE(art.cachedFileFor(QStringLiteral("v1")), std::nullopt);
        QVERIFY(!art.withdrawn(QStringLiteral("gone")));
    }

    void readsTheIndexInAWorker()
    {
#if defined(Q_OS_UNIX)
        // init() removed the folder, and both the portrait and the pipe need it.
        QDir().mkpath(folder());
        const QString url = QStringLiteral("https://x.org/1.jpg");
        const QString good = reciterPortraitFileName(QStringLiteral("v1"), url);
        // Opening for writing creates an empty file, which is enough for the index entry to be
        // accepted.
        QFile(folder() + u'/' + good).open(QIODevice::WriteOnly);
        const QByteArray index =
            JsonValue(JsonObject{{QStringLiteral("cached"),
                                  JsonObject{{QStringLiteral("v1"), JsonObject{{QStringLiteral("url"), url},
                                                                               {QStringLiteral("file"), good}}}}},
                                 {QStringLiteral("server"), JsonObject{{QStringLiteral("v1"), url}}}})
                .toJson();
        // The pipe takes the place of index.json before the cache starts, so the read stalls until
        // the test releases it.
        PortraitFifoPeer peer(folder() + QStringLiteral("/index.json"), PortraitFifoPeer::Side::writer, index);
        QVERIFY(peer.made());
        auto portraits = makePortraits();
        QFuture<void> ready = portraits->ensureReady();
        QTRY_VERIFY(peer.opened());
        // The index is being read: the interface thread answers from what it holds.
        QCOMPARE(portraits->resolve(QStringLiteral("v1"), url), (ReciterPortraitSource{Kind::url, url}));
        QVERIFY(!ready.isFinished());
        peer.release();
        QTRY_VERIFY(ready.isFinished());
        // No address is passed this time: the answer comes from the index alone.
        QCOMPARE(portraits->resolve(QStringLiteral("v1")), (ReciterPortraitSource{Kind::file, folder() + u'/' + good}));
#else
        QSKIP("named pipes are a POSIX facility");
#endif
    }

    void writesAPortraitInAWorker()
    {
#if defined(Q_OS_UNIX)
        LoopbackHttpServer server;
        // More than a pipe holds, so a write on the interface thread would wait for the reader.
        server.setReply("/big.jpg", HttpReply::ok(QByteArray(256 * 1024, 'p')));
        const QString url = server.url(QStringLiteral("/big.jpg")).toString();
        auto portraits = makePortraits();
        // Loading first also leaves the folder in place, which mkfifo needs.
        QFuture<void> ready = portraits->ensureReady();
        QTRY_VERIFY(ready.isFinished());
        const QString name = reciterPortraitFileName(QStringLiteral("shipped"), url);
        // The cache writes to the final name plus ".part", so blocking that file stalls the write
        // before the portrait can appear under its own name.
        PortraitFifoPeer peer(folder() + u'/' + name + QStringLiteral(".part"), PortraitFifoPeer::Side::reader);
        QVERIFY(peer.made());

        portraits->apply(ReciterPortraitMap{{QStringLiteral("shipped"), url}});
        QCOMPARE(portraits->resolve(QStringLiteral("shipped")).kind, Kind::asset);
        QTRY_VERIFY_WITH_TIMEOUT(peer.opened(), 10000);
        // The portrait is being written: the interface thread answers, the job still runs and
        // no view is given the file yet.
        QCOMPARE(portraits->resolve(QStringLiteral("shipped")).kind, Kind::asset);
        // The job counts as running until its file work is done, not just until the body has
        // arrived.
        QCOMPARE(portraits->runningDownloads(), 1);
        QCOMPARE(portraits->cachedFileFor(QStringLiteral("shipped")), std::nullopt);
        peer.release();
        QTRY_COMPARE(portraits->runningDownloads(), 0);
        // A pipe takes no flush to disk: the write failed, left nothing under the final name,
        // and the address waits for the next map.
        QVERIFY(!QFileInfo::exists(folder() + u'/' + name));
        QCOMPARE(portraits->cachedFileFor(QStringLiteral("shipped")), std::nullopt);
        QCOMPARE(portraits->resolve(QStringLiteral("shipped")).kind, Kind::asset);
        // Asking again after the failed write started no second download.
        QCOMPARE(server.requestCount("/big.jpg"), 1);
#else
        QSKIP("named pipes are a POSIX facility");
#endif
    }

    // Feeds the cache an index with one good entry and three bad ones: a file name that leaves the
    // folder, a plain http address on another host, and a number in place of an address. The bad
    // ones are dropped without spoiling the good one.
    void readsTheIndexAsInput()
    {
        QDir().mkpath(folder());
        const QString good = reciterPortraitFileName(QStringLiteral("v1"), QStringLiteral("https://x.org/1.jpg"));
        QFile(folder() + u'/' + good).open(QIODevice::WriteOnly);
        // This file really exists, so v2 must be refused for its name and not because nothing is
        // there.
        QFile outside(m_dir.filePath(QStringLiteral("outside.img")));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.close();
        QFile index(folder() + QStringLiteral("/index.json"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write(JsonValue(JsonObject{
                                  {QStringLiteral("cached"),
                                   JsonObject{{QStringLiteral("v1"), JsonObject{{QStringLiteral("url"), QStringLiteral("https://x.org/1.jpg")},
                                                                                {QStringLiteral("file"), good}}},
                                              {QStringLiteral("v2"), JsonObject{{QStringLiteral("url"), QStringLiteral("https://x.org/2.jpg")},
                                                                                {QStringLiteral("file"), QStringLiteral("../outside.img")}}}}},
                                  {QStringLiteral("server"),
                                   JsonObject{{QStringLiteral("v1"), QStringLiteral("https://x.org/1.jpg")},
                                              {QStringLiteral("v2"), QStringLiteral("https://x.org/2.jpg")},
                                              {QStringLiteral("v3"), QStringLiteral("http://x.org/3.jpg")},
                                              {QStringLiteral("v4"), 7}}}})
                        .toJson());
        // Flushes the JSON to disk before the cache reads it.
        index.close();

        auto portraits = makePortraits();
        QFuture<void> ready = portraits->ensureReady();
        QTRY_VERIFY(ready.isFinished());
        QCOMPARE(portraits->resolve(QStringLiteral("v1")), (ReciterPortraitSource{Kind::file, folder() + u'/' + good}));
        QCOMPARE(portraits->cachedFileFor(QStringLiteral("v2")), std::nullopt);
        QCOMPARE(portraits->resolve(QStringLiteral("v3")), ReciterPortraitSource::none());
        // An address that was turned down is not a withdrawal; only a null entry is.
        QVERIFY(!portraits->withdrawn(QStringLiteral("v3")));
        QVERIFY(!portraits->withdrawn(QStringLiteral("v4")));
    }
};

// The downloads, futures and QTRY polling all depend on the event loop of the application this
// macro creates.
QTEST_MAIN(TstReciterPortraits)
#include "tst_reciter_portraits.moc"
