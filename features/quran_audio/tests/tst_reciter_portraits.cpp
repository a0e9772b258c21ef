// The portrait cache: file names, what a voice resolves to before and after catalogues and
// downloads, the shipped catalogue against the server's, failures kept until the next map,
// three downloads at once, one notification for downloads close together, saves that never
// overlap, and the index read as input.

#include "packages/quran_audio/reciter_portraits.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;

namespace {

std::optional<QString> portraitTestAssets(const QString& id)
{
    if (id == u"shipped")
        return QStringLiteral("assets/images/reciters/shipped.jpg");
    return std::nullopt;
}

QByteArray portraitTestRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using Kind = ReciterPortraitSource::Kind;

} // namespace

class TstReciterPortraits : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    ManualClock m_clock;

    QString folder() const { return m_dir.filePath(QStringLiteral("reciter_portraits")); }
    std::unique_ptr<ReciterPortraits> makePortraits()
    {
        return std::make_unique<ReciterPortraits>(folder(), m_clock, ReciterPortraits::ClientFactory{}, portraitTestAssets);
    }

private slots:
    void init()
    {
        QDir(folder()).removeRecursively();
    }

    void namesPortraitFiles()
    {
        QCOMPARE(QStringLiteral("%1").arg(fnv1a32(""), 8, 16, QLatin1Char('0')), QStringLiteral("811c9dc5"));
        QCOMPARE(fnv1a32("a"), 0xe40c292cu);
        const QString name = reciterPortraitFileName(QStringLiteral("a-b"), QStringLiteral("https://x.org/p.jpg"));
        QVERIFY(QRegularExpression(QStringLiteral("^a_b_[0-9a-f]{8}\\.img$")).match(name).hasMatch());
        QVERIFY(isReciterPortraitFileName(name));
        QVERIFY(!isReciterPortraitFileName(QStringLiteral("../../etc/passwd")));
        QVERIFY(!isReciterPortraitFileName(QStringLiteral("a_811c9dc5.img/..")));
        QCOMPARE(reciterArtAssetPath(QStringLiteral("tafsir_center")),
                 QStringLiteral("assets/images/reciters/tafsir_center.png"));
        QCOMPARE(reciterAvatarImageAlignment(std::nullopt), QPointF(0, -1));
    }

    void resolvesBeforeAnyCatalogue()
    {
        auto portraits = makePortraits();
        QCOMPARE(portraits->resolve(QStringLiteral("shipped"), QStringLiteral("https://x.org/a.jpg")),
                 (ReciterPortraitSource{Kind::asset, QStringLiteral("assets/images/reciters/shipped.jpg")}));
        QCOMPARE(portraits->resolve(QStringLiteral("other"), QStringLiteral("https://x.org/a.jpg")),
                 (ReciterPortraitSource{Kind::url, QStringLiteral("https://x.org/a.jpg")}));
        QCOMPARE(portraits->resolve(QStringLiteral("other")), ReciterPortraitSource::none());
        // An address we never fetch from never reaches a view.
        QCOMPARE(portraits->resolve(QStringLiteral("other"), QStringLiteral("http://x.org/a.jpg")),
                 ReciterPortraitSource::none());
    }

    void withdrawsWhatTheServerWithdrew()
    {
        auto portraits = makePortraits();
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
        portraits->apply(ReciterPortraitMap{{QStringLiteral("shipped"), std::nullopt}}, true);
        QVERIFY(portraits->withdrawn(QStringLiteral("shipped")));
        portraits->apply(ReciterPortraitMap{{QStringLiteral("other"), std::nullopt}});
        QVERIFY(!portraits->withdrawn(QStringLiteral("shipped")));
        QVERIFY(portraits->withdrawn(QStringLiteral("other")));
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
        QCOMPARE(portraits->resolve(QStringLiteral("shipped")).kind, Kind::asset);
        QTRY_VERIFY(portraits->cachedFileFor(QStringLiteral("shipped")).has_value());
        const QString firstFile = *portraits->cachedFileFor(QStringLiteral("shipped"));
        QCOMPARE(portraitTestRead(firstFile), QByteArray("first portrait"));
        // One notification, 250 ms after the download.
        const int revision = portraits->revision();
        m_clock.advance(249);
        QCOMPARE(portraits->revision(), revision);
        m_clock.advance(1);
        QCOMPARE(portraits->revision(), revision + 1);

        portraits->apply(ReciterPortraitMap{{QStringLiteral("shipped"), two}});
        QCOMPARE(portraits->resolve(QStringLiteral("shipped")), (ReciterPortraitSource{Kind::file, firstFile}));
        QTRY_VERIFY(portraits->cachedFileFor(QStringLiteral("shipped")).has_value());
        QCOMPARE(portraitTestRead(*portraits->cachedFileFor(QStringLiteral("shipped"))), QByteArray("second portrait"));
        QTRY_VERIFY(!QFileInfo::exists(firstFile));

        // The next run finds both maps in the index.
        const QString secondName = QFileInfo(*portraits->cachedFileFor(QStringLiteral("shipped"))).fileName();
        QTRY_VERIFY(portraitTestRead(folder() + QStringLiteral("/index.json")).contains(secondName.toUtf8()));
        auto again = makePortraits();
        QCOMPARE(again->resolve(QStringLiteral("shipped")).kind, Kind::file);
        QCOMPARE(again->cachedFileFor(QStringLiteral("shipped")), portraits->cachedFileFor(QStringLiteral("shipped")));
    }

    void keepsAFailureUntilTheNextMap()
    {
        LoopbackHttpServer server;
        const QString gone = server.url(QStringLiteral("/gone.jpg")).toString();
        auto portraits = makePortraits();
        portraits->apply(ReciterPortraitMap{{QStringLiteral("other"), gone}});
        QCOMPARE(portraits->resolve(QStringLiteral("other")), (ReciterPortraitSource{Kind::url, gone}));
        QTRY_COMPARE(server.requestCount("/gone.jpg"), 1);
        QTRY_COMPARE(portraits->runningDownloads(), 0);
        portraits->resolve(QStringLiteral("other"));
        QTest::qWait(50);
        QCOMPARE(server.requestCount("/gone.jpg"), 1);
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
            slow.delayMs = 300;
            server.setReply(path, slow);
            map.append({QStringLiteral("v%1").arg(i), server.url(QString::fromLatin1(path)).toString()});
        }
        auto portraits = makePortraits();
        portraits->apply(map);
        for (int i = 0; i < 5; ++i)
            portraits->resolve(QStringLiteral("v%1").arg(i));
        QCOMPARE(portraits->runningDownloads(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(portraits->runningDownloads(), 0, 10000);
        for (int i = 0; i < 5; ++i)
            QVERIFY(portraits->cachedFileFor(QStringLiteral("v%1").arg(i)).has_value());
        const int revision = portraits->revision();
        m_clock.advance(250);
        QCOMPARE(portraits->revision(), revision + 1);
    }

    void savesTheIndexOneAtATime()
    {
        auto portraits = makePortraits();
        portraits->ensureReady();
        const int before = portraits->indexWrites();
        QFuture<void> a = portraits->saveIndex();
        QFuture<void> b = portraits->saveIndex();
        QFuture<void> c = portraits->saveIndex();
        QTRY_VERIFY(a.isFinished() && b.isFinished() && c.isFinished());
        QCOMPARE(portraits->indexWrites() - before, 2);
    }

    void readsTheIndexAsInput()
    {
        QDir().mkpath(folder());
        const QString good = reciterPortraitFileName(QStringLiteral("v1"), QStringLiteral("https://x.org/1.jpg"));
        QFile(folder() + u'/' + good).open(QIODevice::WriteOnly);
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
        index.close();

        auto portraits = makePortraits();
        QCOMPARE(portraits->resolve(QStringLiteral("v1")), (ReciterPortraitSource{Kind::file, folder() + u'/' + good}));
        QCOMPARE(portraits->cachedFileFor(QStringLiteral("v2")), std::nullopt);
        QCOMPARE(portraits->resolve(QStringLiteral("v3")), ReciterPortraitSource::none());
        QVERIFY(!portraits->withdrawn(QStringLiteral("v3")));
        QVERIFY(!portraits->withdrawn(QStringLiteral("v4")));
    }
};

QTEST_MAIN(TstReciterPortraits)
#include "tst_reciter_portraits.moc"
