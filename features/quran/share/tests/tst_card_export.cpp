/*
 * Tests the card's way out: decoding backgrounds, rendering the card as a picture or PDF, and
 * keeping its options in a preference. The asynchronous calls go through awaitExport, which keeps
 * the event loop running until the future is done. Tests that need the bundled pictures skip
 * themselves when cardAssetsBuilt finds none, and init points the code under test at the sample
 * bundle before each test. The PDF test also runs outside tools on a temporary file.
 */
#include "features/quran/share/card_export.h"
#include "features/quran/share/card_options_store.h"

#include "core/prefs/preference_store.h"
#include "core/theme/mushaf_palettes.h"
#include "packages/mushaf_share/share_backgrounds.h"
#include "tests/support/pdf_readers.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QtTest>

using namespace sq;

namespace {

// Looks for the catalogue's first picture only, as a sign that the bundle was built. If a later
// one is missing, the catalogue test fails and is not skipped.
bool cardAssetsBuilt()
{
    const QString dir = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    return !dir.isEmpty() && QFile::exists(dir + u'/' + shareBackgrounds().first().assetPath);
}

template <class T>
T awaitExport(QFuture<T> future)
{
    // QVERIFY returns from the function around it without a value, which a function returning a
    // result cannot do, so it sits in a lambda of its own. qWaitFor processes events while it
    // waits, for up to two minutes, so work that comes back to this thread can finish.
    [&] { QVERIFY(QTest::qWaitFor([&] { return future.isFinished(); }, 120000)); }();
    return future.result();
}

MushafCardSubjectPtr exportSubject()
{
    auto subject = std::make_shared<MushafCardSubject>();
    subject->text = QStringLiteral("الٓمٓ");
    subject->caption = QStringLiteral("سُورَةُ البقرة ﴿١﴾");
    return subject;
}

} // namespace

