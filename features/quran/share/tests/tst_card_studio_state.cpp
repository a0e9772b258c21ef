#include "features/quran/share/card_studio_state.h"

#include "core/platform/haptics.h"
#include "features/quran/share/card_picture_picker.h"
#include "packages/mushaf_share/share_backgrounds.h"

#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QPromise>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

using namespace sq;

namespace {

// Decodes that finish only when the test says so, in any order.
struct HeldDecodes
{
    // Unfinished promises by picture id. The value is a list because the same id can be asked for
    // again before its first decode has ended.
    QMap<QString, QList<std::shared_ptr<QPromise<QImage>>>> pending;
    // Every request in order, kept even after its decode has finished, so the tests can count how
    // often a picture was decoded.
    QStringList asked;

    CardBackgroundCache::Decode decode()
    {
        // The lambda holds a pointer to this struct, which must therefore stay in place for as
        // long as the state can ask for a picture.
        return [this](std::optional<QString> id) {
            const QString key = id.value_or(QString());
            asked << key;
            auto promise = std::make_shared<QPromise<QImage>>();
            promise->start();
            pending[key].append(promise);
            return promise->future();
        };
    }
    // Finishes the id's decodes with a picture of that colour (null: it did not decode).
    void finish(const QString& id, std::optional<QColor> colour)
    {
        // take() forgets the promises, so finishing an id twice needs a new request in between.
        // Finishing an id that was never asked for fails the test, which makes each call a check
        // that the decode was requested.
        const QList<std::shared_ptr<QPromise<QImage>>> promises = pending.take(id);
        QVERIFY2(!promises.isEmpty(), qPrintable(id));
        // Left null when no colour is given: a failed decode arrives as a null image and not as an
        // exception.
        QImage image;
        if (colour) {
            image = QImage(8, 8, QImage::Format_RGB32);
            image.fill(*colour);
        }
        for (const auto& promise : promises) {
            promise->addResult(image);
            promise->finish();
        }
        // Lets reactions queued on the event loop run now, so the caller can check the state on
        // its next line.
        QCoreApplication::processEvents();
    }
};

class FakePicker : public CardPicturePicker
{
public:
    // Set while the dialog counts as open; answer() may be called only then.
    std::shared_ptr<QPromise<std::optional<QString>>> pending;
    int opened = 0;
    QFuture<std::optional<QString>> pickPicture(QQuickItem*) override
    {
        // Counted on every call, so a second dialog opened over the first would show.
        ++opened;
        pending = std::make_shared<QPromise<std::optional<QString>>>();
        pending->start();
        return pending->future();
    }
    void answer(std::optional<QString> path)
    {
        pending->addResult(std::move(path));
        pending->finish();
        // Dropped before the events run, so that a pick started by one of them keeps its own new
        // promise.
        pending.reset();
        QCoreApplication::processEvents();
    }
};

struct Studio
{
    // The state is declared last and so destroyed first, while the decodes, picker and lists that
    // its services point to are still alive. The callbacks made in open() capture this object, so
    // it must not move afterwards.
    HeldDecodes decodes;
    FakePicker picker;
    QList<MushafCardOptions> saved;
    QList<bool> shares; // as PDF
    std::shared_ptr<QPromise<void>> sharing;
    // Messages passed to the failure callback; a share that ends well adds none.
    QStringList failures;
    std::unique_ptr<MushafCardStudioState> state;

