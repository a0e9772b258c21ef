// The tafsir under the ayahs' rules: the remembered place, the place on a printed page, the
// ayah index, a surah's passages under their last ayahs, the print's own texts and the turn of
// the reader once the screen has closed.

#include "core/prefs/preference_store.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "features/library/mushaf_ayah_index.h"
#include "features/library/tafsir_under_ayah_text.h"
#include "features/library/tafsir_under_ayahs_memory.h"
#include "features/library/tafsir_under_ayahs_opener.h"
#include "features/library/tafsir_under_place_on_page.h"
#include "features/library/tafsir_under_surah.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/controller/tests/future_wait.h"
#include "features/quran/controller/tests/small_mushaf.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;
using namespace Qt::Literals::StringLiterals;


namespace {

using Place = std::optional<TafsirUnderPlace>;

// The lambda holds only the pointer, so the store must outlive every lookup made from it. A null
// store passes through unchanged, which gives the tests their case of a lookup that succeeds and
// yields nothing.
TafsirUnderAyahsMemory::StoreLookup lookupOf(PreferenceStore* store)
{
    return [store] { return QtFuture::makeReadyFuture(store); };
}

// Stops the whole run when the future does not finish, since result() on an unfinished future
// would block. result() also rethrows a stored exception, so a load that let its store's error
// through would not pass as an empty place.
template <class T>
T resultOf(const QFuture<T>& future)
{
    if (!finish(future))
        qFatal("a future did not finish");
    return future.result();
}

// Rows are numbered from 1 to count without gaps, so the last row's ayah number equals the size of
// the surah.
QList<VerseModel> verses(int surah, int count)
{
    QList<VerseModel> rows;
    for (int ayah = 1; ayah <= count; ++ayah)
        rows.append(VerseModel{surah, ayah, u"آية %1"_s.arg(ayah), std::nullopt});
    return rows;
}

TafsirAyah entry(int surah, int ayah, const QString& text)
{
    return TafsirAyah{TafsirAyah::defaultId(surah, ayah), surah, ayah, text};
}

// Flattens the passages to one comparable line, each as "key:first-last text": a passage over 5 to
// 7 kept under 7 reads "7:5-7 ...". The text goes in by the last arg(), so a percent sign in it is
// never taken for a marker.
QString passagesText(const TafsirUnderSurah& laid)
{
    QStringList out;
    for (auto it = laid.passagesByLastAyah.cbegin(); it != laid.passagesByLastAyah.cend(); ++it) {
        // One key can hold several passages, as when two ayahs of the book fall on one of the
        // print, so the key is repeated for each.
        for (const TafsirUnderPassage& p : it.value())
            out << u"%1:%2-%3 %4"_s.arg(it.key()).arg(p.firstAyah).arg(p.lastAyah).arg(p.text);
    }
    return out.join(u" | "_s);
}

// Writes each ayah whose tafsir stands further down with the ayah it stands under: a passage over
// 5 to 7 gives "5>7 6>7". Ayah 7 itself has no entry.
QString continuesText(const TafsirUnderSurah& laid)
{
    QStringList out;
    for (auto it = laid.continuesTo.cbegin(); it != laid.continuesTo.cend(); ++it)
        out << u"%1>%2"_s.arg(it.key()).arg(it.value());
    return out.join(u' ');
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot once per row of the slot named like it
// with _data added. The two names must therefore change together.
class TestTafsirUnderAyahs : public QObject
{
    Q_OBJECT

private slots:
    void storedPlaceTexts_data();
    void storedPlaceTexts();
    void aStoreThatCannotBeHadRemembersNothing();
    void placeOnAPage_data();
    void placeOnAPage();
    void indexClampsOntoTheMushaf_data();
    void indexClampsOntoTheMushaf();
    void indexAndPlaceRoundTrip();
    void passagesUnderTheirLastAyah_data();
    void passagesUnderTheirLastAyah();
    void absurdBookNumbersCostNothing();
    void thePrintsOwnTextsOfAlGhafir();
    void typedAyahNumberSplitsOff_data();
    void typedAyahNumberSplitsOff();
    void returnPageAfterClosing_data();
    void returnPageAfterClosing();
    void closingTurnsTheReaderOnlyOffTheAyahsPages_data();
    void closingTurnsTheReaderOnlyOffTheAyahsPages();
};

// The stored value is a QVariant so that one table can carry a text, a number and no value at all.
// An empty Place is the expected answer for whatever cannot be read as two numbers around one
// colon.
void TestTafsirUnderAyahs::storedPlaceTexts_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<Place>("expected");
    QTest::newRow("surah and ayah") << QVariant(u"2:255"_s) << Place(TafsirUnderPlace{2, 255});
    QTest::newRow("a part not a number") << QVariant(u"a:1"_s) << Place();
    QTest::newRow("no colon") << QVariant(u"1"_s) << Place();
    QTest::newRow("two colons") << QVariant(u"1:2:3"_s) << Place();
    QTest::newRow("an empty part") << QVariant(u"2:"_s) << Place();
    QTest::newRow("nothing stored") << QVariant() << Place();
    QTest::newRow("another type") << QVariant(qint64(7)) << Place();
}

// Puts the raw value under the memory's own key, past save(), so that load() meets texts save()
// would not write.
void TestTafsirUnderAyahs::storedPlaceTexts()
{
    QFETCH(QVariant, stored);
    QFETCH(Place, expected);
    MemoryPreferenceStore store;
    const QString key = QString::fromLatin1(TafsirUnderAyahsMemory::kKey);
    // An invalid variant matches neither branch and leaves the key unset, which is the "nothing
    // stored" row.
    if (stored.typeId() == QMetaType::QString)
        store.setString(key, stored.toString());
    else if (stored.isValid())
        store.setInt(key, stored.toLongLong());
    QCOMPARE(resultOf(TafsirUnderAyahsMemory::load(lookupOf(&store))), expected);

    // What is saved reads back as itself.
    TafsirUnderAyahsMemory::save({3, 14}, lookupOf(&store));
    // save() hands back nothing the test waits on, so pending work is run before the store is
    // read. In the malformed rows this also shows that a bad old value is simply replaced by the
    // new one.
    drain();
    QCOMPARE(store.getString(key), std::optional(u"3:14"_s));
    QCOMPARE(resultOf(TafsirUnderAyahsMemory::load(lookupOf(&store))), Place(TafsirUnderPlace{3, 14}));
}

// Covers three ways of having no store: a future that fails, a lookup that throws before it
// returns a future, and a lookup that yields null. Loading must turn each into an empty place.
void TestTafsirUnderAyahs::aStoreThatCannotBeHadRemembersNothing()
{
    const TafsirUnderAyahsMemory::StoreLookup failing = [] {
        return QtFuture::makeExceptionalFuture<PreferenceStore*>(std::make_exception_ptr(std::runtime_error("no store")));
    };
    // The return type is spelled out because a body that only throws would be deduced as void and
    // would not convert to a StoreLookup.
    const TafsirUnderAyahsMemory::StoreLookup throwing = []() -> QFuture<PreferenceStore*> {
        throw std::runtime_error("no store");
    };
    QCOMPARE(resultOf(TafsirUnderAyahsMemory::load(failing)), Place());
    QCOMPARE(resultOf(TafsirUnderAyahsMemory::load(throwing)), Place());
    QCOMPARE(resultOf(TafsirUnderAyahsMemory::load(lookupOf(nullptr))), Place());
    // Nothing is compared after the two saves: the test passes as long as no exception escapes
    // from them or from the work that drain() runs.
    TafsirUnderAyahsMemory::save({1, 1}, failing);
    TafsirUnderAyahsMemory::save({1, 1}, throwing);
    drain();
}

// The rows fix the order of choice: the remembered place if it is on the page, else the page's
// first ayah, else the remembered place even though it lies elsewhere, else nothing.
void TestTafsirUnderAyahs::placeOnAPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<Place>("expected");
    // Page 4 holds al-Baqarah 12 (begun on page 3) to 20.
    QTest::newRow("the remembered place on the page") << 4 << u"2:15"_s << Place(TafsirUnderPlace{2, 15});
    QTest::newRow("an ayah begun on the page before") << 4 << u"2:12"_s << Place(TafsirUnderPlace{2, 12});
    // Place 3:2 is not on page 4, so the page decides and gives 2:12, its lowest ayah, although
    // that ayah began on page 3.
    QTest::newRow("remembered elsewhere: the page's first") << 4 << u"3:2"_s << Place(TafsirUnderPlace{2, 12});
    QTest::newRow("nothing remembered") << 5 << QString() << Place(TafsirUnderPlace{3, 1});
    QTest::newRow("a page without ayahs: the remembered") << 9 << u"3:2"_s << Place(TafsirUnderPlace{3, 2});
    QTest::newRow("a page without ayahs, nothing remembered") << 9 << QString() << Place();
}

