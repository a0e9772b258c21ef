// The sample printed book pack as scripts/test builds it (SQ_SAMPLE_ASSET_DIR): the served ZIP
// read by python's zipfile (each file the manifest lists matches its digest), every page
// through Brotli and Qt's XML reader, the cover's picture through Qt's image reader, the text
// and its contents, the line boxes, the pack installed by the book pack room, and the pack
// downloaded from the sample server by its catalogue there.

#include "core/compression/compression.h"
#include "core/net/qt_http_client.h"
#include "data/book_pack/book_pack.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QImage>
#include <QtTest/QTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened gives the same empty bytes as an empty file, so a missing file
// shows up in the checks made on the content.
QByteArray readPackFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the slots in the order they are declared, and m_pack is shared between them:
// itInstallsAndEveryPageReads fills it, and theTextItsContentsAndItsBoxes then reads the installed
// text. Moving the second before the first would break it.
class TestBookPackSample : public QObject
{
    Q_OBJECT

    QString m_root;
    QString m_zip;
    // Declared before m_pack and so destroyed after it: the folder outlives the pack that lives in
    // it.
    QTemporaryDir m_dir;
    std::unique_ptr<BookPack> m_pack;

private slots:
    // A skip here skips every test of the class, so a run without built assets does not count as a
    // failure.
    void initTestCase()
    {
        m_root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        if (m_root.isEmpty())
            QSKIP("sample assets not built (scripts/test builds them)");
        m_zip = m_root + u"/sample_server/content/books/reviv_alghamr.zip"_s;
        QVERIFY(QFile::exists(m_zip));
        // Only the root is set, in a temporary folder, since this pack is installed from the local
        // ZIP; the download test builds a pack of its own with network ports.
        m_pack = std::make_unique<BookPack>(BookPack::kRevivId, BookPack::Ports{.root = m_dir.filePath(u"library_packs"_s)});
    }

    // The copy in the app's assets must equal the served one byte for byte. The size and digest
    // are then computed afresh from the ZIP, so a catalogue left over from an earlier ZIP fails.
    void theCatalogueNamesThePack()
    {
        const QByteArray served = readPackFile(m_root + u"/sample_server/content/books/reviv_alghamr.catalogue.json"_s);
        QCOMPARE(readPackFile(m_root + u"/assets/data/books/reviv_alghamr.catalogue.json"_s), served);
        const std::optional<BookCatalogueEntry> entry = BookCatalogueEntry::parse(served, BookPack::kRevivId);
        QVERIFY(entry);
        const QByteArray zip = readPackFile(m_zip);
        QCOMPARE(entry->bytes, zip.size());
        QCOMPARE(entry->sha256, QString::fromLatin1(QCryptographicHash::hash(zip, QCryptographicHash::Sha256).toHex()));
        QVERIFY(entry->sample);
        // The file on disk carries the public address; through the sample server the same entry
        // arrives with the server's own address, as the download test checks.
        QCOMPARE(entry->urls, QStringList{u"https://content.sadafiyyah.app/books/reviv_alghamr.zip"_s});
        QVERIFY(entry->title.endsWith(u" (عيّنة)"_s));
    }