    void open(std::optional<MushafCardOptions> initial, MushafCardSubjectPtr subject)
    {
        MushafCardStudioState::Services services;
        services.picker = &picker;
        services.decode = decodes.decode();
        // Answers at once with the same 0.8 for any picture that decoded. A luminance of 0.8 in
        // the options therefore means that the state measured the picture and stored the result.
        services.measure = [](QImage image) { return QtFuture::makeReadyFuture(image.isNull() ? 0.0 : 0.8); };
        services.save = [this](MushafCardOptions options) {
            saved << options;
            return QtFuture::makeReadyFuture();
        };
        // Keeps the list of requested decodes down to the card's own picture, which the tests
        // count exactly.
        services.thumbnails = false;
        auto share = [this](MushafCardOptions, bool asPdf, std::optional<QRectF>) {
            shares << asPdf;
            // A fresh promise for each share, left running: the export lasts until endShare() is
            // called, and that needs a share to have started.
            sharing = std::make_shared<QPromise<void>>();
            sharing->start();
            return sharing->future();
        };
        auto failure = [this](const QString& error) { failures << error; };
        state = std::make_unique<MushafCardStudioState>(std::move(initial), std::move(subject), MushafInks(),
                                                        ShareStudioTheme(), share, failure, nullptr, services);
    }
    void endShare(bool failing)
    {
        // The exception alone does not end the future; the finish() below does so for success and
        // failure alike.
        if (failing)
            sharing->setException(std::make_exception_ptr(std::runtime_error("no share")));
        sharing->finish();
        QCoreApplication::processEvents();
    }
};

// A typeset passage: the suggested shape of so short a text is the square.
MushafCardSubjectPtr typeset(bool withHeader = false)
{
    auto subject = std::make_shared<MushafCardSubject>();
    subject->text = QStringLiteral("الٓمٓ");
    if (withHeader) {
        // A box and a page size but no paths: these tests ask whether a header is there, not how
        // it is drawn.
        MushafCardHeader header;
        header.box = QRectF(0.1, 0.1, 0.8, 0.05);
        header.pageSize = QSizeF(1000, 1400);
        subject->header = header;
    }
    return subject;
}

QString writePicture(const QTemporaryDir& dir, const QString& name)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath(name);
    // The format is given outright, so the file is a PNG whatever its name ends in.
    image.save(path, "PNG");
    return path;
}

} // namespace

class TestCardStudioState : public QObject
{
    Q_OBJECT

private slots:
    // Without saved options: the night photo, veil 0.45, text 0.92, no header, the suggested
    // shape; the photo's tile is framed and its picture decoded once.
    void opensWithTheDefaults()
    {
        Studio studio;
        studio.open(std::nullopt, typeset());
        MushafCardStudioState& state = *studio.state;
        QCOMPARE(state.cardOptions().backgroundId, std::optional<QString>(QStringLiteral("libya-isha_1")));
        QCOMPARE(state.dim(), 0.45);
        QCOMPARE(state.textScale(), 0.92);
        QVERIFY(!state.headerShown());
        QVERIFY(state.dimEnabled());
        QCOMPARE(state.shapeIndex(), int(MushafCardShape::square));
        QCOMPARE(state.tiles()->idAt(state.tiles()->chosenRow()), std::optional<QString>(QStringLiteral("libya-isha_1")));
        QCOMPARE(studio.decodes.asked, QStringList{QStringLiteral("libya-isha_1")});
        // Until its decode ends, the chosen picture is only an id in the options and the card has
        // no image to show.
        QVERIFY(state.cardBackground().isNull());
        studio.decodes.finish(QStringLiteral("libya-isha_1"), QColor(Qt::black));
        QVERIFY(!state.cardBackground().isNull());
        // A catalogue picture leaves this empty even after decoding; only a picture of the user's
        // gets a measured value, as aSavedPictureOfTheUsers shows.
        QCOMPARE(state.cardOptions().backgroundLuminance, std::nullopt);
    }

    // Saved options keep their look but never their shape; their out-of-range values show
    // clamped.
    void savedOptionsTakeTheSuggestedShape()
    {
        Studio studio;
        MushafCardOptions saved;
        saved.shape = MushafCardShape::story;
        saved.backgroundId.reset();
        // Both values lie above what the sliders allow: 1.4 has to show as 1.0, and the veil's 0.9
        // as 0.85.
        saved.scale = 1.4;
        saved.dim = 0.9;
        studio.open(saved, typeset());
        QCOMPARE(studio.state->shapeIndex(), int(MushafCardShape::square));
        QCOMPARE(studio.state->textScale(), 1.0);
        QCOMPARE(studio.state->dim(), 0.85);
        QCOMPARE(studio.state->tiles()->chosenRow(), 0); // the paper
        // The paper has no picture, so opening on it must not ask for a decode.
        QVERIFY(studio.decodes.asked.isEmpty());
    }

