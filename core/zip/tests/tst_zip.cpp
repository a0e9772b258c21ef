/*
 * Tests the name rules, the writer and the reader of ZIP archives together. The archives are made
 * by ZipWriter in a temporary folder and read back by ZipReader, so a change to either side shows
 * up here. The `_data` slots fill tables whose rows Qt Test feeds one by one to the slot of the
 * same name. Damaged input is made by hand: a file with only the start of a ZIP, and a good
 * archive with one byte changed.
 */
#include "core/zip/zip_entry_names.h"
#include "core/zip/zip_reader.h"
#include "core/zip/zip_writer.h"

#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

class TstZip : public QObject
{
    Q_OBJECT

private slots:
    void entryNames_data();
    void entryNames();
    void caseClash();
    void roundTrip();
    void caps_data();
    void caps();
    void brokenArchives();

private:
    // Shared by the slots, so each archive needs its own file name; the folder goes away with the
    // test object.
    QTemporaryDir m_dir;
};

void TstZip::entryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("directory");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "manifest.json" << false << true;
    QTest::newRow("nested") << "pages/001.svg.br" << false << true;
    QTest::newRow("backslash nested") << "pages\\001.svg.br" << false << true;
    QTest::newRow("arabic") << "نص/الكتاب.json" << false << true;
    QTest::newRow("dots inside") << "a.b/c..d" << false << true;
    QTest::newRow("directory slash") << "pages/" << true << true;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("leading slash") << "/etc/passwd" << false << false;
    QTest::newRow("leading backslash") << "\\x" << false << false;
    QTest::newRow("parent") << "../x" << false << false;
    QTest::newRow("parent inside") << "a/../../x" << false << false;
    QTest::newRow("parent by backslash") << "a\\..\\x" << false << false;
    QTest::newRow("current") << "a/./b" << false << false;
    QTest::newRow("colon") << "c:x" << false << false;
    QTest::newRow("stream colon") << "a.txt:stream" << false << false;
    QTest::newRow("empty segment") << "a//b" << false << false;
    QTest::newRow("trailing slash on a file") << "a/" << false << false;
    // The length is given because the text holds a NUL, at which a search for the end would stop
    // after "a".
    QTest::newRow("nul") << QString::fromUtf16(u"a\u0000b", 3) << false << false;
    QTest::newRow("tab") << "a\tb" << false << false;
    // The literal is split because a hexadecimal escape takes every hex digit after it, and "b" is
    // one.
    QTest::newRow("delete") << QStringLiteral("a\x7f" "b") << false << false;
    QTest::newRow("CON") << "CON" << false << false;
    QTest::newRow("con with extension") << "pages/con.txt" << false << false;
    // The part before the dot is "nul ", which is the device name once its trailing blank is
    // dropped.
    QTest::newRow("nul blank extension") << "nul .json" << false << false;
    QTest::newRow("COM1") << "com1" << false << false;
    QTest::newRow("LPT9 extension") << "LPT9.svg" << false << false;
    // Only the digits 1 to 9 make a device name after COM or LPT.
    QTest::newRow("COM0 is a name") << "COM0" << false << true;
    QTest::newRow("CONSOLE is a name") << "console.txt" << false << true;
    QTest::newRow("ends in dot") << "a./b" << false << false;
    QTest::newRow("ends in space") << "a/b " << false << false;
}

void TstZip::entryNames()
{
    QFETCH(QString, name);
    QFETCH(bool, directory);
    QFETCH(bool, safe);
    QCOMPARE(!sq::unsafeZipNameReason(name, directory).has_value(), safe);
}

void TstZip::caseClash()
{
    // The same last part in different folders is no clash, since whole paths are compared.
    QVERIFY(!sq::caseClashAmong({"a/x.json", "a/y.json", "b/x.json"}));
    // Both names reduce to "pages/a.svg", yet the answer quotes them as they were given, with
    // their own case and separators.
    QCOMPARE(sq::caseClashAmong({"Pages/A.svg", "b", "pages\\a.SVG"}).value_or(QString()),
             QStringLiteral("Pages/A.svg and pages\\a.SVG"));
}

