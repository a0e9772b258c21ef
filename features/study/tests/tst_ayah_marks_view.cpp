/*
 * Drives the state behind a list of ayah marks through its ports, with a real notes store in
 * memory and fakes for verses, pages, the edit sheet, toasts and export. A test stores marks,
 * builds the state, which starts loading by itself, and spins the event loop until loading ends.
 * It then calls a method by row index and reads back the entries, the chips, the body name or what
 * the fakes recorded. Later changes to the store reach the state without a call from the test, so
 * those results are waited for too. The filter and the export names are also checked directly,
 * without a state.
 */
#include "core/async/ready_future.h"
#include "core/numerals/numerals.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/quran/quran_models.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/study/bookmarks_notes/ayah_marks_view_state.h"
#include "features/study/bookmarks_notes/mark_entries.h"
#include "features/study/bookmarks_notes/marks_export.h"
#include "features/study/bookmarks_notes/marks_markdown.h"

#include <QtCore/QPromise>
#include <QtCore/QTemporaryDir>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds an entry with time 0 and no page, since the filter cases compare neither.
MarkEntry entry(int surah, int ayah, int colour, const QString& name, const QString& note, const QString& text)
{
    return MarkEntry{AyahMark{surah, ayah, note, colour, 0}, name, text, std::nullopt};
}

// Reduces entries to "surah:ayah" ids, so that one comparison checks both which marks are listed
// and their order.
QStringList idsOf(const QList<MarkEntry>& entries)
{
    QStringList ids;
    for (const MarkEntry& e : entries)
        ids << e.mark.id();
    return ids;
}

// Rows made for the view are maps, so the id is rebuilt from their surah and ayah through the same
// idOf and compares equal to the ids of entries.
QStringList idsOf(const QVariantList& rows)
{
    QStringList ids;
    for (const QVariant& row : rows)
        ids << AyahMark::idOf(row.toMap().value(u"surah"_s).toInt(), row.toMap().value(u"ayah"_s).toInt());
    return ids;
}

// A view state over an in-memory store, verses and pages of its own; a surah's verses may
// be held until released.
struct Fixture
{
    // A test may pass a store of its own, for example one that cannot be opened, to see the load
    // fail.
    explicit Fixture(std::unique_ptr<QuranNotesRepository> notes = std::make_unique<QuranNotesRepository>(u":memory:"_s))
        : store(std::move(notes))
    {
        // Each text ends in its ayah number in Arabic-Indic digits. The export test relies on
        // that: it expects the quote of 1:2 without the final ٢.
        verses[2] = {VerseModel{2, 255, u"ٱللَّهُ لَآ إِلَٰهَ إِلَّا هُوَ ٢٥٥"_s, {}}};
        verses[1] = {VerseModel{1, 2, u"ٱلْحَمْدُ لِلَّهِ ٢"_s, {}}, VerseModel{1, 3, u"ٱلرَّحْمَٰنِ ٱلرَّحِيمِ ٣"_s, {}}};
        verses[112] = {VerseModel{112, 1, u"قُلْ هُوَ ٱللَّهُ أَحَدٌ ١"_s, {}}};
        // 1:3 has verse text but no region, so it has a text and no page. 2:255 lies on page 42,
        // the number the jump test expects.
        QList<LibyanAyahRegion> regions{{2, 255, 42, {}}, {1, 2, 1, {}}, {112, 1, 604, {}}};
        map = std::make_shared<LibyanMushafMap>(true, std::nullopt, QHash<int, LibyanPageMetrics>{}, regions);
    }