    // A second ZIP implementation reads the pack, so an error shared by the app's own writer and
    // reader would still show. A failed assert ends python with a non-zero exit code, and its
    // traceback becomes the test's message.
    void pythonReadsTheZip()
    {
        QProcess python;
        python.start(u"python3"_s, {u"-c"_s, uR"(
import hashlib, json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
m = json.loads(z.read('manifest.json').decode('utf-8'))
assert m['format'] == 'book-pages' and m['format_version'] == 2 and m['id'] == 'reviv_alghamr' and m['sample'] is True
assert len(m['pages']) == 120
for p in m['pages']:
    assert hashlib.sha256(z.read(p['file'])).hexdigest() == p['sha256'], p['file']
assert hashlib.sha256(z.read(m['text']['file'])).hexdigest() == m['text']['sha256']
folios = [p.get('folio') for p in m['pages']]
assert folios[0] is None and folios.count(None) == 2
print(len(z.namelist()))
)"_s, m_zip});
        // Also false when python3 could not be started.
        QVERIFY(python.waitForFinished(60000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        // 120 pages, the manifest and the text file make 122 entries; the cover's picture is
        // embedded in its page and adds none.
        QCOMPARE(python.readAllStandardOutput().trimmed(), QByteArray("122"));
    }

    void itInstallsAndEveryPageReads()
    {
        const QByteArray zip = readPackFile(m_zip);
        const QString digest = QString::fromLatin1(QCryptographicHash::hash(zip, QCryptographicHash::Sha256).toHex());
        QFuture<void> installing = m_pack->installFromZip(m_zip, digest);
        // Keeps the event loop running while it waits, so work that reports back to this thread
        // can finish.
        QVERIFY(QTest::qWaitFor([&] { return installing.isFinished(); }, 60000));
        // Rethrows an exception stored in the future, so a failed install shows here and not as a
        // missing manifest.
        installing.waitForFinished();
        const std::optional<BookManifest> manifest = m_pack->manifest();
        QVERIFY(manifest);
        QVERIFY(manifest->author.isEmpty());
        QCOMPARE(manifest->firstPage(), 1);
        QCOMPARE(manifest->lastPage(), 120);
        // One folio is printed nowhere: the jump goes to the next one.
        QVERIFY(!manifest->pageOfFolio(49));
        // Folio 50 is on page 51, as the folios run one behind the pages at this point.
        QCOMPARE(manifest->pageOfFolio(50).value_or(0), 51);

        // Captures the name after the prefix, with or without a fallback value:
        // "var(--mushaf-gold,#c90)" gives "gold".
        static const QRegularExpression token(u"var\\(--mushaf-([a-z-]+)(?:,[^()]*)?\\)"_s);
        for (const BookPageInfo& page : manifest->pages) {
            const QByteArray svg = unbrotli(m_pack->pageBytes(page.page).value_or(QByteArray()), 16 * 1024 * 1024);
            QXmlStreamReader xml(svg);
            int images = 0;
            // A parse error ends this loop as well, so the hasError check after it is what tells
            // broken markup from a finished page.
            while (!xml.atEnd()) {
                if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"image") {
                    ++images;
                    const QString href = xml.attributes().value(u"href"_s).toString();
                    QVERIFY(href.startsWith(u"data:image/png;base64,"_s));
                    // 22 is the length of the data prefix checked just above; the rest is the
                    // base64 text.
                    const QImage picture = QImage::fromData(QByteArray::fromBase64(href.mid(22).toLatin1()), "PNG");
                    QVERIFY(!picture.isNull() && picture.width() > 50);
                }
            }
            QVERIFY2(!xml.hasError(), qPrintable(u"page %1: %2"_s.arg(page.page).arg(xml.errorString())));
            // The cover is the one page with a picture.
            QCOMPARE(images, page.page == 1 ? 1 : 0);
            QSet<QString> names;
            for (const QRegularExpressionMatch& m : token.globalMatch(QString::fromUtf8(svg)))
                names.insert(m.captured(1));
            QVERIFY(names.contains(u"bg"_s) && names.contains(u"ink"_s) && names.contains(u"gold"_s));
            const QSet<QString> known{u"bg"_s, u"ink"_s, u"gold"_s, u"tint"_s};
            // Passing a set asks whether it is a subset: bg, ink and gold must occur on each page,
            // tint may, and any other name fails.
            QVERIFY(known.contains(names));
        }
    }

    void theSampleServerServesAPackThatInstalls()
    {
        const QString program = qEnvironmentVariable("SQ_SAMPLE_SERVER");
        if (program.isEmpty())
            QSKIP("the sample server was not built");
        QProcess server;
        server.start(program, {u"--root"_s, m_root + u"/sample_server"_s});
        QVERIFY(server.waitForStarted());
        QString content;
        QByteArray printed;
        // Output can arrive in pieces, so each try appends what is new and searches the whole. The
        // address is parsed after "ready", once its line is in.
        QTRY_VERIFY_WITH_TIMEOUT((printed += server.readAllStandardOutput()).contains("ready\n"), 20000);
        for (const QByteArray& line : printed.split('\n')) {
            if (line.startsWith("SQ_CONTENT_SERVER="))
                content = QString::fromLatin1(line.mid(int(qstrlen("SQ_CONTENT_SERVER="))));
        }
        QVERIFY2(content.startsWith(u"http://127.0.0.1:"_s), printed.constData());

        QtHttpClient http;
        QTemporaryDir dir;
        // The lambdas hold references to http and content, both declared before the pack, so they
        // are still alive when the pack is destroyed.
        BookPack::Ports ports;
        ports.http = [&http]() -> HttpClient& { return http; };
        ports.host = [&content] { return QUrl(content); };
        ports.root = dir.filePath(u"library_packs"_s);
        BookPack pack(BookPack::kRevivId, std::move(ports));
        // The served catalogue's address leads back to the server itself.
        QFuture<std::optional<BookCatalogueEntry>> finding = pack.catalogue();
        QTRY_VERIFY_WITH_TIMEOUT(finding.isFinished(), 20000);
        QVERIFY(finding.result());
        QCOMPARE(finding.result()->urls, QStringList{content + u"/books/reviv_alghamr.zip"_s});
        QFuture<bool> downloading = pack.download();
        QTRY_VERIFY_WITH_TIMEOUT(downloading.isFinished(), 60000);
        QVERIFY(downloading.result());
        QVERIFY(pack.isInstalled());
        QCOMPARE(pack.manifest()->pages.size(), 120);
        // If a check above fails, the test returns early and QProcess's destructor ends the server
        // instead.
        server.kill();
        server.waitForFinished();
    }

    void theTextItsContentsAndItsBoxes()
    {
        const BookText text = m_pack->text();
        QCOMPARE(text.size(), 120);
        QCOMPARE(text.value(1).value(0), u"كتاب مطبوع — عيّنة مولَّدة"_s);
        // Every page after the cover must open with the sample line, so no page can pass for a
        // real one.
        for (int page = 2; page <= 120; ++page)
            QCOMPARE(text.value(page).value(0), u"صفحة عيّنة"_s);
        QVERIFY(!m_pack->search(u"الرحمن الرحيم"_s).isEmpty());

        const QList<book_pack::BookContentsEntry> contents = book_pack::bookContentsFromText(text);
        QVERIFY(contents.size() > 10);
        QCOMPARE(contents.first().title, u"الأصل الأول (عيّنة)"_s);
        QCOMPARE(contents.last().title, u"خاتمة (عيّنة)"_s);
        QVERIFY(!contents.last().indented);
        QVERIFY(std::any_of(contents.cbegin(), contents.cend(), [](const auto& e) { return e.indented; }));
        QVERIFY(std::any_of(contents.cbegin(), contents.cend(), [](const auto& e) { return e.title == u"الأصل الثاني (عيّنة)"_s; }));
        const std::optional<BookManifest> manifest = m_pack->manifest();
        for (const auto& e : contents) {
            // An entry carries two numbers: its folio must belong to some page, while its page
            // must be 90, 91 or 92.
            QVERIFY2(manifest->pageOfFolio(e.folio), qPrintable(e.title));
            QVERIFY(e.page >= 90 && e.page <= 92);
        }

        // A missing or broken file falls through this chain as an empty object and fails at the
        // count of 120.
        const QJsonObject boxes = QJsonDocument::fromJson(readPackFile(m_root + u"/assets/data/books/reviv_lines.json"_s))
                                      .object()
                                      .value(u"pages"_s)
                                      .toObject();
        QCOMPARE(boxes.size(), 120);
        for (auto it = text.cbegin(); it != text.cend(); ++it) {
            const QJsonArray lines = boxes.value(QString::number(it.key())).toArray();
            // One box per text line, so that a line's index also finds its box.
            QCOMPARE(lines.size(), it.value().size());
            for (const QJsonValue& box : lines) {
                const QJsonArray b = box.toArray();
                QCOMPARE(b.size(), 4);
                // The order is left, top, right, bottom, in the units of the manifest's page size;
                // a box without width or height fails.
                QVERIFY(b[0].toDouble() < b[2].toDouble() && b[1].toDouble() < b[3].toDouble());
                QVERIFY(b[0].toDouble() >= 0 && b[2].toDouble() <= manifest->pageWidth && b[3].toDouble() <= manifest->pageHeight);
            }
        }
    }
};

QTEST_MAIN(TestBookPackSample)
#include "tst_book_pack_sample.moc"
