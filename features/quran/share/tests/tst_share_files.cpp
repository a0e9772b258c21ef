/*
 * Checks how exported files are named, handed to the system share and cleaned up afterwards. The
 * naming tests only compare strings, while the others write real files inside temporary app
 * folders. The sharing tests also swap in a recording share, so its record can be read once the
 * future has finished. They declare the temporary folders before the recording share, and reverse
 * destruction therefore puts the earlier share back first.
 */
#include "features/quran/share/share_files.h"

#include "core/folders/app_folders.h"
#include "core/platform/error.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QtTest>

using namespace sq;

namespace {

// The recording share, installed while it lives.
struct InstalledShare
{
    // A plain pointer for reading the record; ownership passes to the installed unique_ptr on the
    // next line. It must stay declared before `previous`, whose initializer reads it.
    RecordingSystemShare* share = new RecordingSystemShare;
    std::unique_ptr<SystemShare> previous = SystemShare::install(std::unique_ptr<SystemShare>(share));
    ~InstalledShare() { SystemShare::install(std::move(previous)); }
};

// An absent folder also gives an empty list, so an empty result proves only that no files are
// left, not that the folder exists. Hidden and System are included so that dot files and dangling
// links count as leftovers too.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

class TestShareFiles : public QObject
{
    Q_OBJECT

private slots:
    void namesExportFiles_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("extension");
        // 0 stands for no part number; the test turns it into nullopt.
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("name");
        QTest::newRow("surah pdf") << "سورة البقرة" << "pdf" << 0 << "سورة-البقرة.pdf";
        QTest::newRow("nothing left") << "!!!" << "png" << 0 << "مشاركة.png";
        QTest::newRow("part 3") << "سورة الكهف" << "png" << 3 << "سورة-الكهف-03.png";
        QTest::newRow("part 12") << "سورة الكهف" << "png" << 12 << "سورة-الكهف-12.png";
        // The cut applies to the base alone: 70 letters become 60, and "-02" is added after them.
        QTest::newRow("70 letters cut at 60") << QString(70, QChar(0x0628)) << "pdf" << 2
                                              << QString(60, QChar(0x0628)) + "-02.pdf";
        // The é and the space after it form one run and give one dash, as does è alone: "caf",
        // "cr", "me".
        QTest::newRow("accented Latin separates") << "café crème" << "jpg" << 0 << "caf-cr-me.jpg";
        // The leading ligature falls away as an edge, while the one between x and y turns into a
        // dash.
        QTest::newRow("presentation forms separate") << QString::fromUtf8("ﷲx\uFEFBy") << "png" << 0 << "x-y.png";
        QTest::newRow("runs become one dash") << "سورة  آل عمران!" << "pdf" << 0 << "سورة-آل-عمران.pdf";
        QTest::newRow("edges dropped") << "--«x»--" << "pdf" << 0 << "x.pdf";
        QTest::newRow("underscore and digits kept") << "a_1 b2" << "md" << 0 << "a_1-b2.md";
        // 59 letters, a dash and "b" make 61 characters, so the cut at 60 drops the "b" and keeps
        // the dash. Edge dashes are thus expected to be trimmed before the cut, not after it.
        QTest::newRow("a cut leaves its hyphen") << QString(59, u'a') + " b" << "pdf" << 0 << QString(59, u'a') + "-.pdf";
    }
    void namesExportFiles()
    {
        QFETCH(QString, base);
        QFETCH(QString, extension);
        QFETCH(int, part);
        QFETCH(QString, name);
        QCOMPARE(exportFileName(base, extension, QStringLiteral("مشاركة"), part ? std::optional(part) : std::nullopt), name);
    }

    void namesWithTheCallersFallback()
    {
        QCOMPARE(exportFileName(QStringLiteral("   "), QStringLiteral("md"), QStringLiteral("العلامات")),
                 QStringLiteral("العلامات.md"));
    }

