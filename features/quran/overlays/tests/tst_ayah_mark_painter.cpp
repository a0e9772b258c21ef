/*
 * Checks the ayah mark painter in two ways. The pixel tests paint marks onto a transparent image
 * the size of kPage, so that a page fraction times 1000 is a pixel, and read back colours and
 * alphas. The repaint tests compare two sets of inputs, or count the requests a live item makes as
 * its properties are written. The helpers build regions and marks for surah 2 on page 3, so a
 * region and a mark meet when their ayah numbers agree.
 */
#include "features/quran/overlays/ayah_ink_lines.h"
#include "features/quran/overlays/ayah_mark_painter.h"
#include "features/quran/overlays/tests/overlay_fixtures.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;

namespace {

// Ayah text on page 3 from y 100 to 140, x from left to right in thousandths.
LibyanAyahRegion markedLineAyah(int ayah, double left, double right)
{
    // The second box, of kind marker, lies at x 20..50, well clear of the text boxes used below.
    return ayahOn(3, {box(left, 0.1, right, 0.14), box(0.02, 0.1, 0.05, 0.14, u"marker"_qs)}, 2, ayah);
}

AyahMark markOf(int ayah, int colour, QString note = {})
{
    AyahMark mark;
    mark.surah = 2;
    mark.ayah = ayah;
    mark.colour = colour;
    mark.note = std::move(note);
    return mark;
}

QHash<QString, AyahMark> marksOf(std::initializer_list<AyahMark> marks)
{
    QHash<QString, AyahMark> map;
    // Keyed by the mark's own id; a second mark with the same id would replace the first.
    for (const AyahMark& mark : marks)
        map.insert(mark.id(), mark);
    return map;
}

QImage paintedMarks(const AyahMarkPainter::Inputs& inputs)
{
    QImage image(1000, 1000, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the alpha checks need a start of 0.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    AyahMarkPainter::paintMarks(painter, inputs);
    painter.end();
    return image;
}

bool blankImage(const QImage& image)
{
    // Every fifth pixel each way is enough here, as a wash in these tests would be tens of pixels
    // high and hundreds wide.
    for (int y = 0; y < image.height(); y += 5) {
        for (int x = 0; x < image.width(); x += 5) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

AyahMarkPainter::Inputs pageThreeInputs(QList<LibyanAyahRegion> regions, QHash<QString, AyahMark> marks)
{
    AyahMarkPainter::Inputs inputs;
    inputs.regions = std::move(regions);
    inputs.marks = std::move(marks);
    inputs.page = 3;
    inputs.pageRect = kPage;
    return inputs;
}

} // namespace

class TestAyahMarkPainter : public QObject
{
    Q_OBJECT

private slots:
    void washesWithTheClampedPaletteColour_data()
    {
        // The rows pin both ends of the clamp, 9 down to entry 5 and -1 up to entry 0, and 2 shows
        // that an index in range is kept.
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");
        QTest::newRow("9 is orange") << 9 << 5;
        QTest::newRow("-1 is gold") << -1 << 0;
        QTest::newRow("2 is blue") << 2 << 2;
    }
    void washesWithTheClampedPaletteColour()
    {
        QFETCH(int, index);
        QFETCH(int, expected);
        const QColor wash = QColor::fromRgba(AyahMarkPalette::entries()[size_t(expected)].wash);
        // Checks the lookup by itself first, so that a failure further down points at the
        // painting.
        QCOMPARE(AyahMarkPainter::washColour(index), wash);
        const QImage image = paintedMarks(pageThreeInputs({markedLineAyah(7, 0.3, 0.6)}, marksOf({markOf(7, index)})));
        // Inside the line the wash is its colour, once (within the rounding of a faint alpha).
        const QColor inside = image.pixelColor(450, 120);
        QVERIFY(std::abs(inside.alpha() - wash.alpha()) <= 1);
        // The colour channels get a wider tolerance than the alpha: at a low alpha, one rounding
        // step in the blended value becomes several steps in the colour read back.
        for (auto channel : {&QColor::red, &QColor::green, &QColor::blue})
            QVERIFY2(std::abs((inside.*channel)() - (wash.*channel)()) <= 4, qPrintable(inside.name() + u" vs "_qs + wash.name()));
    }

    // The line's ink box grows by 1.5 on every side: the wash reaches past it, and no
    // further than the growth and the rounding allow.
    void growsEachLineByOneAndAHalf()
    {
        const LibyanAyahRegion ayah = markedLineAyah(7, 0.3, 0.6);
        const QList<QRectF> lines = mergedInkLineRectsForLibyanAyah(ayah, kPage, 3);
        // The edge checks below use the first rectangle only, so there must be exactly one.
        QCOMPARE(lines.size(), 1);
        const QRectF line = lines.first();
        const QImage image = paintedMarks(pageThreeInputs({ayah}, marksOf({markOf(7, 1)})));
        const int mid = int(line.center().y());
        // For a right edge at 600 the wash ends at 601.5: pixel 601 is half covered and still
        // shows, while pixel 603 lies wholly outside.
        QVERIFY(qAlpha(image.pixel(int(line.right()) + 1, mid)) > 0);
        QVERIFY(qAlpha(image.pixel(int(line.left()) - 1, mid)) > 0);
        QCOMPARE(qAlpha(image.pixel(int(line.right()) + 3, mid)), 0);
        // Above the line the same growth applies: for a top at 100 the wash starts at 98.5, so
        // pixel row 97 stays clear.
        QCOMPARE(qAlpha(image.pixel(int(line.center().x()), int(line.top()) - 3)), 0);
    }

    void paintsNothingWithoutMarksOrRegions_data()
    {
        QTest::addColumn<bool>("withRegions");
        QTest::addColumn<bool>("withMarks");
        QTest::addColumn<int>("markedAyah");
        // Each row takes away one condition for a wash: the regions, the marks, or a mark whose
        // ayah matches a region.
        QTest::newRow("marks but no regions") << false << true << 7;
        QTest::newRow("regions but no marks") << true << false << 7;
        QTest::newRow("marks of ayahs not on the page") << true << true << 99;
    }
    void paintsNothingWithoutMarksOrRegions()
    {
        QFETCH(bool, withRegions);
        QFETCH(bool, withMarks);
        QFETCH(int, markedAyah);
        QList<LibyanAyahRegion> regions;
        if (withRegions)
            regions = {markedLineAyah(7, 0.3, 0.6)};
        QHash<QString, AyahMark> marks;
        if (withMarks)
            marks = marksOf({markOf(markedAyah, 1)});
        QVERIFY(blankImage(paintedMarks(pageThreeInputs(regions, marks))));
    }

    // Two marked neighbours whose grown lines overlap: each is filled once, so the overlap
    // is darker than either alone.
    void overlappingWashesAddUp()
    {
        const QImage image = paintedMarks(pageThreeInputs({markedLineAyah(7, 0.3, 0.5), markedLineAyah(8, 0.49, 0.7)},
                                                          marksOf({markOf(7, 1), markOf(8, 1)})));
        // At x 400 only ayah 7 is painted; x 495 lies in the shared strip 490..500. Two layers of
        // alpha 60 would blend to about 106.
        const int alone = qAlpha(image.pixel(400, 120));
        const int both = qAlpha(image.pixel(495, 120));
        QVERIFY2(both > alone, qPrintable(QStringLiteral("%1 vs %2").arg(both).arg(alone)));
    }

    void repaintsOnlyForWhatItDraws_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("repaint");
        QTest::newRow("same inputs") << "same" << false;
        QTest::newRow("a note changed") << "note" << false;
        // Equal content is not enough to skip a repaint here: the regions must still be the same
        // list.
        QTest::newRow("equal regions in a new list") << "regions" << true;
        QTest::newRow("a colour changed") << "colour" << true;
        QTest::newRow("a mark added") << "added" << true;
        // The number of marks stays at two, so comparing counts alone would miss this change.
        QTest::newRow("a mark swapped for another, same count") << "swapped" << true;
        QTest::newRow("the page") << "page" << true;
        QTest::newRow("the rectangle") << "rect" << true;
    }
    void repaintsOnlyForWhatItDraws()
    {
        QFETCH(QString, what);
        QFETCH(bool, repaint);
        const AyahMarkPainter::Inputs before
            = pageThreeInputs({markedLineAyah(7, 0.3, 0.6)}, marksOf({markOf(7, 1, u"a"_qs), markOf(8, 2)}));
        // The copy shares its list storage with `before`, which is why the "same" row expects no
        // repaint. The "regions" case builds its list from iterators to get storage of its own.
        AyahMarkPainter::Inputs after = before;
        if (what == "note")
            after.marks = marksOf({markOf(7, 1, u"changed"_qs), markOf(8, 2)});
        else if (what == "regions")
            after.regions = QList<LibyanAyahRegion>(before.regions.cbegin(), before.regions.cend());
        else if (what == "colour")
            after.marks = marksOf({markOf(7, 4, u"a"_qs), markOf(8, 2)});
        else if (what == "added")
            after.marks = marksOf({markOf(7, 1, u"a"_qs), markOf(8, 2), markOf(9, 0)});
        else if (what == "swapped")
            after.marks = marksOf({markOf(7, 1, u"a"_qs), markOf(9, 2)});
        else if (what == "page")
            after.page = 4;
        else if (what == "rect")
            after.pageRect = QRectF(0, 0, 900, 1000);
        QCOMPARE(AyahMarkPainter::shouldRepaint(before, after), repaint);
    }

    // The item follows the same rule for its property writes, including the leaf's list form.
    void itemRequestsRepaintsByTheRule()
    {
        AyahMarkPainter item;
        item.setPage(3);
        item.setPageRect(kPage);
        const QList<LibyanAyahRegion> regions{markedLineAyah(7, 0.3, 0.6)};
        item.setRegions(regions);
        // Taken after the setup writes, so that the requests they make don't count.
        const int base = item.repaintRequests();
        // The same list again, sharing its storage, must not ask for a repaint.
        item.setRegions(regions);
        QCOMPARE(item.repaintRequests(), base);
        // A list of maps with surah, ayah, colour and note, as setMarksValue() accepts it. The
        // first write adds a mark and so costs one request.
        const QVariantList listed{QVariantMap{{u"surah"_qs, 2}, {u"ayah"_qs, 7}, {u"colour"_qs, 3}, {u"note"_qs, u"x"_qs}}};
        item.setMarksValue(listed);
        QCOMPARE(item.repaintRequests(), base + 1);
        QCOMPARE(item.markCount(), 1);
        QVariantList noteOnly = listed;
        QVariantMap changed = noteOnly.first().toMap();
        changed[u"note"_qs] = u"y"_qs;
        noteOnly[0] = changed;
        // Only the note differs from the marks now held, so the count must stand still.
        item.setMarksValue(noteOnly);
        QCOMPARE(item.repaintRequests(), base + 1);
        // The map keeps the new note, so colour is the only difference from the previous write and
        // accounts for the second request.
        changed[u"colour"_qs] = 5;
        item.setMarksValue(QVariantList{changed});
        QCOMPARE(item.repaintRequests(), base + 2);
    }
};

// Runs without a GUI application: the tests paint into a QImage and open no window.
QTEST_GUILESS_MAIN(TestAyahMarkPainter)
#include "tst_ayah_mark_painter.moc"
