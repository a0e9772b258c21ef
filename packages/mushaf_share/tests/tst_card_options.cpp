/*
 * Pins down how card options survive saving and loading, and how the list of ready-made
 * backgrounds is ordered and searched. JSON goes through a reader that is told which photo paths
 * exist, and the result is compared field by field or with a whole options value. Written options
 * are also read back through the same helper, so reader and writer are checked against each other.
 * The remaining tests cover copying with changes, the card sizes and labels, and the ids that
 * stand for a user's own photo.
 */
#include "packages/mushaf_share/card_options.h"
#include "packages/mushaf_share/share_backgrounds.h"

#include <QtTest/QTest>

using namespace sq;

namespace {

// Serves as the default background, the fallback for an unusable one, and the first catalogue
// entry, so changing any of these roles alone breaks several tests.
const QString kNight = QStringLiteral("libya-isha_1");
const QString kKeptPhoto = QStringLiteral("/photos/kept.jpg");

// The callback replaces a look at the disk: one path exists and every other is gone. It is handed
// the bare path, so "file:/photos/kept.jpg" must arrive here without its "file:" prefix to match.
std::optional<MushafCardOptions> read(const QByteArray& json)
{
    return readMushafCardOptions(json, [](const QString& path) { return path == kKeptPhoto; });
}

} // namespace

