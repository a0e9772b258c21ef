/*
 * Checks the desktop share, the free-name picking, the toast text and the swapping of the
 * process's share. The tests that touch the disk write their source files in a temporary
 * directory, share them, then read the copies back from the downloads folder. Text never reaches
 * the system clipboard: a sink set before each test gathers it in a list held by the test object,
 * which is emptied again afterwards. The futures are waited for on the spot, so each check sees a
 * finished share.
 */
#include "core/share/system_share.h"

#include "core/folders/app_folders.h"
#include "core/platform/error.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;

namespace {

QString write(const QString& path, const QByteArray& bytes)
{
    // WriteOnly truncates, so writing to the same path again replaces the old bytes; the downloads
    // test relies on this to change a source between two shares.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QByteArray read(const QString& path)
{
    QFile file(path);
    // An unreadable file looks the same as an empty one, so a comparison proves something only
    // when the expected bytes are not empty, as they are not in any test here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSystemShare : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ClipboardPort::install([this](const QString& text) { clipboard << text; });
    }
    void cleanup()
    {
        // The sink captures this object, so it must be taken out again before the object goes
        // away.
        ClipboardPort::install({});
        // One object serves every test function, and the tests compare the whole list, so a text
        // left over from one would fail the next.
        clipboard.clear();
    }

    void picksFreeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("free");
        QTest::newRow("free") << "سورة-الكهف.pdf" << QStringList() << "سورة-الكهف.pdf";
        QTest::newRow("taken once") << "a.pdf" << QStringList{"a.pdf"} << "a-2.pdf";
        // Both "a.pdf" and "a-2.pdf" are refused, so the count goes on to 3, with the number
        // placed before the extension.
        QTest::newRow("taken twice") << "a.pdf" << QStringList{"a.pdf", "a-2.pdf"} << "a-3.pdf";
        QTest::newRow("no extension") << "notes" << QStringList{"notes"} << "notes-2";
        // Digits already in the name are not read as a counter: "s-01" gains "-2" and does not
        // become "s-02".
        QTest::newRow("numbered part") << "s-01.png" << QStringList{"s-01.png"} << "s-01-2.png";
    }
    void picksFreeNames()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, taken);
        QFETCH(QString, free);
        // Taken names come from a predicate, so the naming rule is tested without any folder.
        QCOMPARE(DesktopSystemShare::freeName(name, [&](const QString& n) { return taken.contains(n); }), free);
    }

    void savedToastNamesOneOrMany_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("toast");
        QTest::newRow("none") << QStringList() << QString();
        QTest::newRow("one") << QStringList{"a.pdf"} << QStringLiteral("حُفظ الملف في مجلد التنزيلات");
        QTest::newRow("two") << QStringList{"a-01.png", "a-02.png"} << QStringLiteral("حُفظت الملفات في مجلد التنزيلات");
    }
    void savedToastNamesOneOrMany()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, toast);
        ShareReport report;
        report.savedNames = names;
        QCOMPARE(savedToastText(report), toast);
    }

    // The files land in the downloads folder; a second share of the same names never
    // overwrites the first, and the message goes to the clipboard.
    void desktopShareKeepsFilesInDownloads()
    {
        // Kept alive for the whole test, since the copies are read back through its downloads
        // folder at the end.
        testing::TempAppFolders folders;
        QTemporaryDir out;
        const QString a = write(out.filePath("سورة-الكهف.pdf"), "%PDF-1");
        const QString b = write(out.filePath("x.png"), "png");
        DesktopSystemShare share;
        // result() blocks until the share is done and would rethrow its failure. The text sent
        // along with the files is what sets copiedText.
        const ShareReport first = share.shareFiles({{a, "application/pdf"}, {b, "image/png"}}, "نص", "s", {}).result();
        QCOMPARE(first.savedNames, (QStringList{"سورة-الكهف.pdf", "x.png"}));
        QCOMPARE(first.savedFolder, AppFolders::downloads());
        QVERIFY(first.copiedText);
        QCOMPARE(clipboard, QStringList{"نص"});
        // Same path and name but different bytes, so the read-back below can tell the first copy
        // from the second.
        write(a, "%PDF-2");
        const ShareReport second = share.shareFiles({{a, "application/pdf"}}, {}, "s", {}).result();
        QCOMPARE(second.savedNames, QStringList{"سورة-الكهف-2.pdf"});
        // The second share carried an empty text, so nothing is reported as copied.
        QVERIFY(!second.copiedText);
        const QDir downloads(folders.downloads());
        QCOMPARE(read(downloads.filePath("سورة-الكهف.pdf")), QByteArray("%PDF-1"));
        QCOMPARE(read(downloads.filePath("سورة-الكهف-2.pdf")), QByteArray("%PDF-2"));
        QCOMPARE(read(downloads.filePath("x.png")), QByteArray("png"));
    }

    // A link planted under the file's name is passed over, never written through.
    void desktopShareNeverWritesThroughALink()
    {
        testing::TempAppFolders folders;
        QTemporaryDir out;
        const QString victim = write(out.filePath("victim.txt"), "keep");
        // The link sits in the downloads folder under the very name the share would pick first,
        // and points to a file outside it.
        QVERIFY(QFile::link(victim, QDir(folders.downloads()).filePath("a.pdf")));
        const QString a = write(out.filePath("a.pdf"), "new");
        const ShareReport report = DesktopSystemShare().shareFiles({{a, "application/pdf"}}, {}, "s", {}).result();
        // The link counts as a taken name, so the copy moves on to "-2".
        QCOMPARE(report.savedNames, QStringList{"a-2.pdf"});
        QCOMPARE(read(victim), QByteArray("keep"));
    }

    // A file that cannot be read fails the share and takes the copies already made with it.
    void failedShareLeavesNoCopies()
    {
        testing::TempAppFolders folders;
        QTemporaryDir out;
        const QString a = write(out.filePath("a.png"), "1");
        DesktopSystemShare share;
        // The good file comes first, so its copy is already made when the missing second one
        // fails. waitForFinished() rethrows the exception held by the future.
        QVERIFY_THROWS_EXCEPTION(Error, share.shareFiles({{a, "image/png"}, {out.filePath("gone.png"), "image/png"}}, {}, "s", {})
                                            .waitForFinished());
        QVERIFY(QDir(folders.downloads()).entryList(QDir::Files).isEmpty());
    }

    void textGoesToTheClipboard()
    {
        // The subject and anchor are given here, yet only the text arrives at the clipboard.
        const ShareReport report = DesktopSystemShare().shareText("﴿نص﴾", "الكهف", QRectF(1, 2, 3, 4)).result();
        QVERIFY(report.copiedText);
        QVERIFY(report.savedNames.isEmpty());
        QCOMPARE(clipboard, QStringList{"﴿نص﴾"});
    }

    void installedShareIsCurrentUntilRestored()
    {
        // install() takes the ownership; the raw pointer is kept only to look at the records while
        // the double is installed.
        auto* recording = new RecordingSystemShare;
        std::unique_ptr<SystemShare> previous = SystemShare::install(std::unique_ptr<SystemShare>(recording));
        QCOMPARE(&SystemShare::current(), static_cast<SystemShare*>(recording));
        SystemShare::current().shareText("t", "s", {}).waitForFinished();
        QCOMPARE(recording->texts.size(), 1);
        // The returned double is dropped at once and destroyed, so `recording` must not be used
        // after this line.
        SystemShare::install(std::move(previous));
        QVERIFY(dynamic_cast<DesktopSystemShare*>(&SystemShare::current()));
    }

private:
    QStringList clipboard;
};

QTEST_GUILESS_MAIN(TestSystemShare)
#include "tst_system_share.moc"