class TestCardExport : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Without the sample bundle SQ_ASSET_DIR is left as it was; the tests that need no bundled
        // picture still run.
        if (qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR").isEmpty())
            return;
        qputenv("SQ_ASSET_DIR", qgetenv("SQ_SAMPLE_ASSET_DIR"));
    }

    // Every catalogue picture is in the bundle, 720 × 1280, and measures within 0.01 of the
    // luminance its entry promises, so the card's ink holds on it.
    void theCataloguePicturesKeepTheirPromise()
    {
        if (!cardAssetsBuilt())
            QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR");
        for (const ShareBackground& entry : shareBackgrounds()) {
            const QImage image = awaitExport(decodeShareBackground(entry.id));
            QVERIFY2(image.size() == QSize(720, 1280), qPrintable(entry.id));
            // This one measures on the spot and returns a number, so there is no future to await.
            // An entry of 0.30 accepts a measured 0.305 but not 0.32.
            const double luminance = measureImageLuminanceNow(image);
            QVERIFY2(qAbs(luminance - entry.luminance) <= 0.01,
                     qPrintable(QStringLiteral("%1: %2 for %3").arg(entry.id).arg(luminance).arg(entry.luminance)));
        }
    }

    // No background, an unknown id, or a photo of the user's that is not a readable plain file
    // is the paper ground; one that is there is decoded.
    void aBackgroundThatIsNotThereIsThePaper()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(awaitExport(decodeShareBackground(std::nullopt)).isNull());
        // Shaped like a catalogue id but not in the catalogue: it has to give a null image, not an
        // error.
        QVERIFY(awaitExport(decodeShareBackground(QStringLiteral("moon_9"))).isNull());
        QVERIFY(awaitExport(decodeShareBackground(customBackgroundId(dir.filePath(QStringLiteral("gone.jpg"))))).isNull());
        // A folder with a picture's name does exist, so a check for existence alone would let it
        // through.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.jpg")));
        QVERIFY(awaitExport(decodeShareBackground(customBackgroundId(dir.filePath(QStringLiteral("folder.jpg"))))).isNull());
        const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
        // The pixels are never filled in; only the size is compared below, which also shows that
        // the user's photo is not brought to the catalogue's 720 × 1280.
        QImage(400, 300, QImage::Format_RGB32).save(photo);
        QCOMPARE(awaitExport(decodeShareBackground(customBackgroundId(photo))).size(), QSize(400, 300));
    }

    void theCardIsAJpegOnAPhotoAndAPngOnPaper()
    {
        if (!cardAssetsBuilt())
            QSKIP("sample assets not built");
        const MushafInks inks = MushafInks::of(*MushafPalettes::builtInById(u"default_light"));
        // The default options already name a photo, so the first render is the JPEG case.
        // Resetting backgroundId further down is what asks for the paper.
        MushafCardOptions options;
        const EncodedCard photo = awaitExport(renderCardImage(options, inks, exportSubject()));
        QCOMPARE(photo.extension, QStringLiteral("jpg"));
        QCOMPARE(QImage::fromData(photo.bytes).size(), QSize(2160, 2160));
        options.backgroundId.reset();
        options.shape = MushafCardShape::portrait;
        const EncodedCard paper = awaitExport(renderCardImage(options, inks, exportSubject()));
        QCOMPARE(paper.mime, QStringLiteral("image/png"));
        // The width stays 2160 and the shape sets the height: 2160 for the square, 2700 for the
        // portrait.
        QCOMPARE(QImage::fromData(paper.bytes).size(), QSize(2160, 2700));
    }

    // The card as a one-page PDF that qpdf accepts, half the card's pixels in points; on a
    // photo the page's image is the card's JPEG byte for byte, on the paper poppler draws the
    // paper's colour.
    void theCardPdfIsOnePageRealReadersAccept_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("photo");
        QTest::addColumn<QSizeF>("points");
        QTest::newRow("square on the photo") << int(MushafCardShape::square) << true << QSizeF(540, 540);
        // In points the page is a quarter of the picture rendered in the test above: 2160 × 2700
        // pixels become 540 × 675.
        QTest::newRow("portrait on the paper") << int(MushafCardShape::portrait) << false << QSizeF(540, 675);
        QTest::newRow("story on the paper") << int(MushafCardShape::story) << false << QSizeF(540, 960);
    }
    void theCardPdfIsOnePageRealReadersAccept()
    {
        QFETCH(int, shape);
        QFETCH(bool, photo);
        QFETCH(QSizeF, points);
        if (!cardAssetsBuilt())
            QSKIP("sample assets not built");
        requirePdfTools();
        const MushafInks inks = MushafInks::of(*MushafPalettes::builtInById(u"default_light"));
        MushafCardOptions options;
        options.shape = MushafCardShape(shape);
        if (!photo)
            options.backgroundId.reset();
        const QByteArray pdf = awaitExport(renderCardPdf(options, inks, exportSubject()));
        QTemporaryDir dir;
        const QString file = testing::writeTemp(dir, "card.pdf", pdf);
        QCOMPARE(testing::qpdfCheck(file), 0);
        const testing::PdfInfo info = testing::pdfInfo(file);
        QCOMPARE(info.pages, 1);
        QCOMPARE(info.pageSizes.first(), points);
        if (photo) {
            // Renders the same card a second time as a picture, so the comparison below also
            // relies on two renders of equal options giving equal bytes.
            const EncodedCard card = awaitExport(renderCardImage(options, inks, exportSubject()));
            int exitCode = -1;
            // With -all, pdfimages writes a JPEG out as it is stored, without encoding it again;
            // that is what makes a byte comparison possible. The first image found gets the number
            // 000.
            testing::runTool(QStringLiteral("pdfimages"), {QStringLiteral("-all"), file, dir.filePath(QStringLiteral("img"))},
                             &exitCode);
            QCOMPARE(exitCode, 0);
            QFile image(dir.filePath(QStringLiteral("img-000.jpg")));
            QVERIFY(image.open(QIODevice::ReadOnly));
            QVERIFY(image.readAll() == card.bytes);
            // A photo has no single known colour to look for in the corner, so the check below is
            // for the paper alone.
            return;
        }
        // 216 pixels for 540 points is a scale of 0.4, so the portrait is drawn at 216 × 270 and
        // the story at 216 × 384. The sample then lies a twentieth in from the left and the top,
        // at (10, 13) for the portrait, and each channel may be off by 2.
        const QImage page = testing::renderPdfPage(file, 1, QSize(216, int(points.height() * 216 / 540)));
        const QColor corner = page.pixelColor(page.width() / 20, page.height() / 20);
        const QColor paper = QColor::fromRgb(inks.paper);
        QVERIFY2(qAbs(corner.red() - paper.red()) <= 2 && qAbs(corner.green() - paper.green()) <= 2
                     && qAbs(corner.blue() - paper.blue()) <= 2,
                 qPrintable(corner.name()));
    }

    // The saved options in their preference, read back by the loader's rules.
    void theOptionsAreKeptInTheirPreference()
    {
        MemoryPreferenceStore store;
        QVERIFY(!loadMushafCardOptionsFrom(store));
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("mine.png"));
        QImage(10, 10, QImage::Format_RGB32).save(photo);
        MushafCardOptions options;
        options.backgroundId = customBackgroundId(photo);
        options.backgroundLuminance = 0.42;
        options.scale = 0.7;
        // Scale and luminance differ from the defaults on purpose, so the comparison after loading
        // would notice a field that was not written or not read.
        saveMushafCardOptionsTo(store, options);
        QVERIFY(store.getString(QString::fromLatin1(kCardOptionsKey))->startsWith(u"{\"background\":\"file:"));
        QCOMPARE(loadMushafCardOptionsFrom(store), std::optional(options));
        QVERIFY(QFile::remove(photo));
        // With the file gone, the default picture takes its place and the luminance goes too,
        // since it was measured on the lost photo. The scale does not depend on the picture and
        // survives.
        const std::optional<MushafCardOptions> fallen = loadMushafCardOptionsFrom(store);
        QVERIFY(fallen);
        QCOMPARE(fallen->backgroundId, std::optional(QString::fromLatin1(kDefaultCardBackgroundId)));
        QVERIFY(!fallen->backgroundLuminance);
        QCOMPARE(fallen->scale, 0.7);
        // A field of the wrong type rejects the whole value: the loader answers with no options,
        // not with defaults around the bad field.
        store.setString(QString::fromLatin1(kCardOptionsKey), QStringLiteral("{\"dim\":\"x\"}"));
        QVERIFY(!loadMushafCardOptionsFrom(store));
    }
};

QTEST_MAIN(TestCardExport)
#include "tst_card_export.moc"