    // A saved picture of the user's that is gone: the paper, the veil's slider disabled with
    // its value kept. One that is still there shows, but no tile is framed.
    void aSavedPictureOfTheUsers()
    {
        QTemporaryDir dir;
        const QString kept = customBackgroundId(writePicture(dir, QStringLiteral("kept.png")));
        const QString gone = customBackgroundId(dir.filePath(QStringLiteral("gone.png")));
        for (const QString& id : {gone, kept}) {
            Studio studio;
            MushafCardOptions saved;
            saved.backgroundId = id;
            saved.dim = 0.3;
            studio.open(saved, typeset());
            // The missing file is decoded too, or finish() would fail here: the state learns that
            // it is gone from the null image.
            studio.decodes.finish(id, id == kept ? std::optional<QColor>(Qt::darkCyan) : std::nullopt);
            const MushafCardStudioState& state = *studio.state;
            if (id == gone) {
                QCOMPARE(state.cardOptions().backgroundId, std::nullopt);
                QVERIFY(!state.dimEnabled());
                // The saved 0.3 outlives the fall to the paper, ready for the next picture.
                QCOMPARE(state.dim(), 0.3);
                QCOMPARE(state.tiles()->chosenRow(), 0);
            } else {
                QCOMPARE(state.cardOptions().backgroundId, std::optional<QString>(kept));
                QVERIFY(!state.cardBackground().isNull());
                QCOMPARE(state.cardOptions().backgroundLuminance, std::optional<double>(0.8)); // measured
                // No row carries this id: a picture that comes from the saved options is not added
                // to the strip, unlike one picked in the studio.
                QCOMPARE(state.tiles()->chosenRow(), -1);
            }
        }
    }

    // The paper disables the veil; any picture enables it again with the same value. A
    // picture chosen again is not decoded again.
    void thePaperDisablesTheVeil()
    {
        Studio studio;
        studio.open(std::nullopt, typeset());
        MushafCardStudioState& state = *studio.state;
        studio.decodes.finish(QStringLiteral("libya-isha_1"), QColor(Qt::black));
        // Set while a photo is shown and the slider works; the rest of the test follows this 0.6
        // through the paper and back.
        state.setDim(0.6);
        state.chooseTile(0);
        QVERIFY(!state.dimEnabled());
        QVERIFY(state.cardBackground().isNull());
        state.setDim(0.1); // a disabled slider moves nothing
        QCOMPARE(state.dim(), 0.6);
        // Looks the row up by id, so the test does not depend on the catalogue's order. It starts
        // at 2 because rows 0 and 1 are the paper and the pictures button.
        const int dunes = [&] {
            for (int row = 2; row < state.tiles()->rowCount(); ++row) {
                if (state.tiles()->idAt(row) == std::optional<QString>(QStringLiteral("desert-dunes_01")))
                    return row;
            }
            return -1;
        }();
        state.chooseTile(dunes);
        QVERIFY(state.dimEnabled());
        QCOMPARE(state.dim(), 0.6);
        QCOMPARE(state.tiles()->chosenRow(), dunes);
        studio.decodes.finish(QStringLiteral("desert-dunes_01"), QColor(Qt::yellow));
        state.chooseBackground(QStringLiteral("libya-isha_1"));
        // Two requests in all, the first photo and the dunes. Going back to the first photo adds
        // none, and its black picture is there at once without another finish().
        QCOMPARE(studio.decodes.asked.size(), 2);
        QCOMPARE(state.cardBackground().pixelColor(0, 0), QColor(Qt::black));
    }