    // The folder lives in the cache folder; after a share it exists, owner-only, and is empty.
    void sharesThroughAPrivateFolderLeftEmpty()
    {
        testing::TempAppFolders folders;
        InstalledShare installed;
        // Each entry gives the bytes, the MIME type and the file name, in that order.
        const QList<ShareFile> files{{"%PDF-1.4", "application/pdf", "سورة-الكهف.pdf"}, {"png", "image/png", "b.png"}};
        const ShareReport report =
            shareExportedFiles(files, QStringLiteral("سورة الكهف"), QStringLiteral("نص"), QRectF(1, 2, 3, 4)).result();
        QCOMPARE(exportFolderPath(), QDir(folders.cache()).filePath("mushaf_share_out"));
        QCOMPARE(installed.share->files.size(), 1);
        const auto& shared = installed.share->files.first();
        // The bytes come from the recording, since the files themselves are expected to be gone by
        // now.
        QCOMPARE(shared.contents, (QList<QByteArray>{"%PDF-1.4", "png"}));
        QCOMPARE(shared.entries.first().mimeType, QStringLiteral("application/pdf"));
        QCOMPARE(QFileInfo(shared.entries.first().path).fileName(), QStringLiteral("سورة-الكهف.pdf"));
        QCOMPARE(shared.subject, QStringLiteral("سورة الكهف"));
        QCOMPARE(shared.text, QStringLiteral("نص"));
        QCOMPARE(shared.anchor, std::optional(QRectF(1, 2, 3, 4)));
        QCOMPARE(report.savedNames.size(), 2);
        const QFileInfo folder(exportFolderPath());
        QVERIFY(folder.isDir());
        // The masked bits must all be clear: mode 0700 passes, while 0750 would fail on ReadGroup.
        QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        QVERIFY(filesIn(exportFolderPath()).isEmpty());
    }

    // A second file that cannot be written takes the first with it, and nothing is shared.
    void failingSecondWriteRemovesTheFirst()
    {
        testing::TempAppFolders folders;
        InstalledShare installed;
        // The folder part in the second name is what makes that file fail; the first name is an
        // ordinary one.
        const QList<ShareFile> files{{"1", "image/png", "a.png"}, {"2", "image/png", "sub/b.png"}};
        // Waiting on the future rethrows the error it stored, so a failure inside the asynchronous
        // work reaches the macro.
        QVERIFY_THROWS_EXCEPTION(Error, shareExportedFiles(files, "t").waitForFinished());
        QVERIFY(installed.share->files.isEmpty());
        QVERIFY(filesIn(exportFolderPath()).isEmpty());
    }

    void failedShareStillDeletesItsFiles()
    {
        testing::TempAppFolders folders;
        InstalledShare installed;
        // Here the write succeeds and the share itself fails, so the clean-up has to run on the
        // error path as well.
        installed.share->failWith = QStringLiteral("no sheet");
        QVERIFY_THROWS_EXCEPTION(Error, shareExportedFiles({{"1", "image/png", "a.png"}}, "t").waitForFinished());
        QVERIFY(filesIn(exportFolderPath()).isEmpty());
    }

    // A link planted where the folder or its files go is removed, never followed.
    void sweepRemovesLinksWithoutFollowing()
    {
        testing::TempAppFolders folders;
        const QString outside = folders.file("outside/keep.txt");
        {
            // The scope closes the file, so its content is on disk before any link points to it.
            QFile keep(outside);
            QVERIFY(keep.open(QIODevice::WriteOnly));
            keep.write("keep");
        }
        const QString outsideFolder = QFileInfo(outside).absolutePath();
        // The folder itself a link to another folder.
        QVERIFY(QFile::link(outsideFolder, exportFolderPath()));
        // The first half goes through the asynchronous sweep, the second half below through the
        // immediate one.
        sweepExportedFiles().waitForFinished();
        // exists() follows links and is false for a dangling one, so isSymLink() is needed to
        // prove that the link itself is gone.
        QVERIFY(!QFileInfo(exportFolderPath()).exists() && !QFileInfo(exportFolderPath()).isSymLink());
        QVERIFY(QFile::exists(outside));
        // A link inside the folder.
        QVERIFY(QDir().mkpath(exportFolderPath()));
        // A recursive delete that went through this link would take keep.txt with it.
        QVERIFY(QFile::link(outsideFolder, QDir(exportFolderPath()).filePath("inner")));
        QVERIFY(QFile::link(outside, QDir(exportFolderPath()).filePath("file")));
        sweepExportedFilesNow();
        // A sweep removes the folder too, whereas a finished share leaves it in place and empty.
        QVERIFY(!QFileInfo(exportFolderPath()).exists());
        QVERIFY(QFile::exists(outside));
        QCOMPARE(filesIn(outsideFolder), QStringList{"keep.txt"});
    }

    // With no folder present, the sweep must neither throw when waited on nor create the folder.
    void sweepOfNothingSucceeds()
    {
        testing::TempAppFolders folders;
        sweepExportedFiles().waitForFinished();
        QVERIFY(!QFileInfo::exists(exportFolderPath()));
    }
};

QTEST_GUILESS_MAIN(TestShareFiles)
#include "tst_share_files.moc"
