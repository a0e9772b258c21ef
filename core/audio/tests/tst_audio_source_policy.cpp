/*
 * Checks how planAudioOpen turns a source and a list of permitted root folders into a target and a
 * protocol list, or throws an AudioPlayerException with a code. initTestCase builds a small tree
 * that the file tests share: "store" serves as the permitted root, "elsewhere" lies outside it,
 * and a link leads from the first into the second. The stream tests pass no roots or need none, so
 * they rest on the URL alone.
 */
#include "core/audio/audio_source_policy.h"
#include "core/folders/app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;

class TestAudioSourcePolicy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("store/r1")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("elsewhere")));
        for (const QString& name : {QStringLiteral("store/r1/001.mp3"), QStringLiteral("elsewhere/001.mp3")}) {
            QFile f(m_dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        // The link's own path lies under the root while its target does not. The "link out of the
        // store" row needs this, since a check of the path's text alone would let it through.
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("elsewhere/001.mp3")),
                            m_dir.filePath(QStringLiteral("store/r1/link.mp3"))));
    }

    void streamsGetTheProtocolsOfTheirScheme_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("protocols");
        QTest::newRow("https") << "https://audio.example/r/001.mp3" << "https,tls,tcp";
        QTest::newRow("http to loopback") << "http://127.0.0.1:8080/001.mp3" << "http,tcp";
        QTest::newRow("http to localhost") << "http://localhost:8080/001.mp3" << "http,tcp";
        QTest::newRow("http to 127.2.3.4") << "http://127.2.3.4/001.mp3" << "http,tcp";
        QTest::newRow("http to ::1") << "http://[::1]:9/001.mp3" << "http,tcp";
    }
    void streamsGetTheProtocolsOfTheirScheme()
    {
        QFETCH(QString, url);
        QFETCH(QString, protocols);
        const AudioOpenPlan plan = planAudioOpen(AudioSource::stream(QUrl(url)), {});
        // Compared as one string, so the order of the protocols counts as well as which ones are
        // listed.
        QCOMPARE(plan.protocols, protocols);
        QCOMPARE(QUrl(plan.target), QUrl(url));
    }

    void refusesWhatWasNotResolvedForUs_data()
    {
        QTest::addColumn<bool>("isFile");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("code");
        QTest::newRow("lavfi") << false << "lavfi://sine=frequency=440" << kAudioSourceRefused;
        QTest::newRow("concat") << false << "concat:/etc/passwd|/etc/hosts" << kAudioSourceRefused;
        QTest::newRow("ytdl") << false << "ytdl://some-video" << kAudioSourceRefused;
        QTest::newRow("plain http elsewhere") << false << "http://audio.example/001.mp3" << kAudioSourceRefused;
        QTest::newRow("file url as stream") << false << "file:///etc/hostname" << kAudioSourceRefused;
        // Scheme and host match an accepted https row, so the user name and password are what must
        // cause the refusal.
        QTest::newRow("credentials") << false << "https://user:pw@audio.example/001.mp3" << kAudioSourceRefused;
        QTest::newRow("concat as a file") << true << "concat:/a|/b" << kAudioSourceRefused;
        // Without the leading "@" this path reaches the plan as it stands, relative to the working
        // directory.
        QTest::newRow("relative file") << true << "store/r1/001.mp3" << kAudioSourceRefused;
        QTest::newRow("file outside the store") << true << "@elsewhere/001.mp3" << kAudioSourceRefused;
        QTest::newRow("link out of the store") << true << "@store/r1/link.mp3" << kAudioSourceRefused;
        // The text starts inside the store, but the two steps up from r1 reach the store's parent
        // and then an existing file. The refusal therefore cannot come from a missing file.
        QTest::newRow("dot-dot out of the store") << true << "@store/r1/../../elsewhere/001.mp3" << kAudioSourceRefused;
        // The path is inside the root and initTestCase made no such file, so absence must be told
        // apart from refusal by its code.
        QTest::newRow("missing file") << true << "@store/r1/002.mp3" << kAudioSourceMissing;
    }
    void refusesWhatWasNotResolvedForUs()
    {
        QFETCH(bool, isFile);
        QFETCH(QString, source);
        QFETCH(int, code);
        // "@" stands for the temporary folder: "@elsewhere/001.mp3" becomes that folder's path
        // followed by "/elsewhere/001.mp3".
        if (source.startsWith(u'@'))
            source = m_dir.filePath(source.mid(1));
        const AudioSource s = isFile ? AudioSource::file(source) : AudioSource::stream(QUrl(source));
        try {
            planAudioOpen(s, {m_dir.filePath(QStringLiteral("store"))});
            QFAIL("opened");
        } catch (const AudioPlayerException& e) {
            QCOMPARE(e.code(), code);
        }
    }

    // Downloaded surahs are played from where the local audio cache keeps them.
    void theStandardRootsHoldTheDownloads()
    {
        QVERIFY(standardAudioFileRoots().contains(AppFolders::documents() + QStringLiteral("/quran_audio")));
    }

    void opensFilesOfTheStore()
    {
        const AudioOpenPlan plan = planAudioOpen(AudioSource::file(m_dir.filePath(QStringLiteral("store/r1/001.mp3"))),
                                                 {m_dir.filePath(QStringLiteral("store"))});
        QCOMPARE(plan.protocols, QStringLiteral("file"));
        // Compares the ending alone, because the part before it depends on where the temporary
        // folder was made.
        QVERIFY(plan.target.endsWith(QStringLiteral("/store/r1/001.mp3")));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestAudioSourcePolicy)
#include "tst_audio_source_policy.moc"