void TestTafsirUnderAyahs::placeOnAPage()
{
    QFETCH(int, page);
    QFETCH(QString, remembered);
    QFETCH(Place, expected);
    auto sources = smallMushaf();
    // Listed out of mushaf order, as a page's regions may come.
    std::reverse(sources->ayahs.begin(), sources->ayahs.end());
    // Built after the reversal, so the first ayah of the page has to be found by comparing places.
    // Taking the first listed region of page 4 would give a later ayah than 2:12.
    QuranController controller(sources);
    MemoryPreferenceStore store;
    // An empty column leaves the key unset, so the row tests a missing value and not an empty
    // text.
    if (!remembered.isEmpty())
        store.setString(QString::fromLatin1(TafsirUnderAyahsMemory::kKey), remembered);
    QCOMPARE(resultOf(tafsirUnderPlaceOnPage(&controller, page, lookupOf(&store))), expected);
    // Without a reader controller there is no place at all.
    QCOMPARE(resultOf(tafsirUnderPlaceOnPage(nullptr, page, lookupOf(&store))), Place());
}

// An index counts the ayahs before a place across all surahs, from 0. The surah is clamped first
// and the ayah then within that surah, so the expected place can differ from the one asked for.
void TestTafsirUnderAyahs::indexClampsOntoTheMushaf_data()
{
    QTest::addColumn<int>("surah");
    QTest::addColumn<int>("ayah");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("placeSurah");
    QTest::addColumn<int>("placeAyah");
    // Surahs of 7, 286 and 200 ayahs.
    QTest::newRow("the first ayah") << 1 << 1 << 0 << 1 << 1;
    QTest::newRow("past the surah's last ayah") << 1 << 99 << 6 << 1 << 7;
    // Surah 0 becomes surah 1 while ayah 5 is kept, which gives index 4.
    QTest::newRow("surah 0") << 0 << 5 << 4 << 1 << 5;
    QTest::newRow("ayah 0") << 2 << 0 << 7 << 2 << 1;
    QTest::newRow("a middle ayah") << 2 << 255 << 7 + 254 << 2 << 255;
    // Surah 9 becomes 3, the last one, and 7 + 286 ayahs stand before its first, so the index is
    // 293.
    QTest::newRow("past the last surah") << 9 << 1 << 7 + 286 << 3 << 1;
    QTest::newRow("the last ayah") << 3 << 200 << 7 + 286 + 199 << 3 << 200;
}

