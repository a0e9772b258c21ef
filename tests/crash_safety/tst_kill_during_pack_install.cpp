// A pack install killed (SIGKILL) after each of its steps: once the next use has recovered the
// kind folder, the pack's folder holds the old pack whole or the new one whole, never none and
// never a mix, and nothing is left beside it but the download's working folder.

#include "data/library_packs/internal/pack_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace sq;

namespace {

void writePack(const QString& folder, const QByteArray& generation, int files)
{
    QVERIFY(QDir().mkpath(folder));
    for (int s = 1; s <= files; ++s) {
        QFile file(folder + QStringLiteral("/%1.json.br").arg(s, 3, 10, QLatin1Char('0')));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(generation + ' ' + QByteArray::number(s));
    }
}

// The generation every file of the folder holds: "" when it has none, "mixed" when they differ.
QByteArray generationOf(const QString& folder)
{
    QByteArray found;
    const QStringList files = QDir(folder).entryList(QDir::Files);
    for (const QString& name : files) {
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::ReadOnly))
            return "unreadable";
        const QByteArray generation = file.readAll().split(' ').first();
        if (!found.isEmpty() && generation != found)
            return "mixed";
        found = generation;
    }
    return found;
}

} // namespace

class tst_kill_during_pack_install : public QObject
{
    Q_OBJECT

private slots:
    void eachStepLeavesOnePackWhole_data();
    void eachStepLeavesOnePackWhole();
};

void tst_kill_during_pack_install::eachStepLeavesOnePackWhole_data()
{
    QTest::addColumn<int>("killAfter");
    QTest::addColumn<bool>("installedBefore");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("files");
    QTest::newRow("old pack moved aside") << 1 << true << QByteArray("old") << 5;
    QTest::newRow("new pack in place") << 2 << true << QByteArray("new") << 4;
    QTest::newRow("old pack deleted") << 3 << true << QByteArray("new") << 4;
    QTest::newRow("first install, before the rename") << 1 << false << QByteArray() << 0;
    QTest::newRow("first install, after the rename") << 2 << false << QByteArray("new") << 4;
}

void tst_kill_during_pack_install::eachStepLeavesOnePackWhole()
{
    QFETCH(int, killAfter);
    QFETCH(bool, installedBefore);
    QFETCH(QByteArray, expected);
    QFETCH(int, files);
    QTemporaryDir dir;
    const QString kind = dir.filePath(QStringLiteral("tafsir"));
    if (installedBefore)
        writePack(kind + QStringLiteral("/p"), "old", 5);
    writePack(kind + QStringLiteral("/p.part"), "new", 4);
    // An install cut short earlier, its old copy already gone: cleared first, never restored.
    QVERIFY(QDir().mkpath(kind + QStringLiteral("/p.old")));

    QProcess installer;
    installer.setProgram(QStringLiteral(SQ_PACK_INSTALLER));
    installer.setArguments({kind, QStringLiteral("p"), QString::number(killAfter)});
    installer.setProcessChannelMode(QProcess::ForwardedChannels);
    installer.start();
    QVERIFY(installer.waitForFinished(30000));
    QCOMPARE(installer.exitStatus(), QProcess::CrashExit);

    library_packs_internal::recoverInstalls(kind);
    QCOMPARE(generationOf(kind + QStringLiteral("/p")), expected);
    QCOMPARE(QDir(kind + QStringLiteral("/p")).entryList(QDir::Files).size(), files);
    QVERIFY(!QDir(kind + QStringLiteral("/p.old")).exists());
    // Before the rename the working folder stays for the next download to finish.
    QCOMPARE(QDir(kind + QStringLiteral("/p.part")).exists(), expected != "new");

    // The next install completes over whatever was left.
    if (expected != "new") {
        QProcess again;
        again.start(QStringLiteral(SQ_PACK_INSTALLER), {kind, QStringLiteral("p"), QStringLiteral("0")});
        QVERIFY(again.waitForFinished(30000));
        QCOMPARE(again.exitCode(), 0);
        QCOMPARE(generationOf(kind + QStringLiteral("/p")), QByteArray("new"));
    }
}

QTEST_GUILESS_MAIN(tst_kill_during_pack_install)
#include "tst_kill_during_pack_install.moc"
