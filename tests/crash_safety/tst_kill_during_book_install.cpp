// A printed book install killed (SIGKILL) after each step of its swap: at the next use the book
// folder holds the old pack whole or the new one whole, never none, and nothing is left
// beside it.

#include "data/book_pack/book_pack.h"
#include "data/book_pack/tests/book_pack_fixture.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::book_pack_testing;

class tst_kill_during_book_install : public QObject
{
    Q_OBJECT

private slots:
    void eachStepLeavesOnePackWhole_data();
    void eachStepLeavesOnePackWhole();

private:
    // Runs the installer as a child process, so that its SIGKILL ends the child and not the test.
    // Gives 9 when the child was killed, -1 when it did not finish within 60 seconds, and
    // otherwise its own exit code, so a kill cannot pass for a completed install, which gives 0.
    static int install(const QString& root, const QString& zip, const QString& digest, int killAfter)
    {
        QProcess installer;
        installer.setProcessChannelMode(QProcess::ForwardedChannels);
        installer.start(QStringLiteral(SQ_BOOK_PACK_INSTALLER), {root, zip, digest, QString::number(killAfter)});
        if (!installer.waitForFinished(60000))
            return -1;
        return installer.exitStatus() == QProcess::CrashExit ? 9 : installer.exitCode();
    }
};

void tst_kill_during_book_install::eachStepLeavesOnePackWhole_data()
{
    QTest::addColumn<int>("killAfter");
    QTest::addColumn<bool>("installedBefore");
    QTest::addColumn<QByteArray>("expected");
    // The new pack is not in place yet at this step, so "old" here means that the next use has to
    // put the moved pack back.
    QTest::newRow("old pack moved aside") << 1 << true << QByteArray("old");
    QTest::newRow("new pack in place") << 2 << true << QByteArray("new");
    QTest::newRow("old pack deleted") << 3 << true << QByteArray("new");
    // Without an earlier pack there is nothing to put back: the empty value stands for a book that
    // is not installed.
    QTest::newRow("first install, before the rename") << 1 << false << QByteArray();
    QTest::newRow("first install, after the rename") << 2 << false << QByteArray("new");
}

void tst_kill_during_book_install::eachStepLeavesOnePackWhole()
{
    QFETCH(int, killAfter);
    QFETCH(bool, installedBefore);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("library_packs"));
    if (installedBefore) {
        const QString old = dir.filePath(QStringLiteral("old.zip"));
        // Step 0 asks for no kill, so this install has to run to its end and give 0.
        QCOMPARE(install(root, old, writePack(old, {.generation = "old"}), 0), 0);
    }
    const QString fresh = dir.filePath(QStringLiteral("new.zip"));
    QCOMPARE(install(root, fresh, writePack(fresh, {.pages = 4, .generation = "new"}), killAfter), 9);

    BookPack next(BookPack::kRevivId, {.root = root});
    QCOMPARE(next.isInstalled(), !expected.isEmpty());
    if (!expected.isEmpty()) {
        // The packs differ in length as well as in content, so the manifest of one beside the
        // pages of the other fails here.
        const int pages = expected == "new" ? 4 : 3;
        QCOMPARE(next.manifest()->pages.size(), pages);
        for (int p = 1; p <= pages; ++p)
            QCOMPARE(next.pageBytes(p).value_or(QByteArray()), pageBytes(expected, p));
    }
    QVERIFY(!QDir(next.booksFolder() + QStringLiteral("/reviv_alghamr.old")).exists());
}

QTEST_GUILESS_MAIN(tst_kill_during_book_install)
#include "tst_kill_during_book_install.moc"