void TestTafsirUnderAyahs::indexClampsOntoTheMushaf()
{
    QFETCH(int, surah);
    QFETCH(int, ayah);
    QFETCH(int, index);
    QFETCH(int, placeSurah);
    QFETCH(int, placeAyah);
    const MushafAyahIndex mushaf(QList<int>{7, 286, 200});
    QCOMPARE(mushaf.total(), 493);
    QCOMPARE(mushaf.indexOf({surah, ayah}), index);
    // Reading the index back gives the clamped place and not the one asked for: 1:99 goes to index
    // 6, and index 6 is 1:7.
    QCOMPARE(mushaf.placeAt(index), (TafsirUnderPlace{placeSurah, placeAyah}));
}

void TestTafsirUnderAyahs::indexAndPlaceRoundTrip()
{
    // 114 surahs of 3 to 52 ayahs.
    QList<int> counts;
    // The product is taken modulo 50 before 3 is added: surah 1 gets 40 ayahs, surah 2 gets 27 and
    // surah 50 gets 3. The sizes vary but no surah is empty.
    for (int surah = 1; surah <= 114; ++surah)
        counts << 3 + surah * 37 % 50;
    const MushafAyahIndex mushaf(counts);
    // Walking every index catches an error of one at any border between surahs. The ayah is
    // checked against its surah's size first, since indexOf() clamps and could hide a place past
    // the end.
    for (int index = 0; index < mushaf.total(); ++index) {
        const TafsirUnderPlace place = mushaf.placeAt(index);
        QVERIFY(place.ayah >= 1 && place.ayah <= mushaf.ayahCount(place.surah));
        QCOMPARE(mushaf.indexOf(place), index);
    }
    QCOMPARE(mushaf.placeAt(mushaf.total() - 1), (TafsirUnderPlace{114, counts.last()}));
    // No surahs: every place is index 0, and an index keeps the place it had.
    const MushafAyahIndex none;
    QCOMPARE(none.indexOf({2, 5}), 0);
    QCOMPARE(none.placeAt(40, {2, 5}), (TafsirUnderPlace{2, 5}));
}