    // Two quick taps: whichever decode finishes first, the second choice ends current.
    void theLastChoiceWins_data()
    {
        QTest::addColumn<bool>("secondFirst");
        QTest::newRow("in order") << false;
        QTest::newRow("the second first") << true;
    }
    void theLastChoiceWins()
    {
        QFETCH(bool, secondFirst);
        Studio studio;
        MushafCardOptions saved;
        // Opens on the paper, so the only decodes waiting are those of the two taps below.
        saved.backgroundId.reset();
        studio.open(saved, typeset());
        MushafCardStudioState& state = *studio.state;
        state.chooseBackground(QStringLiteral("sea-dusk_04"));
        state.chooseBackground(QStringLiteral("sunset-clouds_01"));
        if (secondFirst) {
            studio.decodes.finish(QStringLiteral("sunset-clouds_01"), QColor(Qt::red));
            studio.decodes.finish(QStringLiteral("sea-dusk_04"), QColor(Qt::blue));
        } else {
            studio.decodes.finish(QStringLiteral("sea-dusk_04"), QColor(Qt::blue));
            studio.decodes.finish(QStringLiteral("sunset-clouds_01"), QColor(Qt::red));
        }
        // Red belongs to the second tap. With the second decode finished first, the blue one
        // arrives late and must not replace it.
        QCOMPARE(state.cardBackground().pixelColor(0, 0), QColor(Qt::red));
        // The picture that lost is still kept in the cache, so its decode was not wasted.
        QVERIFY(state.cache().holds(QStringLiteral("sea-dusk_04")));
    }

    // A picture picked twice has one tile, at the front, chosen; each pick ticks once. A
    // cancelled pick changes nothing; a second tap while the dialog is open opens no other.
    void picking()
    {
        QTemporaryDir dir;
        const QString first = writePicture(dir, QStringLiteral("a.png"));
        const QString second = writePicture(dir, QStringLiteral("b.png"));
        int ticks = 0;
        // The sink is shared by the whole program and holds a reference to the local counter, so
        // it is cleared further down, before the counter goes away. Only selection clicks add to
        // the count.
        Haptics::setSink([&](HapticKind kind) { ticks += kind == HapticKind::SelectionClick; });
        Studio studio;
        studio.open(std::nullopt, typeset());
        MushafCardStudioState& state = *studio.state;
        CardBackgroundTiles& tiles = *state.tiles();
        const int rows = tiles.rowCount();
        // Row 1 is the pictures button: choosing it opens the dialog and leaves the card's
        // background alone.
        state.chooseTile(1);
        QVERIFY(state.picking());
        state.chooseTile(1);
        QCOMPARE(studio.picker.opened, 1);
        studio.picker.answer(std::nullopt);
        QVERIFY(!state.picking());
        QCOMPARE(tiles.rowCount(), rows);
        QCOMPARE(state.cardOptions().backgroundId, std::optional<QString>(QStringLiteral("libya-isha_1")));
        // Picks a, b and then a again. The third pick moves a back to the front and adds no tile,
        // which leaves a, b and two more rows than at the start.
        for (const QString& path : {first, second, first}) {
            state.pickPicture();
            studio.picker.answer(path);
        }
        QCOMPARE(tiles.recent(), (QStringList{customBackgroundId(first), customBackgroundId(second)}));
        QCOMPARE(tiles.rowCount(), rows + 2);
        // Picked pictures stand right after the paper and the button, so the newest is at row 2.
        QCOMPARE(tiles.chosenRow(), 2);
        QCOMPARE(tiles.kindAt(2), CardBackgroundTiles::Kind::recent);
        // One for each of the three completed picks; the cancelled one and the ignored second tap
        // gave none.
        QCOMPARE(ticks, 3);
        Haptics::setSink({});
        // The picture that no longer decodes leaves the strip and the card falls to the paper.
        studio.decodes.finish(customBackgroundId(first), std::nullopt);
        // The picture b, for which no result has come, keeps its tile.
        QCOMPARE(tiles.recent(), QStringList{customBackgroundId(second)});
        QCOMPARE(state.cardOptions().backgroundId, std::nullopt);
        QVERIFY(!state.dimEnabled());
    }