class TestCardOptions : public QObject
{
    Q_OBJECT

private slots:
    void loadsTheSavedForm_data()
    {
        // In rows where loads is false the later columns are mere fillers, because the test
        // returns before comparing them.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("background"); // "" for none
        QTest::addColumn<double>("luminance");   // -1 for none
        QTest::addColumn<double>("dim");
        QTest::addColumn<bool>("caption");
        // Losing the photo also loses its measure: 0.3 described the missing picture, so the
        // fallback comes back with no luminance.
        QTest::newRow("a photo that is gone") << QByteArray(R"({"background":"file:/photos/gone.jpg","luminance":0.3})")
                                              << true << kNight << -1.0 << 0.45 << true;
        QTest::newRow("a photo that is there")
            << QByteArray(R"({"background":"file:/photos/kept.jpg","luminance":0.3,"dim":0.2})") << true
            << QStringLiteral("file:/photos/kept.jpg") << 0.3 << 0.2 << true;
        // Unlike the missing photo, an unknown id falls back to the night picture but keeps the
        // saved 0.4.
        QTest::newRow("an id the catalogue lacks") << QByteArray(R"({"background":"moon_9","luminance":0.4})") << true
                                                   << kNight << 0.4 << 0.45 << true;
        // A missing key means plain paper, not the default picture that a freshly built options
        // value carries.
        QTest::newRow("no background is the paper") << QByteArray(R"({"dim":0.5})") << true << QString() << -1.0 << 0.5
                                                    << true;
        QTest::newRow("a null background is the paper") << QByteArray(R"({"background":null,"luminance":null})") << true
                                                        << QString() << -1.0 << 0.45 << true;
        QTest::newRow("a catalogue id") << QByteArray(R"({"background":"desert-dunes_01","caption":false})") << true
                                        << QStringLiteral("desert-dunes_01") << -1.0 << 0.45 << false;
        QTest::newRow("whole numbers read as reals") << QByteArray(R"({"background":"sea-dusk_01","dim":0})") << true
                                                     << QStringLiteral("sea-dusk_01") << -1.0 << 0.0 << true;
        // A value of the wrong type rejects the whole document; it is not replaced by that field's
        // default. The next two rows hold the same rule for a number given as caption and as
        // background.
        QTest::newRow("dim as text") << QByteArray(R"({"dim":"0.4"})") << false << QString() << -1.0 << 0.0 << false;
        QTest::newRow("caption as a number") << QByteArray(R"({"caption":1})") << false << QString() << -1.0 << 0.0
                                             << false;
        QTest::newRow("background as a number") << QByteArray(R"({"background":3})") << false << QString() << -1.0
                                                << 0.0 << false;
        QTest::newRow("not an object") << QByteArray("[1,2]") << false << QString() << -1.0 << 0.0 << false;
        QTest::newRow("not JSON") << QByteArray("{dim:") << false << QString() << -1.0 << 0.0 << false;
    }
    void loadsTheSavedForm()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, loads);
        QFETCH(QString, background);
        QFETCH(double, luminance);
        QFETCH(double, dim);
        QFETCH(bool, caption);
        const std::optional<MushafCardOptions> options = read(json);
        QCOMPARE(options.has_value(), loads);
        if (!options)
            return;
        QCOMPARE(options->backgroundId.value_or(QString()), background);
        // The comparison above turns an absent id into an empty string, so this one tells "no
        // background" from an id that is present but empty.
        QCOMPARE(options->backgroundId.has_value(), !background.isEmpty());
        QCOMPARE(options->backgroundLuminance.value_or(-1.0), luminance);
        QCOMPARE(options->dim, dim);
        QCOMPARE(options->showCaption, caption);
        QCOMPARE(options->shape, MushafCardShape::square);
    }

    void readsEveryFieldAndNeverTheShape()
    {
        // Apart from dim, the values differ from their defaults, so a key that is skipped while
        // reading shows up. The saved "story" must be ignored, leaving the shape square.
        const std::optional<MushafCardOptions> options = read(
            R"({"background":"night-sky_02","dim":0.3,"scale":0.6,"caption":false,"marker":false,"mark":false,"header":true,"shape":"story"})");
        QVERIFY(options);
        QCOMPARE(options->scale, 0.6);
        QVERIFY(!options->showMarker);
        QVERIFY(!options->showMark);
        QVERIFY(options->showHeader);
        QCOMPARE(options->shape, MushafCardShape::square);
        // An empty object is valid: the background becomes the paper, while scale and the switches
        // take their defaults.
        const std::optional<MushafCardOptions> defaults = read("{}");
        QVERIFY(defaults);
        QVERIFY(!defaults->backgroundId);
        QCOMPARE(defaults->scale, 0.92);
        QVERIFY(defaults->showCaption && defaults->showMarker && defaults->showMark && !defaults->showHeader);
    }

    // The keys in their order, the shape left out; what is written reads back the same.
    void savesTheKeysInOrder()
    {
        MushafCardOptions options;
        // A shape other than the default is set so that it would be noticed if it leaked into the
        // text below.
        options.shape = MushafCardShape::story;
        // Compared byte for byte, so key order, the explicit null and the number format are all
        // part of the saved form.
        QCOMPARE(options.toJson(), QByteArray(R"({"background":"libya-isha_1","luminance":null,"dim":0.45,"scale":0.92,)"
                                              R"("caption":true,"marker":true,"mark":true,"header":false})"));
        // Designated initialisers must follow the order in which the fields are declared. The
        // photo is the one path the helper accepts, else reading back would give the night
        // picture; the shape returns to square because the reader never restores "story". A dim of
        // 0.0 must count as given, not as unset.
        MushafCardOptions custom = options.copyWith({.backgroundId = std::optional(QStringLiteral("file:/photos/kept.jpg")),
                                                     .backgroundLuminance = std::optional(0.25),
                                                     .dim = 0.0,
                                                     .shape = MushafCardShape::square,
                                                     .showHeader = true});
        custom.showMark = false;
        const std::optional<MushafCardOptions> back = read(custom.toJson());
        QVERIFY(back);
        QCOMPARE(*back, custom);
        const MushafCardOptions paper = options.copyWith({.backgroundId = std::optional<QString>()});
        // Paper is written as an explicit null and not by dropping the key.
        QVERIFY(paper.toJson().startsWith(R"({"background":null,)"));
    }

    void copyWithReplacesOnlyWhatItIsGiven()
    {
        MushafCardOptions options;
        options.backgroundLuminance = 0.7;
        options.showCaption = false;
        QCOMPARE(options.copyWith({}), options);
        // Leaving a field out keeps the old value, while passing an empty optional clears it.
        // Background and luminance are independent here: clearing the id leaves the 0.7 in place,
        // and the reverse holds below.
        const MushafCardOptions cleared = options.copyWith({.backgroundId = std::optional<QString>()});
        QVERIFY(!cleared.backgroundId);
        QCOMPARE(cleared.backgroundLuminance, std::optional(0.7));
        const MushafCardOptions unmeasured = options.copyWith({.backgroundLuminance = std::optional<double>()});
        QVERIFY(!unmeasured.backgroundLuminance);
        QCOMPARE(unmeasured.backgroundId, options.backgroundId);
        const MushafCardOptions changed = options.copyWith({.dim = 0.1, .scale = 0.5, .shape = MushafCardShape::portrait});
        QCOMPARE(changed.dim, 0.1);
        QCOMPARE(changed.scale, 0.5);
        QCOMPARE(changed.shape, MushafCardShape::portrait);
        // The caption was switched off before copying, so a copy built from defaults would turn it
        // on again and fail.
        QVERIFY(!changed.showCaption);
    }

    void shapesHaveTheirSizesAndLabels_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QString>("label");
        QTest::newRow("square") << int(MushafCardShape::square) << QSizeF(1080, 1080) << QStringLiteral("مربّع");
        QTest::newRow("portrait") << int(MushafCardShape::portrait) << QSizeF(1080, 1350) << QStringLiteral("طولي");
        QTest::newRow("story") << int(MushafCardShape::story) << QSizeF(1080, 1920) << QStringLiteral("قصة");
    }
    void shapesHaveTheirSizesAndLabels()
    {
        QFETCH(int, shape);
        QFETCH(QSizeF, size);
        QFETCH(QString, label);
        QCOMPARE(mushafCardShapeSize(MushafCardShape(shape)), size);
        QCOMPARE(mushafCardShapeLabel(MushafCardShape(shape)), label);
    }

    void theCatalogueKeepsItsOrderAndThemes()
    {
        const QList<ShareBackground>& all = shareBackgrounds();
        QCOMPARE(all.size(), 43);
        QCOMPARE(all.first().id, kNight);
        QCOMPARE(all.last().id, QStringLiteral("sunset-clouds_04"));
        // An entry from the middle pins the order beyond the two ends.
        QCOMPARE(all.at(17).luminance, 0.086);
        QCOMPARE(all.first().assetPath, QStringLiteral("packages/mushaf_share/assets/backgrounds/libya-isha_1.webp"));
        QStringList darkInk;
        QSet<QString> ids;
        for (const ShareBackground& entry : all) {
            ids.insert(entry.id);
            QVERIFY(entry.licence.isEmpty());
            QCOMPARE(entry.credit, std::optional(QStringLiteral("صورة تجريبية")));
            // The comparison is strict, so an entry exactly at the threshold gets light ink. Names
            // are gathered in catalogue order, which the expected list must follow.
            if (entry.luminance > kCardDarkInkLuminance)
                darkInk << entry.id;
        }
        // A set drops repeats, so 43 ids from 43 entries proves that none occurs twice.
        QCOMPARE(ids.size(), 43);
        QCOMPARE(darkInk, (QStringList{"desert-dunes_01", "forest-light_02", "plain-texture_04", "plain-texture_05"}));
        const QStringList themes = shareBackgroundThemes();
        QCOMPARE(themes.size(), 14);
        QCOMPARE(themes.first(), QStringLiteral("طرابلس ليلًا"));
        QCOMPARE(themes.last(), QStringLiteral("غروب"));
        // Several entries may share a theme, yet the theme list names it once.
        QCOMPARE(themes.count(QStringLiteral("صحراء")), 1);
    }

    void lookupsAndCustomIds()
    {
        QCOMPARE(shareBackgroundById(QStringLiteral("sea-dusk_03"))->luminance, 0.593);
        QVERIFY(!shareBackgroundById(std::nullopt));
        // Ids match exactly: neither a capital letter nor a trailing space is forgiven.
        QVERIFY(!shareBackgroundById(QStringLiteral("Sea-dusk_03")));
        QVERIFY(!shareBackgroundById(QStringLiteral("sea-dusk_03 ")));
        // The path follows the prefix unchanged, its space unescaped, so stripping the prefix
        // restores it exactly.
        const QString id = customBackgroundId(QStringLiteral("/home/u/a b.png"));
        QCOMPARE(id, QStringLiteral("file:/home/u/a b.png"));
        QVERIFY(isCustomBackground(id));
        QCOMPARE(customBackgroundPath(id), std::optional(QStringLiteral("/home/u/a b.png")));
        QVERIFY(!isCustomBackground(kNight));
        QVERIFY(!customBackgroundPath(kNight));
        QVERIFY(!isCustomBackground(std::nullopt));
    }
};

// Runs without an application object, which these value checks do not need; a test that draws text
// could not use this macro.
QTEST_APPLESS_MAIN(TestCardOptions)
#include "tst_card_options.moc"