// The two expected columns are written in the forms of passagesText() and continuesText(), so the
// order of the entries there matters as well.
void TestTafsirUnderAyahs::passagesUnderTheirLastAyah_data()
{
    QTest::addColumn<int>("surah");
    QTest::addColumn<int>("ayahs");
    QTest::addColumn<QList<TafsirAyah>>("entries");
    QTest::addColumn<QString>("passages");
    QTest::addColumn<QString>("continues");

    // The spaces at both ends are deliberate: the expected passage has none, so the text must be
    // trimmed as it is laid out.
    const QString shared = u" نص مشترك "_s;
    // Yusuf is numbered alike in both counts.
    QTest::newRow("a passage over 5 to 7, shown once under 7")
        << 12 << 8
        << QList<TafsirAyah>{entry(12, 4, u"د"_s), entry(12, 5, shared), entry(12, 6, shared), entry(12, 7, shared), entry(12, 8, u"ح"_s)}
        << u"4:4-4 د | 7:5-7 نص مشترك | 8:8-8 ح"_s << u"5>7 6>7"_s;
    // Al-Fatiha's first ayah of this print holds the first two of the book.
    QTest::newRow("one ayah of the print for two of the book")
        << 1 << 7 << QList<TafsirAyah>{entry(1, 1, u"أ"_s), entry(1, 2, u"ب"_s), entry(1, 3, u"ج"_s)}
        << u"1:1-1 أ | 1:1-1 ب | 2:2-2 ج"_s << QString();
    // Four entries go in and one comes out: 12:1 is blank, 2:2 belongs to another surah and 12:40
    // lies past the three ayahs given, which leaves 12:2.
    QTest::newRow("blank text, other surahs and ayahs outside the surah are left out")
        << 12 << 3
        << QList<TafsirAyah>{entry(12, 1, u"  "_s), entry(2, 2, u"غيرها"_s), entry(12, 2, u"ب"_s), entry(12, 40, u"بعيد"_s)}
        << u"2:2-2 ب"_s << QString();
    QTest::newRow("no entries: no passages") << 12 << 3 << QList<TafsirAyah>{} << QString() << QString();
}