void TstZip::roundTrip()
{
    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath("round.zip");
    QByteArray big(300 * 1024, Qt::Uninitialized);
    QRandomGenerator rng(3);
    // Eight different letters carry three bits each, so the data must shrink when deflated, while
    // its 307200 bytes still need several 64 KiB pieces to come back. The fixed seed gives the
    // same data on every run.
    for (char& c : big)
        c = char(rng.bounded(0, 8) + 'a');
    // Used twice, to compare two archives of the same entries. The order of the calls fixes the
    // indexes checked below, from 0 for "pages/" to 5 for "empty".
    auto write = [&big](const QString& to) {
        sq::ZipWriter zip(to);
        zip.add("pages/", {}, 0, sq::ZipWriter::Kind::Directory);
        zip.add("pages/big.bin", big);
        zip.add("stored.txt", "stored bytes", 0);
        zip.add("كتاب.json", "{}");
        zip.add("link", "/etc/passwd", 0, sq::ZipWriter::Kind::Symlink);
        zip.add("empty", {});
        zip.close();
    };
    write(path);
    sq::ZipReader zip(path);
    const auto& e = zip.entries();
    QCOMPARE(e.size(), 6);
    QVERIFY(e[0].isDirectory && !e[0].isSymlink);
    QCOMPARE(e[1].name, QStringLiteral("pages/big.bin"));
    QCOMPARE(e[1].size, big.size());
    // Shows that the default level deflates; a stored entry would have equal sizes.
    QVERIFY(e[1].compressedSize < big.size());
    QCOMPARE(e[3].name, QStringLiteral("كتاب.json"));
    QVERIFY(e[4].isSymlink && !e[4].isDirectory);
    QVERIFY(!e[5].isDirectory && !e[5].isSymlink);

    QByteArray back;
    int pieces = 0;
    // The cap equals the size exactly, which is still allowed: only a byte more is refused.
    QCOMPARE(zip.read(1, big.size(), [&](QByteArrayView p) { back += p; ++pieces; return true; }), big.size());
    QCOMPARE(back, big);
    QVERIFY(pieces > 1); // streamed, not handed over whole
    const QString out = m_dir.filePath("stored.out");
    QCOMPARE(zip.extractTo(2, out, 1000), qint64(12));
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("stored bytes"));
    // An empty entry passes even a cap of 0, because no byte ever comes out to exceed it.
    QCOMPARE(zip.extractTo(5, m_dir.filePath("empty.out"), 0), qint64(0));

    // Same entries, same bytes.
    const QString again = m_dir.filePath("again.zip");
    // The archives can only match because the writer stamps its entries with a fixed date instead
    // of the clock.
    write(again);
    QFile a(path), b(again);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), b.readAll());
}

void TstZip::caps_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<bool>("fits");
    QTest::newRow("deflated at its size") << 9 << qint64(100000) << true;
    QTest::newRow("deflated one short") << 9 << qint64(99999) << false;
    QTest::newRow("stored one short") << 0 << qint64(99999) << false;
    // The first piece alone is past this cap, so the read fails before the sink gets a byte.
    QTest::newRow("deflated bomb, small cap") << 9 << qint64(1000) << false;
}

void TstZip::caps()
{
    QFETCH(int, level);
    QFETCH(qint64, cap);
    QFETCH(bool, fits);
    // The row's tag goes into the file name, so that rows don't write over each other's archive.
    const QString path = m_dir.filePath(QStringLiteral("cap%1.zip").arg(QTest::currentDataTag()));
    {
        sq::ZipWriter zip(path);
        zip.add("zeros", QByteArray(100000, '\0'), level);
        zip.close();
    }
    sq::ZipReader zip(path);
    qint64 given = 0;
    bool threw = false;
    try {
        zip.read(0, cap, [&](QByteArrayView p) { given += p.size(); return true; });
    } catch (const sq::ZipError&) {
        threw = true;
    }
    QCOMPARE(!threw, fits);
    // Holds for failed reads too: the total is checked before a piece is handed on. With a cap of
    // 99999, a first piece of 65536 bytes is given and the next 34464, which would make 100000,
    // are not.
    QVERIFY(given <= cap);
}

void TstZip::brokenArchives()
{
    const QString notZip = m_dir.filePath("not.zip");
    {
        QFile f(notZip);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Begins like a local file header but has no directory at the end, which is what minizip
        // looks for when it opens an archive.
        f.write("PK\x03\x04 but nothing more");
    }
    QVERIFY_THROWS_EXCEPTION(sq::ZipError, sq::ZipReader zip(notZip));
    QVERIFY_THROWS_EXCEPTION(sq::ZipError, sq::ZipReader zip(m_dir.filePath("missing.zip")));

    // A flipped byte in the stored data: the checksum at the end of the entry refuses it.
    const QString path = m_dir.filePath("flipped.zip");
    {
        sq::ZipWriter zip(path);
        zip.add("a.txt", "the stored text of one entry", 0);
        zip.close();
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // The entry is stored, not deflated, so its text can be found in the archive as it is. The
    // name "a.txt" doesn't contain the word, so the first match lies in the data.
    const qsizetype at = bytes.indexOf("stored");
    QVERIFY(at > 0);
    // Changes the content but no length or offset, so the archive still opens and only the
    // checksum can tell.
    bytes[at] = 'S';
    f.seek(0);
    f.write(bytes);
    f.close();
    sq::ZipReader zip(path);
    QVERIFY_THROWS_EXCEPTION(sq::ZipError, zip.read(0, 1000, [](QByteArrayView) { return true; }));
    // A sink that refuses stops the read.
    QVERIFY_THROWS_EXCEPTION(sq::ZipError, zip.read(0, 1000, [](QByteArrayView) { return false; }));
}

QTEST_GUILESS_MAIN(TstZip)
#include "tst_zip.moc"