    // One export at a time: the options are saved first, a second tap does nothing, and both
    // buttons come back after success or failure (the failure handed on).
    void oneExportAtATime_data()
    {
        QTest::addColumn<bool>("failing");
        QTest::newRow("shared") << false;
        QTest::newRow("failed") << true;
    }
    void oneExportAtATime()
    {
        QFETCH(bool, failing);
        Studio studio;
        studio.open(std::nullopt, typeset());
        MushafCardStudioState& state = *studio.state;
        // A value other than the default, to show below that the saved options are the ones on
        // screen at the time of the export.
        state.setTextScale(0.7);
        state.share(true);
        QCOMPARE(state.exporting(), QStringLiteral("pdf"));
        // Both kinds are tried while the PDF is under way: a running export blocks the other
        // button as well as its own.
        state.share(false);
        state.share(true);
        // No events have been processed since share(), so with a save that is ready at once the
        // sharing starts within that call.
        QCOMPARE(studio.shares, QList<bool>{true});
        QCOMPARE(studio.saved.size(), 1);
        QCOMPARE(studio.saved.first().scale, 0.7);
        studio.endShare(failing);
        QCOMPARE(state.exporting(), QString());
        QCOMPARE(studio.failures.size(), failing ? 1 : 0);
        // Shows that the studio can export again, after a failure too. This share is never ended;
        // the state is destroyed before its promise.
        state.share(false);
        QCOMPARE(state.exporting(), QStringLiteral("image"));
        QCOMPARE(studio.shares, (QList<bool>{true, false}));
    }

    // Header chips only for a passage with a header; closing without an export saves nothing
    // and drops every picture, and results that come later change nothing.
    void headersAndClosing()
    {
        Studio plain;
        plain.open(std::nullopt, typeset());
        QVERIFY(!plain.state->hasHeader());
        Studio studio;
        studio.open(std::nullopt, typeset(true));
        MushafCardStudioState& state = *studio.state;
        QVERIFY(state.hasHeader());
        state.showHeader(true);
        QVERIFY(state.cardOptions().showHeader);
        state.chooseShape(int(MushafCardShape::story));
        // Closed while the opening picture is still being decoded, so the finish() below delivers
        // a result to a studio that no longer wants it.
        state.close();
        studio.decodes.finish(QStringLiteral("libya-isha_1"), QColor(Qt::black));
        QVERIFY(state.cardBackground().isNull());
        // The late picture must not enter the cache either, or it would be held after closing.
        QCOMPARE(state.cache().heldCount(), 0);
        // The header and shape were changed above, yet only an export saves.
        QVERIFY(studio.saved.isEmpty());
        QCOMPARE(state.cardOptions().showCaption, true); // never offered, kept as they came
    }

    // The tiles: the paper, the pictures button, then every catalogue picture grouped by theme.
    void theStripsOrder()
    {
        CardBackgroundTiles tiles(false);
        QCOMPARE(tiles.rowCount(), 2 + int(shareBackgrounds().size()));
        QCOMPARE(tiles.kindAt(0), CardBackgroundTiles::Kind::paper);
        QCOMPARE(tiles.kindAt(1), CardBackgroundTiles::Kind::pictures);
        QStringList themes;
        // Notes a theme whenever it differs from the row before. A theme split into two groups
        // would be listed twice (A, A, B, A gives A, B, A) and the comparison below would fail.
        for (int row = 2; row < tiles.rowCount(); ++row) {
            const QString theme = tiles.data(tiles.index(row), CardBackgroundTiles::ThemeRole).toString();
            if (themes.isEmpty() || themes.last() != theme)
                themes << theme;
        }
        QCOMPARE(themes, shareBackgroundThemes());
        QCOMPARE(tiles.idAt(2), std::optional<QString>(shareBackgrounds().first().id));
    }

    void theExportBarStacks_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("image");
        QTest::addColumn<double>("pdf");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("wide") << 400.0 << 90.0 << 50.0 << true;
        // This row and the next two pin the limit from each side: at a width of 284 a label of 90
        // fits, one pixel less in width does not, and neither does a label of 91. The last of them
        // makes the PDF label the wider one, so it is the larger of the two that decides, not the
        // first.
        QTest::newRow("exactly fits") << 284.0 << 90.0 << 50.0 << true; // 138 ≤ 138
        QTest::newRow("a pixel short") << 283.0 << 90.0 << 50.0 << false;
        QTest::newRow("the wider label counts") << 284.0 << 50.0 << 91.0 << false;
        QTest::newRow("narrow") << 200.0 << 90.0 << 50.0 << false;
    }
    void theExportBarStacks()
    {
        QFETCH(double, width);
        QFETCH(double, image);
        QFETCH(double, pdf);
        QFETCH(bool, sideBySide);
        QCOMPARE(studioExportBarSideBySide(width, image, pdf), sideBySide);
    }
};

QTEST_MAIN(TestCardStudioState)
#include "tst_card_studio_state.moc"