    // The ports capture this fixture by pointer, so the fixture must outlive the state. Tests
    // declare it first, and locals are destroyed in reverse order.
    AyahMarksViewState::Ports ports()
    {
        AyahMarksViewState::Ports p;
        // The store is looked up on every call, so a test can swap it under a living state and the
        // next operation uses the new one.
        p.notes = [this]() -> QuranNotesRepository& { return *store; };
        p.verses = [this](int surah) {
            // Counted before the hold is looked at, so a held read counts like an answered one.
            ++verseReads[surah];
            if (hold) {
                // The promise is shared because both the list of held reads and this call need it;
                // it stays unfinished until release() is called with its index. The verses to
                // answer with are fixed now, at the time of the read.
                auto promise = std::make_shared<QPromise<QList<VerseModel>>>();
                promise->start();
                held.append({promise, verses.value(surah)});
                return promise->future();
            }
            return readyFuture(verses.value(surah));
        };
        p.map = [this] { return readyFuture(std::shared_ptr<const LibyanMushafMap>(map)); };
        p.surahName = [](int surah) {
            // Surahs other than 1 and 2 give an empty name, which makes the state fall back to the
            // surah's number.
            return surah == 1 ? u"الفاتحة"_s : surah == 2 ? u"البقرة"_s : QString();
        };
        // Keeps the id and the title the sheet was opened with, then gives the answer the test
        // chose beforehand.
        p.editSheet = [this](QQuickItem*, int surah, int ayah, const QString& title, const QString&) {
            edited << AyahMark::idOf(surah, ayah) + u" "_s + title;
            return editAnswer;
        };
        p.toast = [this](QQuickItem*, const ToastRequest& r) { toasts << r; };
        return p;
    }

    // restoreMark takes the time as given, so a test decides the order of the list, newest first.
    // Waiting here means the mark is stored before the next step runs.
    void mark(int surah, int ayah, int colour, const QString& note, qint64 at)
    {
        store->restoreMark(AyahMark{surah, ayah, note, colour, at}).waitForFinished();
    }
    void release(qsizetype i)
    {
        // The result goes in before finish(), because a finished promise accepts no more results.
        held[i].first->addResult(held[i].second);
        held[i].first->finish();
    }

    std::unique_ptr<QuranNotesRepository> store;
    // A surah missing here yields an empty list and not an error, as value() returns a default.
    QHash<int, QList<VerseModel>> verses;
    std::shared_ptr<LibyanMushafMap> map;
    QHash<int, int> verseReads;
    bool hold = false;
    // Reads in the order they were asked for, each with its promise and the verses it will
    // deliver; release() takes an index into this list.
    QList<std::pair<std::shared_ptr<QPromise<QList<VerseModel>>>, QList<VerseModel>>> held;
    QStringList edited;
    // By default the sheet answers false, which stands for being dismissed without a change.
    QFuture<bool> editAnswer = readyFuture(false);
    QList<ToastRequest> toasts;
};

} // namespace

// Each test builds its own fixture, so no marks carry over between tests or data rows. Methods
// ending in _data supply the rows for the test of the same name.
class TestAyahMarksView : public QObject
{
    Q_OBJECT

private slots:
    // The numeral setting is global and outlives a test. Qt Test runs this after every test and
    // data row, also after a failed one, so the next starts with Western digits.
    void cleanup() { setNumeralsUseEastern(false); }

