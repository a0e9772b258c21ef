// The tray tafsir's rules: which books the tray offers and in what order, the blocks of a
// book that cover the ayah, the range of ayahs a shared passage explains, the ayah's own part
// of it, and whether the compact head has room for the books' chips.

#include "core/ayah_numbering/ayah_numbering.h"
#include "core/numerals/numerals.h"
#include "data/library/library_index.h"
#include "data/tafsir/tafsir_content.h"
#include "features/quran/study/study_tafsir_card.h"
#include "features/quran/study/study_tafsir_content.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

LibraryBook book(const QString& id, int sortOrder, LibraryBookStatus status = LibraryBookStatus::available,
                 LibraryBookType type = LibraryBookType::tafsirBook)
{
    LibraryBook b;
    b.id = id;
    b.titleAr = u"كتاب "_s + id;
    b.type = type;
    b.status = status;
    b.sortOrder = sortOrder;
    return b;
}

TafsirAyah entry(int surah, int ayah, const QString& text)
{
    return TafsirAyah{TafsirAyah::defaultId(surah, ayah), surah, ayah, text};
}

QString qalun(int surah, int hafs, bool last)
{
    const QList<int> numbers = qalunAyahNumbersForTafsir(surah, hafs);
    return QString::number(last ? numbers.last() : numbers.first());
}

} // namespace

class TstStudyTafsirRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setNumeralsUseEastern(false); }

    // The simplified tafsir first whatever its sort order, then by sort order; books not
    // available and placeholders left out.
    void books()
    {
        LibraryIndex index;
        index.books = {book(u"late"_s, 9), book(u"soon"_s, 1, LibraryBookStatus::comingSoon),
                       book(u"tafsir_muyassar"_s, 5), book(u"early"_s, 2),
                       book(u"held"_s, 0, LibraryBookStatus::available, LibraryBookType::placeholder),
                       book(u"pack"_s, 20, LibraryBookStatus::downloadable)};
        QStringList ids;
        for (const TrayTafsirBook& b : trayTafsirBooks(index))
            ids << b.id;
        QCOMPARE(ids, QStringList({u"tafsir_muyassar"_s, u"early"_s, u"late"_s}));
        QVERIFY(trayTafsirBooks(LibraryIndex()).isEmpty());
    }

    // The blocks holding one of the ayah numbers, of the surah, with text: a passage shared
    // by 5..7 is one block; a blank one and another surah's are left out.
    void blocks()
    {
        const QString shared = u"{5} أول. {6} ثان. {7} ثالث."_s;
        const QList<TafsirAyah> entries{entry(2, 4, u"رابع"_s),  entry(2, 5, shared),          entry(2, 6, shared),
                                        entry(2, 7, shared),     entry(2, 8, u"   "_s),        entry(3, 6, u"غيرها"_s)};
        const QList<TafsirBlock> six = trayTafsirBlocks(entries, 2, {6});
        QCOMPARE(six.size(), 1);
        QCOMPARE(six.first().first.ayah, 5);
        QCOMPARE(six.first().lastAyah, 7);
        QVERIFY(trayTafsirBlocks(entries, 2, {8}).isEmpty());
        QCOMPARE(trayTafsirBlocks(entries, 2, {4, 5}).size(), 2);
        QVERIFY(trayTafsirBlocks(entries, 2, {}).isEmpty());
    }

    // A passage shared by several ayahs names their range in the edition's numbering, with its
    // ayah's part found by its marker; a passage of one ayah has neither.
    void passage()
    {
        const QString shared = u"  {5} أول. {6} ثان. {7} ثالث.  "_s;
        const QList<TafsirAyah> entries{entry(2, 5, shared), entry(2, 6, shared), entry(2, 7, shared),
                                        entry(2, 9, u" وحدها "_s)};
        TrayStudyRequest request{2, 0, {6}};
        request.ayah = qalun(2, 6, false).toInt();
        const TrayTafsirPassage p = trayTafsirPassage(trayTafsirBlocks(entries, 2, {6}), request, {});
        QCOMPARE(p.text, shared.trimmed());
        QCOMPARE(p.range, std::optional<QString>(u"تفسير الآيات %1–%2 معًا"_s.arg(qalun(2, 5, false), qalun(2, 7, true))));
        QVERIFY(p.focusStart > 0);
        QVERIFY(p.focusEnd < p.text.size());
        QVERIFY(p.text.mid(p.focusStart, p.focusEnd - p.focusStart).contains(u"ثان"_s));
        QVERIFY(!p.text.mid(p.focusStart, p.focusEnd - p.focusStart).contains(u"أول"_s));

        TrayStudyRequest alone{2, qalun(2, 9, false).toInt(), {9}};
        const TrayTafsirPassage one = trayTafsirPassage(trayTafsirBlocks(entries, 2, {9}), alone, {});
        QCOMPARE(one.text, u"وحدها"_s);
        QVERIFY(!one.range);
        QCOMPARE(one.focusStart, -1);

        const TrayTafsirPassage none = trayTafsirPassage({}, alone, {});
        QCOMPARE(none, TrayTafsirPassage());
    }

    // Two blocks (two ayah numbers of one edition ayah) are joined by a blank line, the range
    // over both.
    void twoBlocksJoined()
    {
        const QList<TafsirAyah> entries{entry(2, 5, u"أ"_s), entry(2, 6, u"ب"_s)};
        const TrayStudyRequest request{2, qalun(2, 5, false).toInt(), {5, 6}};
        const TrayTafsirPassage p = trayTafsirPassage(trayTafsirBlocks(entries, 2, {5, 6}), request, {});
        QCOMPARE(p.text, u"أ\n\nب"_s);
        const bool oneAyah = qalun(2, 5, false) == qalun(2, 6, true);
        QCOMPARE(p.range.has_value(), !oneAyah);
    }

    void chipsWidth()
    {
        const auto tens = [](const QString& t) { return t.size() * 10.0 - 0.5; };
        // 8 + (20 + 42) + (30 + 42 + 22)
        QCOMPARE(trayTafsirChipsWidth({u"ab"_s, u"cde"_s}, 1, tens), 164.0);
        QCOMPARE(trayTafsirChipsWidth({}, -1, tens), 8.0);
    }

    void showsChips_data()
    {
        QTest::addColumn<int>("books");
        QTest::addColumn<double>("chips");
        QTest::addColumn<double>("free");
        QTest::addColumn<bool>("shown");
        QTest::newRow("one book: the picker") << 1 << 10.0 << 1000.0 << false;
        QTest::newRow("no book") << 0 << 8.0 << 1000.0 << false;
        QTest::newRow("too wide by a pixel") << 3 << 500.0 << 587.0 << false;
        QTest::newRow("fits exactly") << 3 << 500.0 << 588.0 << true;
    }
    void showsChips()
    {
        QFETCH(int, books);
        QFETCH(double, chips);
        QFETCH(double, free);
        QTEST(trayTafsirShowsChips(books, chips, free), "shown");
    }
};

QTEST_GUILESS_MAIN(TstStudyTafsirRules)
#include "tst_study_tafsir_rules.moc"