// Lays out a surah from its verses and the book's entries, then compares the result as text, which
// keeps a failing row readable.
void TestTafsirUnderAyahs::passagesUnderTheirLastAyah()
{
    QFETCH(int, surah);
    QFETCH(int, ayahs);
    QFETCH(QList<TafsirAyah>, entries);
    QFETCH(QString, passages);
    QFETCH(QString, continues);
    const TafsirUnderSurah laid = tafsirUnderSurah(surah, verses(surah, ayahs), entries);
    QCOMPARE(laid.verses.size(), ayahs);
    // Verses are looked up by ayah number, from 1, and each is present whether or not a passage
    // stands under it.
    QCOMPARE(laid.verses.value(ayahs).ayahNum, ayahs);
    QCOMPARE(passagesText(laid), passages);
    QCOMPARE(continuesText(laid), continues);
}

void TestTafsirUnderAyahs::absurdBookNumbersCostNothing()
{
    // A downloaded book may span any numbers: the span is read over the surah's own ayahs.
    const QString text = u"نص"_s;
    // Both entries have the same text and so form one passage, whose far end is cut to ayah 5, the
    // surah's last. Stepping through the numbers up to the int limit instead would take about two
    // billion steps.
    const TafsirUnderSurah laid =
        tafsirUnderSurah(12, verses(12, 5), {entry(12, 2, text), entry(12, std::numeric_limits<int>::max(), text)});
    QCOMPARE(passagesText(laid), u"5:2-5 نص"_s);
}

void TestTafsirUnderAyahs::thePrintsOwnTextsOfAlGhafir()
{
    for (int ayah = 53; ayah <= 58; ++ayah) {
        const std::optional<QString> text = tafsirUnderOverrideText(40, ayah);
        // QVERIFY leaves the test on an empty optional, so the dereference below is reached only
        // with a text.
        QVERIFY(text);
        // The number is built from two Arabic-Indic digits counted from U+0660: 53 gives U+0665
        // and U+0663. This works only for two-digit ayahs, which 53 to 58 all are.
        QVERIFY(text->endsWith(u' ' + u"%1"_s.arg(QChar(0x0660 + ayah / 10)) + QChar(0x0660 + ayah % 10)));
    }
    QVERIFY(tafsirUnderOverrideText(40, 53)->startsWith(u"۞ وَلَقَدْ ءَاتَيْنَا مُوسَى"_s));
    // The ayahs just outside the range, and ayah 53 of another surah, must have no text of their
    // own, so both ends of the range and the surah are checked.
    QCOMPARE(tafsirUnderOverrideText(40, 52), std::nullopt);
    QCOMPARE(tafsirUnderOverrideText(40, 59), std::nullopt);
    QCOMPARE(tafsirUnderOverrideText(41, 53), std::nullopt);
    // Whatever the text database holds, the six are shown as printed, each under its own tafsir.
    const TafsirUnderSurah laid =
        tafsirUnderSurah(40, verses(40, 85), {entry(40, 55, u"خمس وخمسون"_s), entry(40, 56, u"ست وخمسون"_s)});
    // Entries 55 and 56 stay under the ayahs of the same number, without a shift or a merge, and
    // the other ayahs get no passage.
    QCOMPARE(passagesText(laid), u"55:55-55 خمس وخمسون | 56:56-56 ست وخمسون"_s);
}

// Outer spaces are dropped, but a body followed by a number ends in exactly one space, added where
// the text had none. Without a number the body ends at its last word.
void TestTafsirUnderAyahs::typedAyahNumberSplitsOff_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("number");
    QTest::newRow("a trailing number") << u"  هُدىٗ وَذِكْرَىٰ ٥٤ "_s << u"هُدىٗ وَذِكْرَىٰ "_s << u"٥٤"_s;
    QTest::newRow("no space before it") << u"كلمة٣"_s << u"كلمة "_s << u"٣"_s;
    QTest::newRow("no number") << u" كلمة "_s << u"كلمة"_s << QString();
    // Only Arabic-Indic digits count as an ayah number, so 54 stays in the body and the number is
    // empty.
    QTest::newRow("Western digits are words") << u"كلمة 54"_s << u"كلمة 54"_s << QString();
    QTest::newRow("over two lines") << u"سطر\nسطر ١٢"_s << u"سطر\nسطر "_s << u"١٢"_s;
}