    // A colour of -1 stands for no colour filter, and the test turns it into an empty optional.
    // The expected ids are in the order of the input, which filtering keeps.
    void filtersByColourAndText_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("colour");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("nothing: all") << QString() << -1 << QStringList{u"2:12"_s, u"2:112"_s, u"3:7"_s, u"4:1"_s};
        QTest::newRow("a blank query: all") << u"  \n"_s << -1 << QStringList{u"2:12"_s, u"2:112"_s, u"3:7"_s, u"4:1"_s};
        // 2:12 matches by its ayah number, 2:112 because a part of the number is enough, and 4:1
        // through the 512 in its note. 3:7 stays out, as its text holds ١٢ in the other digits.
        QTest::newRow("Western 12: ayahs 12, 112 and digits in the text")
            << u"12"_s << -1 << QStringList{u"2:12"_s, u"2:112"_s, u"4:1"_s};
        // Digits are not converted between scripts here: ١٢ does not find ayah 12, only the text
        // where it is written that way.
        QTest::newRow("Arabic-Indic 12: only the text holding them") << u"١٢"_s << -1 << QStringList{u"3:7"_s};
        QTest::newRow("a colour") << QString() << 1 << QStringList{u"2:112"_s, u"3:7"_s};
        // Both conditions must hold: colour 1 leaves 2:112 and 3:7, and 12 then leaves 2:112.
        QTest::newRow("a colour and a query together") << u"12"_s << 1 << QStringList{u"2:112"_s};
        QTest::newRow("a surah name, as written") << u"آل"_s << -1 << QStringList{u"3:7"_s};
        QTest::newRow("the note") << u"مراجعة"_s << -1 << QStringList{u"2:12"_s};
        QTest::newRow("no match") << u"xyz"_s << -1 << QStringList{};
    }
    void filtersByColourAndText()
    {
        QFETCH(QString, query);
        QFETCH(int, colour);
        const QList<MarkEntry> entries{
            entry(2, 12, 0, u"البقرة"_s, u"مراجعة"_s, u"نص"_s),
            entry(2, 112, 1, u"البقرة"_s, QString(), u"نص"_s),
            entry(3, 7, 1, u"آل عمران"_s, QString(), u"نص ١٢"_s),
            entry(4, 1, 9, u"النساء"_s, u"رقم 512"_s, u"نص"_s),
        };
        QTEST(idsOf(filterMarkEntries(entries, query, colour < 0 ? std::nullopt : std::optional(colour))), "shown");
    }

    // A mark whose surah has no verses, region or name must not fail the load. It is listed with
    // the number 5 as its name, an empty text and no page.
    void loadsEntriesWithNamesTextsAndPages()
    {
        Fixture f;
        f.mark(1, 2, 0, {}, 100);
        f.mark(2, 255, 1, u"ملاحظة"_s, 300);
        f.mark(1, 3, 2, {}, 200);
        f.mark(5, 1, 3, {}, 50); // a surah without verses nor region nor name
        AyahMarksViewState state(f.ports());
        // Read before the event loop has run, so the load begun by the constructor cannot have
        // delivered yet.
        QCOMPARE(state.body(), u"loading"_s);
        QCOMPARE(state.subtitle(), u"…"_s);
        QTRY_VERIFY(!state.loading());
        // The marks were stored with the times 100, 300, 200 and 50, so newest first gives 2:255,
        // 1:3, 1:2, 5:1.
        QCOMPARE(idsOf(state.entries()), (QStringList{u"2:255"_s, u"1:3"_s, u"1:2"_s, u"5:1"_s}));
        const MarkEntry& first = state.entries().first();
        QCOMPARE(first.surahName, u"البقرة"_s);
        QCOMPARE(first.ayahText, f.verses[2].first().textAr);
        QCOMPARE(first.page, std::optional(42));
        const MarkEntry& last = state.entries().last();
        QCOMPARE(last.surahName, u"5"_s);
        QCOMPARE(last.ayahText, QString());
        QCOMPARE(last.page, std::nullopt);
        // Each surah's verses are read once, however many marks it holds.
        QCOMPARE(f.verseReads.value(1), 1);
        QCOMPARE(state.subtitle(), u"4 علامة"_s);
        // Nothing is reloaded here: the subtitle and the captions take the numeral setting at the
        // moment they are asked for.
        setNumeralsUseEastern(true);
        QCOMPARE(state.subtitle(), u"٤ علامة"_s);
        QCOMPARE(AyahMarksViewState::captionOf(first), u" · آية ٢٥٥ · صفحة ٤٢"_s);
        // Without a page the caption ends after the ayah, with no separator left hanging.
        QCOMPARE(AyahMarksViewState::captionOf(last), u" · آية ١"_s);
    }

    // Colours 1, 1, 4 and 9 give the counts 4 for all, 2 for green and 1 for violet. A filter only
    // moves the selection; the numbers stay.
    void chipsCountAllMarksWhateverTheFilters()
    {
        Fixture f;
        f.mark(1, 2, 1, {}, 100);
        f.mark(1, 3, 1, {}, 200);
        f.mark(2, 255, 4, u"ملاحظة"_s, 300);
        f.mark(112, 1, 9, {}, 400); // outside the palette: counted under "الكل" only
        AyahMarksViewState state(f.ports());
        QTRY_VERIFY(!state.loading());
        // Writes each chip as its text, with a star when selected, so that one list comparison
        // covers labels, counts, order and selection.
        const auto chipsNow = [&] {
            QStringList out;
            for (const QVariant& chip : state.chips())
                out << chip.toMap().value(u"text"_s).toString() + (chip.toMap().value(u"selected"_s).toBool() ? u"*"_s : u""_s);
            return out;
        };
        const QStringList all{u"الكل · 4*"_s, u"أخضر · 2"_s, u"بنفسجي · 1"_s};
        QCOMPARE(chipsNow(), all);
        state.setQuery(u"ملاحظة"_s);
        state.setColourFilterValue(4);
        QCOMPARE(idsOf(state.shown()), QStringList{u"2:255"_s});
        QCOMPARE(chipsNow(), (QStringList{u"الكل · 4"_s, u"أخضر · 2"_s, u"بنفسجي · 1*"_s}));
        QCOMPARE(state.count(), 4);
        // The mark outside the palette draws in the last colour and shows under "الكل".
        state.setQuery({});
        // -1 clears the colour filter, as in the chips' own value for all marks.
        state.setColourFilterValue(-1);
        QVERIFY(idsOf(state.shown()).contains(u"112:1"_s));
        // The mark with colour 9 has the latest time, 400, and so is the first row.
        QCOMPARE(state.shown().first().toMap().value(u"solid"_s).value<QColor>(), QColor::fromRgba(AyahMarkPalette::at(9).solid));
    }

    // Deleting the last mark of the filtered colour leaves the filter set. One mark still exists,
    // so the body is "noResults".
    void aFilterWhoseColourIsGoneShowsNoResults()
    {
        Fixture f;
        f.mark(1, 2, 1, {}, 100);
        f.mark(2, 255, 4, {}, 300);
        AyahMarksViewState state(f.ports());
        QTRY_VERIFY(!state.loading());
        state.setColourFilterValue(4);
        QCOMPARE(state.body(), u"list"_s);
        // The deletion goes straight to the store, past the state, which must pick it up from the
        // store's change; hence the wait on the count.
        f.store->deleteMark(2, 255).waitForFinished();
        QTRY_COMPARE(state.count(), 1);
        QCOMPARE(state.colourFilterValue(), 4);
        QCOMPARE(state.body(), u"noResults"_s);
        QCOMPARE(state.chips().size(), 2); // "الكل" and green; the violet chip is gone
    }

    // Row 0 is 2:255 on page 42, row 1 is 5:1, which has no page, and row 7 lies beyond the two
    // marks.
    void opensTheMarksPage_data()
    {
        QTest::addColumn<bool>("closeOnOpen");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("signals_");
        QTest::newRow("the screen: closes first") << true << 0 << QStringList{u"close"_s, u"jump 42"_s};
        QTest::newRow("the saved tab: closes nothing") << false << 0 << QStringList{u"jump 42"_s};
        QTest::newRow("no page: nothing") << true << 1 << QStringList{};
        QTest::newRow("no such row: nothing") << true << 7 << QStringList{};
    }
    void opensTheMarksPage()
    {
        QFETCH(bool, closeOnOpen);
        QFETCH(int, row);
        Fixture f;
        f.mark(2, 255, 0, {}, 300);
        f.mark(5, 1, 0, {}, 100);
        AyahMarksViewState state(f.ports());
        state.setCloseOnOpen(closeOnOpen);
        QTRY_VERIFY(!state.loading());
        QStringList seen;
        // Both signals write into one list, so the comparison also proves their order: the close
        // has to come before the jump.
        connect(&state, &AyahMarksViewState::closeRequested, this, [&] { seen << u"close"_s; });
        connect(&state, &AyahMarksViewState::jumpRequested, this, [&](int page) { seen << u"jump %1"_s.arg(page); });
        state.jump(row);
        QTEST(seen, "signals_");
    }

    // Undo has to restore the original time as well: 2:255 at 300 is the newest, and only with
    // that time does it return to the top, above 1:3 at 200. The note's trailing space shows
    // whether the text was trimmed on the way.
    void deletesWithAnUndoBackInPlace()
    {
        Fixture f;
        f.mark(1, 2, 0, {}, 100);
        f.mark(2, 255, 3, u"ملاحظة "_s, 300);
        f.mark(1, 3, 1, {}, 200);
        AyahMarksViewState state(f.ports());
        QTRY_VERIFY(!state.loading());
        const QStringList before = idsOf(state.entries());
        state.remove(0, nullptr);
        QTRY_COMPARE(state.count(), 2);
        // Checked without waiting, so the toast must already be there by the time the count has
        // dropped to 2.
        QCOMPARE(f.toasts.size(), 1);
        const ToastRequest& toast = f.toasts.first();
        QCOMPARE(toast.message, u"حُذفت العلامة"_s);
        QCOMPARE(toast.icon, AyahMarksViewState::kTrashGlyph);
        QCOMPARE(toast.durationMs, 4000);
        QCOMPARE(toast.actionLabel, u"تراجع"_s);
        toast.onAction();
        QTRY_COMPARE(state.count(), 3);
        QCOMPARE(idsOf(state.entries()), before);
        // Written back as it was: the note untrimmed, its colour and time.
        const AyahMark back = state.entries().first().mark;
        QCOMPARE(back, (AyahMark{2, 255, u"ملاحظة "_s, 3, 300}));
    }

    void aFailedDeleteSaysSo()
    {
        Fixture f;
        f.mark(2, 255, 0, {}, 300);
        AyahMarksViewState state(f.ports());
        QTRY_VERIFY(!state.loading());
        // The store can no longer be written.
        QTemporaryDir dir;
        // A directory's path cannot be opened as a database file, so writing to this store fails.
        // The first store is kept in a local, so it lives on after the swap and is not destroyed
        // at this line.
        auto good = std::exchange(f.store, std::make_unique<QuranNotesRepository>(dir.path()));
        state.remove(0, nullptr);
        QTRY_COMPARE(f.toasts.size(), 1);
        QCOMPARE(f.toasts.first().message, u"تعذّر حذف العلامة"_s);
        // No undo is offered, since nothing was deleted, and the mark stays in the list.
        QVERIFY(f.toasts.first().actionLabel.isEmpty());
        QCOMPARE(state.count(), 1);
    }

    // A failed load still ends the loading state. The subtitle stays at "…" and there are no
    // chips, so a failure is not mistaken for an empty list.
    void aFailedLoadSaysSoAndRetries()
    {
        QTemporaryDir dir;
        Fixture f(std::make_unique<QuranNotesRepository>(dir.path()));
        AyahMarksViewState state(f.ports());
        QTRY_VERIFY(!state.loading());
        QVERIFY(state.failed());
        QCOMPARE(state.body(), u"failed"_s);
        QCOMPARE(state.subtitle(), u"…"_s);
        QCOMPARE(state.chips(), QVariantList());
        // The store comes back: a retry lists the marks.
        f.store = std::make_unique<QuranNotesRepository>(u":memory:"_s);
        f.mark(2, 255, 0, {}, 1);
        // The retry asks the notes port again and so reaches the replaced store. The body goes
        // back to "loading" at once, before any result arrives.
        state.reload();
        QCOMPARE(state.body(), u"loading"_s);
        QTRY_COMPARE(state.body(), u"list"_s);
        QVERIFY(!state.failed());
    }

    void editsInTheSheetAndReloadsOnAChange_data()
    {
        // A bool could not hold the third outcome, a sheet whose future ends in an exception.
        QTest::addColumn<int>("answer"); // 0 false, 1 true, 2 the mark cannot be read
        QTest::addColumn<int>("loads");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("dismissed: nothing") << 0 << 0 << QStringList{};
        QTest::newRow("changed: a load") << 1 << 1 << QStringList{};
        QTest::newRow("unreadable: said") << 2 << 0 << QStringList{u"تعذّر فتح العلامة"_s};
    }
    void editsInTheSheetAndReloadsOnAChange()
    {
        QFETCH(int, answer);
        Fixture f;
        f.mark(2, 255, 0, {}, 300);
        AyahMarksViewState state(f.ports());
        QTRY_VERIFY(!state.loading());
        if (answer == 2) {
            // An exception set between start() and finish() reaches the state through the future,
            // the way a sheet that fails to read its mark would report it.
            QPromise<bool> failed;
            failed.start();
            failed.setException(std::make_exception_ptr(std::runtime_error("unreadable")));
            failed.finish();
            f.editAnswer = failed.future();
        } else {
            f.editAnswer = readyFuture(answer == 1);
        }
        // The first load has already read surah 2, so only the difference from here on shows
        // whether the edit caused another load.
        const int readsBefore = f.verseReads.value(2);
        state.edit(0, nullptr);
        QCOMPARE(f.edited, QStringList{u"2:255 سورة البقرة · الآية 255"_s});
        // Where no load is expected the next comparison would pass at once. This pause gives an
        // unwanted load or toast time to show itself.
        QTest::qWait(50);
        QTRY_COMPARE(f.verseReads.value(2) - readsBefore, answer == 1 ? 1 : 0);
        QStringList toasts;
        for (const ToastRequest& t : f.toasts)
            toasts << t.message;
        QTEST(toasts, "toasts");
    }

    // The title joins the colour's label with a space and the file name joins it with a hyphen.
    // Without a filter there is no label and both are the bare word.
    void theExportNamesTheColourNeverTheQuery_data()
    {
        QTest::addColumn<int>("colour");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("file");
        QTest::newRow("no filter") << -1 << u"العلامات"_s << u"العلامات.md"_s;
        QTest::newRow("green") << 1 << u"العلامات أخضر"_s << u"العلامات-أخضر.md"_s;
        QTest::newRow("gold") << 0 << u"العلامات ذهبي"_s << u"العلامات-ذهبي.md"_s;
    }
    void theExportNamesTheColourNeverTheQuery()
    {
        QFETCH(int, colour);
        QFETCH(QString, title);
        QFETCH(QString, file);
        const std::optional<QString> label = MarksExport::label(colour < 0 ? std::nullopt : std::optional(colour));
        QCOMPARE(MarksExport::title(label), title);
        QCOMPARE(MarksExport::fileName(label), file);
    }

    // Copy and share take exactly the shown marks; the file is UTF-8 without a byte-order
    // mark, LF only, and a Markdown reader finds its headings and quotes.
    void theExportTakesTheShownMarks_data()
    {
        QTest::addColumn<int>("choice");
        QTest::newRow("copy") << int(MarksExportChoice::copy);
        QTest::newRow("share") << int(MarksExportChoice::share);
        QTest::newRow("dismissed") << -1;
    }
    void theExportTakesTheShownMarks()
    {
        QFETCH(int, choice);
        Fixture f;
        // Only 1:2 passes both filters set below: 2:255 is green but of another surah, and 1:3 is
        // of the right surah but gold.
        f.mark(2, 255, 1, u"ملاحظة تجريبية"_s, 300);
        f.mark(1, 2, 1, {}, 200);
        f.mark(1, 3, 0, {}, 100);
        QStringList menus;
        QString copied;
        QList<ShareFile> shared;
        QString subject;
        AyahMarksViewState::Ports ports = f.ports();
        // Stands in for the menu: it notes the title and the number of actions, then answers with
        // the chosen value, or with an empty optional when the menu is dismissed.
        ports.exporting.choose = [&](QQuickItem*, const QList<GlassMenuAction>& actions, const QString& title,
                                     std::optional<QRectF>) {
            menus << title + u" "_s + QString::number(actions.size());
            return readyFuture(choice < 0 ? std::optional<QVariant>() : std::optional<QVariant>(choice));
        };
        // The anchor item of this test sits in no window, so a fixed rectangle is given in place
        // of a measured one.
        ports.exporting.anchorOf = [](QQuickItem*) { return std::optional<QRectF>(QRectF(10, 10, 40, 40)); };
        ports.exporting.copyText = [&](const QString& text) { copied = text; };
        ports.exporting.share = [&](const QList<ShareFile>& files, const QString& title, std::optional<QRectF>) {
            shared = files;
            subject = title;
            return readyFuture(ShareReport{});
        };
        AyahMarksViewState state(ports);
        QTRY_VERIFY(!state.loading());
        state.setColourFilter(1);
        state.setQuery(u"الفاتحة"_s); // the query narrows the marks but never names the file
        QCOMPARE(state.shownCount(), 1);
        QQuickItem anchor;
        QFuture<void> done = state.exportShown(&anchor);
        QTRY_VERIFY(done.isFinished());
        QCOMPARE(menus, QStringList{u"تصدير العلامات 2"_s});
        // The expected text is built from the shown entries with the filter's label, so the
        // comparisons below check that those marks, and no others, reach the clipboard or the
        // file.
        const QString expected = marksMarkdown(MarksExport::markdownMarks(state.shownEntries()), u"أخضر"_s);
        // The stored verse ends in ٢; the quote must end before it.
        QVERIFY(expected.contains(u"> ٱلْحَمْدُ لِلَّهِ\n"_s));
        if (choice == int(MarksExportChoice::copy)) {
            QCOMPARE(copied, expected);
            QCOMPARE(f.toasts.size(), 1);
            QCOMPARE(f.toasts[0].message, u"نُسخت 1 علامة كنص Markdown"_s);
            QCOMPARE(f.toasts[0].icon, MarksExport::kCopyGlyph);
            QVERIFY(shared.isEmpty());
        } else if (choice == int(MarksExportChoice::share)) {
            QVERIFY(copied.isEmpty());
            QCOMPARE(shared.size(), 1);
            QCOMPARE(shared[0].mime, u"text/markdown"_s);
            QCOMPARE(shared[0].name, u"العلامات-أخضر.md"_s);
            QCOMPARE(subject, u"العلامات أخضر"_s);
            const QByteArray bytes = shared[0].bytes;
            // The byte-order mark and line ends are looked for in the raw bytes, before decoding.
            QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
            QVERIFY(!bytes.contains('\r'));
            QCOMPARE(QString::fromUtf8(bytes), expected);
            QTextDocument document;
            document.setMarkdown(QString::fromUtf8(bytes));
            int titles = 0;
            int surahs = 0;
            // The file is read back as Markdown. One shown mark must give one level 1 heading for
            // the title and one level 2 heading for its surah.
            for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
                titles += block.blockFormat().headingLevel() == 1;
                surahs += block.blockFormat().headingLevel() == 2;
            }
            QCOMPARE(titles, 1);
            QCOMPARE(surahs, 1);
        } else {
            // A dismissed menu copies nothing, shares nothing and shows no toast.
            QVERIFY(copied.isEmpty());
            QVERIFY(shared.isEmpty());
            QVERIFY(f.toasts.isEmpty());
        }
    }

    // A mark exists but the query hides it. The export must then return a future that is already
    // finished and never open the menu.
    void nothingShownExportsNothing()
    {
        Fixture f;
        f.mark(2, 255, 1, {}, 300);
        int menus = 0;
        AyahMarksViewState::Ports ports = f.ports();
        ports.exporting.choose = [&](QQuickItem*, const QList<GlassMenuAction>&, const QString&, std::optional<QRectF>) {
            ++menus;
            return readyFuture(std::optional<QVariant>());
        };
        AyahMarksViewState state(ports);
        QTRY_VERIFY(!state.loading());
        state.setQuery(u"لا شيء هنا"_s);
        QCOMPARE(state.shownCount(), 0);
        QQuickItem anchor;
        QVERIFY(state.exportShown(&anchor).isFinished());
        QCOMPARE(menus, 0);
    }

    void theNewestOfOverlappingLoadsWins()
    {
        Fixture f;
        f.mark(2, 255, 0, {}, 300);
        // Set before the state is built, because the constructor starts the first load.
        f.hold = true;
        AyahMarksViewState state(f.ports());
        QTRY_COMPARE(f.held.size(), 1);
        f.mark(1, 2, 0, {}, 400); // a change: a second load while the first waits
        // The first load holds one read, for surah 2. The second finds marks in surahs 1 and 2 and
        // adds two more, so index 0 belongs to the first load and 1 and 2 to the second.
        QTRY_COMPARE(f.held.size(), 3);
        f.release(1);
        f.release(2);
        QTRY_COMPARE(state.count(), 2);
        // The first load ends last and changes nothing.
        f.release(0);
        // Gives the outdated result time to arrive. Had it been applied, only 2:255 would be
        // listed, as 1:2 was stored after that load began.
        QTest::qWait(20);
        QCoreApplication::processEvents();
        QCOMPARE(idsOf(state.entries()), (QStringList{u"1:2"_s, u"2:255"_s}));
    }
};

// The test class is declared in this source file, so its moc code has to be included after it.
QTEST_MAIN(TestAyahMarksView)
#include "tst_ayah_marks_view.moc"
