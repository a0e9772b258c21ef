#include "features/quran/share/card_export.h"
#include "features/quran/share/card_options_store.h"

#include "core/prefs/preference_store.h"
#include "core/theme/mushaf_palettes.h"
#include "packages/mushaf_share/share_backgrounds.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QtTest>

using namespace sq;

namespace {

bool cardAssetsBuilt()
{
    const QString dir = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    return !dir.isEmpty() && QFile::exists(dir + u'/' + shareBackgrounds().first().assetPath);
}

template <class T>
T awaitExport(QFuture<T> future)
{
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
        QVERIFY(awaitExport(decodeShareBackground(QStringLiteral("moon_9"))).isNull());
        QVERIFY(awaitExport(decodeShareBackground(customBackgroundId(dir.filePath(QStringLiteral("gone.jpg"))))).isNull());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.jpg")));
        QVERIFY(awaitExport(decodeShareBackground(customBackgroundId(dir.filePath(QStringLiteral("folder.jpg"))))).isNull());
        const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
        QImage(400, 300, QImage::Format_RGB32).save(photo);
        QCOMPARE(awaitExport(decodeShareBackground(customBackgroundId(photo))).size(), QSize(400, 300));
    }

    void theCardIsAJpegOnAPhotoAndAPngOnPaper()
    {
        if (!cardAssetsBuilt())
            QSKIP("sample assets not built");
        const MushafInks inks = MushafInks::of(*MushafPalettes::builtInById(u"default_light"));
        MushafCardOptions options;
        const EncodedCard photo = awaitExport(renderCardImage(options, inks, exportSubject()));
        QCOMPARE(photo.extension, QStringLiteral("jpg"));
        QCOMPARE(QImage::fromData(photo.bytes).size(), QSize(2160, 2160));
        options.backgroundId.reset();
        options.shape = MushafCardShape::portrait;
        const EncodedCard paper = awaitExport(renderCardImage(options, inks, exportSubject()));
        QCOMPARE(paper.mime, QStringLiteral("image/png"));
        QCOMPARE(QImage::fromData(paper.bytes).size(), QSize(2160, 2700));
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
        saveMushafCardOptionsTo(store, options);
        QVERIFY(store.getString(QString::fromLatin1(kCardOptionsKey))->startsWith(u"{\"background\":\"file:"));
        QCOMPARE(loadMushafCardOptionsFrom(store), std::optional(options));
        QVERIFY(QFile::remove(photo));
        const std::optional<MushafCardOptions> fallen = loadMushafCardOptionsFrom(store);
        QVERIFY(fallen);
        QCOMPARE(fallen->backgroundId, std::optional(QString::fromLatin1(kDefaultCardBackgroundId)));
        QVERIFY(!fallen->backgroundLuminance);
        QCOMPARE(fallen->scale, 0.7);
        store.setString(QString::fromLatin1(kCardOptionsKey), QStringLiteral("{\"dim\":\"x\"}"));
        QVERIFY(!loadMushafCardOptionsFrom(store));
    }
};

QTEST_MAIN(TestCardExport)
#include "tst_card_export.moc"