void TestTafsirUnderAyahs::typedAyahNumberSplitsOff()
{
    QFETCH(QString, text);
    QFETCH(QString, body);
    QFETCH(QString, number);
    QCOMPARE(tafsirUnderAyahSpan(text), (TafsirUnderAyahSpan{body, number}));
}

// An empty expectation means the reader stays where it is, which holds on both pages that show a
// part of the ayah.
void TestTafsirUnderAyahs::returnPageAfterClosing_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<std::optional<int>>("expected");
    // An ayah printed on page 10 whose text begins on page 9.
    QTest::newRow("on its start page") << 9 << std::optional<int>();
    QTest::newRow("on its own page") << 10 << std::optional<int>();
    // The reader goes to page 9, where the ayah's text begins, and not to page 10, where it is
    // printed.
    QTest::newRow("elsewhere") << 70 << std::optional<int>(9);
}

void TestTafsirUnderAyahs::returnPageAfterClosing()
{
    QFETCH(int, current);
    QFETCH(std::optional<int>, expected);
    // The region's last two arguments are the page the ayah is printed on and the page its text
    // begins on.
    QCOMPARE(tafsirUnderReturnPage(fakeRegion(2, 40, 10, 9), current), expected);
}

// Ayah 2:12 runs from page 3 to page 4, so it serves two rows: from page 1 the reader turns to its
// beginning on 3, from page 4 it stays.
void TestTafsirUnderAyahs::closingTurnsTheReaderOnlyOffTheAyahsPages_data()
{
    QTest::addColumn<int>("readerPage");
    QTest::addColumn<Place>("reported");
    QTest::addColumn<int>("expectedPage");
    QTest::newRow("closed on an ayah of another page") << 1 << Place(TafsirUnderPlace{2, 15}) << 4;
    QTest::newRow("on an ayah begun on the page before") << 1 << Place(TafsirUnderPlace{2, 12}) << 3;
    QTest::newRow("the reader already shows one of its pages") << 4 << Place(TafsirUnderPlace{2, 12}) << 4;
    QTest::newRow("closed before any place was reported") << 1 << Place() << 1;
    QTest::newRow("an ayah without geometry") << 1 << Place(TafsirUnderPlace{9, 9}) << 1;
}

void TestTafsirUnderAyahs::closingTurnsTheReaderOnlyOffTheAyahsPages()
{
    QFETCH(int, readerPage);
    QFETCH(Place, reported);
    QFETCH(int, expectedPage);
    auto sources = smallMushaf();
    QuranController controller(sources);
    finish(controller.navigateToPage(readerPage));
    // Three rows expect the starting page again, so the reader must be shown to stand on it first.
    // Otherwise a navigation that never happened could pass for a reader left alone.
    QCOMPARE(controller.currentPage(), readerPage);

    // The test never deletes the opener: it destroys itself after screenClosed(), so the pointer
    // must not be used from then on. The controller is captured by reference and has to outlive
    // it.
    auto* opener = new TafsirUnderAyahsOpener([&] { return &controller; });
    QSignalSpy finished(opener, &TafsirUnderAyahsOpener::finished);
    QSignalSpy gone(opener, &QObject::destroyed);
    if (reported) {
        // An earlier place is noted first, so the row also shows that the last one noted decides
        // the page.
        opener->notePlace(1, 3);
        opener->notePlace(reported->surah, reported->ayah);
    }
    opener->screenClosed();
    // Waits for the opener's own destruction, since that comes only after screenClosed() has
    // returned to the event loop's work. The spies are separate objects and can still be read
    // afterwards.
    QTRY_COMPARE(gone.size(), 1);
    QCOMPARE(finished.size(), 1);
    drain();
    QCOMPARE(controller.currentPage(), expectedPage);
}

QTEST_MAIN(TestTafsirUnderAyahs)
#include "tst_tafsir_under_ayahs.moc"
