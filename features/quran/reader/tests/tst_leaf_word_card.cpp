// The word card of a leaf's selection: the clip of the selected words in a small word
// alignment (the surah's first word, neighbours' thirds, inverted timings, the starred word),
// the ayah's heading, label and fixed texts, the card's and strip's inputs at the ayah's ends,
// the listen actions over a fake engine, and the word report over fake sheet and queue.

#include "core/numerals/numerals.h"
#include "packages/app_support/word_reports.h"
#include "data/mushaf_words/format/mushaf_word_format.h"
#include "features/quran/reader/leaf_selection.h"
#include "features/quran/reader/leaf_word_audio.h"
#include "features/quran/reader/leaf_word_card.h"
#include "features/quran/reader/leaf_word_span.h"
#include "features/quran/reader/tests/sample_pages.h"
#include "packages/quran_audio/quran_audio_error.h"

#include "core/platform/platform_flags.h"

#include <QtCore/QSysInfo>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;
using namespace sq::testing;
using namespace std::chrono_literals;
using std::chrono::microseconds;

// QTest::addColumn and QFETCH need the type known to the meta-object system. The macro has to
// stand at global scope, before the first use in a data function.
Q_DECLARE_METATYPE(std::optional<sq::LeafWordSpan>)

// Named, not anonymous: the folder's tests are built together in one program.
namespace leaf_word_card_tests {

// emptyAsset writes this version into the asset and report() expects it back as the report's
// dataVersion, so the two stay tied through this one constant.
constexpr int kDataVersion = 20260412;
// Marks "no neighbour" in the card rows. A negative value would not do, since −1 and −2 there are
// real places counted from the end.
constexpr int kNone = 99;

// A word asset without pages: its spoken positions follow the edition's fixed rules only.
std::shared_ptr<const MushafWordAsset> emptyAsset()
{
    // The asset is encoded and parsed back rather than built by hand, so the tests hold the same
    // kind of object a stored file gives. Only the version is set.
    MushafWordAssetContent content;
    content.version = kDataVersion;
    return MushafWordAsset::parse(encodeMushafWordAsset(content));
}

// Takes milliseconds and stores microseconds: 120 becomes 120000. The product is an int, so a time
// must stay below 2147483 ms, about 35 minutes.
WordTiming timing(int ayah, int position, int startMs, int endMs)
{
    WordTiming t;
    t.ayah = ayah;
    t.position = position;
    t.start = microseconds(startMs * 1000);
    t.end = microseconds(endMs * 1000);
    return t;
}

// A small alignment: ayah 1 from the file's start, ayah 2 with its second and third words
// timed out of order, and 2:233 (whose first printed word is starred and not spoken apart).
DoreSurahAlignment alignmentFixture()
{
    // The list follows the positions, not the times: in ayah 2 the word at 3500 comes before the
    // one at 2700. Ayah 1's words touch, each starting where the one before ends, so a widened
    // clip there always overlaps a neighbour.
    DoreSurahAlignment a;
    a.words = {
        timing(1, 1, 120, 600),   timing(1, 2, 600, 1200),  timing(1, 3, 1200, 1800),
        timing(2, 1, 2000, 2600), timing(2, 2, 3500, 3900), timing(2, 3, 2700, 3100),
        timing(233, 1, 5000, 5600), timing(233, 2, 5600, 6200), timing(233, 3, 6200, 6800),
    };
    return a;
}

// Both times are microseconds, and chrono widens milliseconds without loss, so rows can mix 0us
// with 440ms.
LeafWordSpan span(int surah, int ayah, microseconds start, microseconds end)
{
    return LeafWordSpan{surah, ayah, start, end};
}

// The engine as the card sees it: public fields set what it offers before an action, and the lists
// record what was asked of it. Futures are finished when handed out, so any wait left in a test
// comes from the card's own steps.
class FakeWordAudio final : public LeafWordAudio
{
public:
    bool player = true;
    std::optional<QString> reciter = QStringLiteral("voice");
    bool timings = true;
    std::optional<QString> slug = QStringLiteral("voice-words");
    bool unknownVoice = false;
    // Only surah 2 is timed by default. A test that picks an ayah from a page and needs sound sets
    // this to that ayah's surah first.
    QSet<int> timedSurahs{2};
    std::optional<DoreSurahAlignment> aligned;
    // A null pointer means that playing succeeds; a set one makes both play calls return a failed
    // future.
    std::exception_ptr playError;
    QStringList calls;
    QList<LeafWordSpan> played;
    QList<std::pair<QuranRepeatGap, int>> repeats;
    std::optional<microseconds> startedAt;
    int eachAyah = 0;
    QuranRepeatGap eachGap;

    bool hasPlayer() const override { return player; }
    std::optional<QString> readerReciterId() const override { return reciter; }
    bool hasWordTimings() const override { return timings; }
    std::optional<QString> wordTimingSlug(const QString&) const override
    {
        // Thrown straight from the call, not through a future, so the caller has to catch it where
        // it asks for the slug.
        if (unknownVoice)
            throw QuranAudioException(QStringLiteral("Unsupported Quran reciter: voice"));
        return slug;
    }
    bool hasWordTimingFor(const QString&, int surah) const override { return timedSurahs.contains(surah); }
    QFuture<std::optional<DoreSurahAlignment>> alignment(const QString&, int) override
    {
        // The same alignment for each reciter and surah. An unset one gives a finished future with
        // no value.
        return QtFuture::makeReadyFuture(aligned);
    }
    QFuture<void> setReciter(const QString& id) override
    {
        // The id is kept in the text, so comparing the call list checks both the voice and that it
        // was set before playing.
        calls << u"setReciter:"_s + id;
        return QtFuture::makeReadyFuture();
    }
    QFuture<void> playWord(int surah, int ayah, AudioDuration start, AudioDuration end, QuranRepeatGap gap,
                           int times) override
    {
        // Recorded before the answer is made, so a play that fails still shows in calls, played
        // and repeats.
        calls << u"playWord"_s;
        played << LeafWordSpan{surah, ayah, start, end};
        repeats << std::pair(gap, times);
        return answer();
    }
    QFuture<void> playFromAyah(int surah, int ayah, int each, QuranRepeatGap gap, AudioDuration startAt) override
    {
        calls << u"playFromAyah"_s;
        // Playing from an ayah has a start but no end, so the start stands in both places; only
        // the start is worth comparing for such an entry.
        played << LeafWordSpan{surah, ayah, startAt, startAt};
        startedAt = startAt;
        eachAyah = each;
        eachGap = gap;
        return answer();
    }
    // The saved settings, 2 times each ayah and a gap of 4 seconds, differ from the word actions'
    // own numbers. The recite row of listenActions can thus tell that they were read from here.
    int savedEachAyahRepeat() const override { return 2; }
    QuranRepeatGap savedAyahRepeatGap() const override { return QuranRepeatGap::seconds(4); }

private:
    QFuture<void> answer()
    {
        // An empty exception_ptr tests false. The same error can be handed out on several calls,
        // since the pointer is shared and not used up.
        if (!playError)
            return QtFuture::makeReadyFuture();
        return QtFuture::makeExceptionalFuture(playError);
    }
};

// Waits for a future, finished or failed, and then lets queued events run. QVERIFY in a helper
// leaves only the helper: on a timeout the test is marked failed, but the caller goes on with its
// next line.
template <class F>
void settle(const F& future)
{
    QVERIFY(QTest::qWaitFor([&] { return future.isFinished(); }));
    QCoreApplication::processEvents();
}

// A leaf's selection and word card over a sample page, with fakes for everything else.
struct Leaf
{
    // The ports below capture this and read the fields when called. A Leaf must therefore stay
    // where it was built, and a test may change a field at any time, even after the card exists.
    int page = 0;
    QList<LibyanAyahRegion> regions;
    MushafWordIndexPtr words;
    FakeWordAudio audio;
    std::shared_ptr<const MushafWordAsset> asset = emptyAsset();
    QList<ToastRequest> toasts;
    int followed = 0;
    std::optional<std::pair<int, int>> navigated;
    // The report sheet's answer and what it was asked.
    std::optional<WordReportAnswer> sheetAnswer = WordReportAnswer{WordReportChoice::extra, 17};
    // One label for each time the sheet was asked for, so a test can check the wording as well as
    // the count.
    QStringList sheetLabels;
    QList<WordReport> queued;
    bool queueFails = false;
    AppVersionInfo version;
    // Declared after the fakes and before the card. Members go in reverse order, so the card,
    // which holds a bare pointer to the selection, goes first and the fakes last.
    std::unique_ptr<LeafSelection> selection;
    std::unique_ptr<LeafWordCard> card;

    // The regions are copied and the word index is shared from the sample; both must be set before
    // the selection is made, since its ports read them.
    Leaf(SamplePages& sample, int onPage)
        : page(onPage)
        , regions(sample.regions(onPage))
        , words(sample.index(onPage))
    {
        LeafSelection::Ports ports;
        ports.page = [this] { return page; };
        // The return type is written out because a lambda would otherwise return a copy, and the
        // reference taken from it would point to a list already gone.
        ports.regions = [this]() -> const QList<LibyanAyahRegion>& { return regions; };
        // The image fills the leaf exactly, 600 × 900 from the corner, so page and leaf
        // coordinates need no offset or scale between them.
        ports.imageRect = [] { return QRectF(0, 0, 600, 900); };
        ports.size = [] { return QSizeF(600, 900); };
        // A touch finds no ayah here; the tests select by key instead.
        ports.hitTest = [](int, QPointF) { return QtFuture::makeReadyFuture(std::optional<LibyanAyahRegion>()); };
        // Each ayah's text has one token per printed word, then its number.
        ports.verse = [this](int surah, int ayah) {
            // Word 3 becomes ك3, which lets a test read from a text which words it holds.
            // QString::number keeps Western digits whatever the numeral setting. The number added
            // after the loop is a token without a printed word.
            QStringList tokens;
            for (int w : words->wordsOfAyah(surah, ayah))
                tokens << u"ك"_s + QString::number((*words)[w].key.word);
            tokens << QString::number(ayah);
            return QtFuture::makeReadyFuture(std::optional(VerseModel{surah, ayah, tokens.join(u' '), std::nullopt}));
        };
        ports.wordIndex = [this] { return QtFuture::makeReadyFuture(words); };
        selection = std::make_unique<LeafSelection>(ports);

        LeafWordCard::Ports cardPorts;
        cardPorts.page = [this] { return page; };
        // Juz 3 and the one surah name are fixed for any page; stripInputs builds its expected
        // heading from the same two values.
        cardPorts.juz = [] { return 3; };
        cardPorts.surahName = [](int) { return u"البقرة"_s; };
        cardPorts.audio = [this]() -> LeafWordAudio& { return audio; };
        // Reads the field on each call, so resetting asset after the card was made takes the asset
        // away from the next action.
        cardPorts.wordAsset = [this] { return QtFuture::makeReadyFuture(asset); };
        cardPorts.toast = [this](const ToastRequest& t) { toasts << t; };
        cardPorts.mounted = [] { return true; };
        cardPorts.followNewRecitation = [this] { ++followed; };
        cardPorts.navigateToAyah = [this](int s, int a) { navigated = std::pair(s, a); };
        // Answers at once with sheetAnswer; an empty one is a sheet closed without a choice.
        cardPorts.reportSheet = [this](const QString& label, MushafWordIndexPtr, int) {
            sheetLabels << label;
            return QtFuture::makeReadyFuture(sheetAnswer);
        };
        // A failing queue returns before the list is touched, so queued holds only the reports
        // that were accepted.
        cardPorts.submitReport = [this](const WordReport& report) {
            if (queueFails)
                return QtFuture::makeExceptionalFuture<void>(std::make_exception_ptr(Error(u"queue unwritable"_s)));
            queued << report;
            return QtFuture::makeReadyFuture();
        };
        // The id and the time are fixed, so report() can compare them exactly.
        cardPorts.randomId = [] { return u"r4nd0m"_s; };
        cardPorts.appVersion = [this] { return QtFuture::makeReadyFuture(version); };
        cardPorts.now = [] { return QDateTime(QDate(2026, 3, 1), QTime(9, 30)); };
        card = std::make_unique<LeafWordCard>(selection.get(), cardPorts);
    }

    // The first ayah that starts on the page with at least `count` words on it.
    LibyanAyahRegion ayahWithWords(int count) const
    {
        // A first word numbered 1 means that the ayah starts on this page and is not carried over
        // from the one before. Count must be at least 1, since the size test is what guards the
        // call to first() on an empty list.
        for (const LibyanAyahRegion& r : regions) {
            const QList<int> w = words->wordsOfAyah(r.surah, r.ayah);
            if (w.size() >= count && (*words)[w.first()].key.word == 1)
                return r;
        }
        // The fallback may have fewer words than asked for; a test that depends on the number
        // checks it again.
        return regions.first();
    }
    // The ayah's text arrives through a future, so the words are picked only after the selection
    // is active on that ayah. On a timeout QVERIFY leaves this helper alone, with no words picked,
    // and the test goes on. The picked indices are places in the page's index and may come in any
    // order.
    void select(const LibyanAyahRegion& region, QList<int> picked)
    {
        selection->selectAyahByKey(region);
        QVERIFY(QTest::qWaitFor([&] { return selection->active() && selection->ayah() == region.ayah; }));
        selection->selectWords(picked);
    }
    QStringList toastTexts() const
    {
        QStringList out;
        for (const ToastRequest& t : toasts)
            out << t.message;
        return out;
    }
};

// Skips the test function (not only a helper) without the sample pages.
#define NEED_SAMPLE()                                                                          \
    do {                                                                                       \
        if (!m_haveSample)                                                                     \
            QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR"); \
    } while (false)

// Most tests go through a Leaf and need the sample page; those with only fixed texts, timings or a
// bare card run without it.
class TestLeafWordCard : public QObject
{
    Q_OBJECT

    SamplePages m_sample;
    // Stays false when the sample cannot be loaded. The tests that need pages are then skipped,
    // and the rest still run.
    bool m_haveSample = false;


private slots:
    void initTestCase() { m_haveSample = m_sample.load(); }
    // The numeral setting is shared by the whole program. It is put back after each test and each
    // data row, so a row with Eastern digits cannot change the next one.
    void cleanup() { setNumeralsUseEastern(false); }

    // Expected times come from the neighbours. Word 2 of ayah 1 runs 600..1200: it starts 160 ms
    // early, a third of the 480 ms before it, and ends 200 ms late, a third of the 600 ms after
    // it, so 440..1400.
    void wordSpan_data()
    {
        QTest::addColumn<int>("ayah");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<std::optional<LeafWordSpan>>("expected");
        // The surah's first word: 180 ms back would pass the file's start.
        QTest::newRow("first word of the surah") << 1 << 1 << 1 << std::optional(span(2, 1, 0us, 800ms));
        // Between neighbours: into the last third of the one before and the first of the one after.
        QTest::newRow("word between neighbours") << 1 << 2 << 2 << std::optional(span(2, 1, 440ms, 1400ms));
        // Only the outer neighbours count: the start is the first word's, held at 0, and the end
        // is the second word's, 1200 plus a third of the third word, 1400.
        QTest::newRow("two words") << 1 << 1 << 2 << std::optional(span(2, 1, 0us, 1400ms));
        // The starred first word of 2:233 is not timed apart: its printed word 2 is the third
        // timing, the last of the alignment (nothing after it: 300 ms on), and its word 3 has none.
        QTest::newRow("starred word mapping") << 233 << 2 << 2 << std::optional(span(2, 233, 6020ms, 7100ms));
        // With the shift of one, printed word 3 asks for a fourth timing, and the ayah has three.
        QTest::newRow("word past the starred shift") << 233 << 3 << 3 << std::optional<LeafWordSpan>();
        // The second word sounds after the third: no clip from the one to the other.
        QTest::newRow("inverted timings") << 2 << 2 << 3 << std::optional<LeafWordSpan>();
        // The alignment has no ayah 7 at all, which must give an empty answer like any other
        // missing timing.
        QTest::newRow("word without a timing") << 7 << 1 << 1 << std::optional<LeafWordSpan>();
    }
    void wordSpan()
    {
        QFETCH(int, ayah);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(std::optional<LeafWordSpan>, expected);
        const std::optional<LeafWordSpan> got =
            leafWordSpan(alignmentFixture(), {2, ayah, first}, {2, ayah, last}, spokenWordIndexOf(emptyAsset()));
        // Presence is compared first. A mismatch leaves the test here, so got is not read while
        // empty.
        QCOMPARE(got.has_value(), expected.has_value());
        if (expected) {
            QCOMPARE(got->ayah, expected->ayah);
            QCOMPARE(got->start.count(), expected->start.count());
            QCOMPARE(got->end.count(), expected->end.count());
        }
    }

    void headings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<int>("juz");
        QTest::addColumn<bool>("eastern");
        QTest::addColumn<QString>("expected");
        // With the same number in both counts the Hafs part is left out, not repeated.
        QTest::newRow("same Hafs number") << u"الإخلاص"_s << 112 << 1 << 30 << false << u"الإخلاص 1 · الجزء 30"_s;
        // Ayah 1 here covers two Hafs ayahs, so both numbers are named, joined by the Arabic
        // "and". All the digits follow the setting, the juz included.
        QTest::newRow("two Hafs ayahs, eastern") << u"البقرة"_s << 2 << 1 << 1 << true
                                                 << u"البقرة ١ · في حفص ١ و٢ · الجزء ١"_s;
        QTest::newRow("two Hafs ayahs, western") << u"البقرة"_s << 2 << 1 << 1 << false
                                                 << u"البقرة 1 · في حفص 1 و2 · الجزء 1"_s;
        // A juz of 0 means unknown and its part is dropped, with no separator left at the end.
        QTest::newRow("another Hafs number, juz 0") << u"البقرة"_s << 2 << 255 << 0 << false
                                                    << u"البقرة 255 · في حفص 257"_s;
        // An empty name is replaced by the surah's number in the chosen digits, so the heading
        // does not open with a blank.
        QTest::newRow("unknown name") << QString() << 2 << 255 << 3 << true << u"٢ ٢٥٥ · في حفص ٢٥٧ · الجزء ٣"_s;
    }
    void headings()
    {
        QFETCH(QString, name);
        QFETCH(int, surah);
        QFETCH(int, ayah);
        QFETCH(int, juz);
        QFETCH(bool, eastern);
        QFETCH(QString, expected);
        // The heading reads the setting while it is built, so this has to come before the call.
        setNumeralsUseEastern(eastern);
        QCOMPARE(LeafWordCard::ayahHeading(name, surah, ayah, juz), expected);
    }

    void ayahTexts_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<bool>("withVerse");
        QTest::addColumn<QString>("expected");
        // The verse passed in has another text, so the row fails if the database's wording wins
        // over the fixed one.
        QTest::newRow("40:55 over a differing row")
            << 40 << 55 << true
            << u"فَاصْبِرْ إِنَّ وَعْدَ اَ۬للَّهِ حَقّٞۖ وَاسْتَغْفِرْ لِذَنۢبِكَ وَسَبِّحْ بِحَمْدِ رَبِّكَ بِالْعَشِيِّ وَالْإِبْكَٰرِۖ ٥٥"_s;
        // 52 and 59 are the ayahs just outside the fixed range of 53 to 58, so these two rows hold
        // both of its ends.
        QTest::newRow("40:52 from the database") << 40 << 52 << true << u"نص من قاعدة البيانات"_s;
        QTest::newRow("40:59 from the database") << 40 << 59 << true << u"نص من قاعدة البيانات"_s;
        // Without a verse the answer is the surah and ayah label. Its 7 stays Western although the
        // test turns Eastern digits on.
        QTest::newRow("no verse: the label") << 2 << 7 << false << u"سورة البقرة · آية 7"_s;
    }
    void ayahTexts()
    {
        QFETCH(int, surah);
        QFETCH(int, ayah);
        QFETCH(bool, withVerse);
        QFETCH(QString, expected);
        LibyanAyahRegion region;
        region.surah = surah;
        region.ayah = ayah;
        const std::optional<VerseModel> verse =
            withVerse ? std::optional(VerseModel{surah, ayah, u"نص من قاعدة البيانات"_s, std::nullopt}) : std::nullopt;
        setNumeralsUseEastern(true); // the label keeps its digits
        QCOMPARE(LeafWordCard::ayahText(u"البقرة"_s, region, verse), expected);
    }

    void fixedTextsEndWithTheirNumber()
    {
        for (int ayah = 53; ayah <= 58; ++ayah) {
            const std::optional<QString> text = LeafWordCard::fixedAyahText(40, ayah);
            QVERIFY(text);
            // The space before the number is part of the check: 55 must end in a space and ٥٥, so
            // a text that runs into its number, or carries a longer one, fails.
            QVERIFY2(text->endsWith(u' ' + toArabicDigits(ayah)), qPrintable(*text));
        }
        // The ayah before the range, and a number from the range in another surah: both the surah
        // and the ayah decide.
        QVERIFY(!LeafWordCard::fixedAyahText(40, 52));
        QVERIFY(!LeafWordCard::fixedAyahText(41, 55));
    }

    void cardInputsAtTheAyahsEnds_data()
    {
        QTest::addColumn<QList<int>>("picked"); // places in the ayah's words; negative from the end
        QTest::addColumn<int>("previous");     // a place, or kNone
        QTest::addColumn<int>("next");
        QTest::addColumn<bool>("report");
        // A report is about one printed word, so the rows with two words expect none. The
        // neighbours are those outside the picked run: after places 0 and 1 the next is 2.
        QTest::newRow("first word") << QList<int>{0} << kNone << 1 << true;
        QTest::newRow("last word") << QList<int>{-1} << -2 << kNone << true;
        QTest::newRow("first two words") << QList<int>{0, 1} << kNone << 2 << false;
        QTest::newRow("last two words") << QList<int>{-2, -1} << -3 << kNone << false;
    }
    void cardInputsAtTheAyahsEnds()
    {
        NEED_SAMPLE();
        QFETCH(QList<int>, picked);
        QFETCH(int, previous);
        QFETCH(int, next);
        QFETCH(bool, report);
        Leaf leaf(m_sample, 42);
        const LibyanAyahRegion region = leaf.ayahWithWords(4);
        const QList<int> w = leaf.words->wordsOfAyah(region.surah, region.ayah);
        QVERIFY(w.size() >= 4);
        // Turns a place into an index of the page: with 6 words, −1 is place 5 and −2 is place 4.
        // The size of at least 4 checked above keeps even −3 in range.
        const auto at = [&](int place) { return w.at(place < 0 ? w.size() + place : place); };
        QList<int> selected;
        for (int p : picked)
            selected << at(p);
        leaf.select(region, selected);

        LeafWordCardInputs* card = leaf.card->card();
        QVERIFY(card);
        QCOMPARE(card->values().words, selected);
        // With several words picked, the card's number is that of the first one.
        QCOMPARE(card->wordNumber(), (*leaf.words)[selected.first()].key.word);
        QCOMPARE(card->ayahWordCount(), int(w.size()));
        QCOMPARE(card->values().previous, previous == kNone ? std::nullopt : std::optional(at(previous)));
        QCOMPARE(card->values().next, next == kNone ? std::nullopt : std::optional(at(next)));
        // The fake times surah 2 only, so the expected value depends on which surah the chosen
        // ayah belongs to.
        QCOMPARE(card->hasReport(), report);
        // Word timings for surah 2 only.
        QCOMPARE(card->hasWordAudio(), region.surah == 2);

        // The step moves the selection; a new card is made for it, the old one goes.
        const QPointer<LeafWordCardInputs> old = card;
        if (card->hasNext()) {
            // The step replaces the card whose method is running. That object has to last through
            // its own call, and the next line still reads its values; it goes later, in the event
            // loop, which is why its end is awaited and not checked at once.
            card->nextWord();
            QCOMPARE(leaf.selection->selectedWords(), QList<int>{*card->values().next});
            QVERIFY(leaf.card->card() != old);
            QTRY_VERIFY(!old);
        }
    }

    void stripInputs()
    {
        NEED_SAMPLE();
        Leaf leaf(m_sample, 42);
        setNumeralsUseEastern(true);
        const LibyanAyahRegion region = leaf.ayahWithWords(3);
        const QList<int> w = leaf.words->wordsOfAyah(region.surah, region.ayah);
        // Picked last to first on purpose: the strip must give the selected words, and their text,
        // in reading order.
        leaf.select(region, {w.at(2), w.at(0)});
        LeafWordStripInputs* strip = leaf.card->strip();
        QVERIFY(strip);
        QCOMPARE(strip->values().words, w);
        QCOMPARE(strip->values().selected, (QList<int>{w.at(0), w.at(2)}));
        QCOMPARE(strip->text(), u"ك1 ك3"_s);
        QCOMPARE(strip->heading(), LeafWordCard::ayahHeading(u"البقرة"_s, region.surah, region.ayah, 3));
        QVERIFY(strip->hasOpener());

        // Without word timings there is nothing to play, yet the words' text stays.
        leaf.audio.timedSurahs.clear();
        // The fake sends no notice when its fields change, so the card has to be told to build its
        // inputs again.
        leaf.card->republish();
        QVERIFY(!leaf.card->strip()->hasPlay());
        QVERIFY(!leaf.card->card()->hasWordAudio());
        QCOMPARE(leaf.card->strip()->text(), u"ك1 ك3"_s);

        // The ayah alone: every token, no opener, no card.
        leaf.selection->selectWords({});
        // With no word picked the whole ayah counts as selected, so the text ends with the ayah's
        // number, which is not a word of the index.
        QCOMPARE(leaf.card->strip()->text(), QStringList(leaf.selection->selectedTokens()).join(u' '));
        QVERIFY(!leaf.card->strip()->hasOpener());
        QVERIFY(!leaf.card->card());
    }

    // Each row takes away one part and leaves the others in place, so a false answer can come only
    // from that part.
    void wordAudioNeedsEveryPart_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<bool>("expected");
        QTest::newRow("all there") << QString() << true;
        QTest::newRow("no voice") << u"voice"_s << false;
        QTest::newRow("no engine") << u"engine"_s << false;
        QTest::newRow("no word timings") << u"timings"_s << false;
        QTest::newRow("no slug") << u"slug"_s << false;
        QTest::newRow("voice unknown to the sources") << u"unknown"_s << false;
        QTest::newRow("surah not aligned") << u"surah"_s << false;
    }
    void wordAudioNeedsEveryPart()
    {
        QFETCH(QString, missing);
        QFETCH(bool, expected);
        // Neither a page nor a selected ayah is needed for this question; the audio port is the
        // only one filled in.
        LeafSelection selection(LeafSelection::Ports{});
        FakeWordAudio audio;
        if (missing == u"voice")
            audio.reciter.reset();
        if (missing == u"engine")
            audio.player = false;
        if (missing == u"timings")
            audio.timings = false;
        if (missing == u"slug")
            audio.slug.reset();
        // Here the fake throws; hasWordAudio must turn that into false and not let it out to the
        // view.
        if (missing == u"unknown")
            audio.unknownVoice = true;
        // Surah 3 is timed but the question is about 2: having some timings is not enough.
        if (missing == u"surah")
            audio.timedSurahs = {3};
        LeafWordCard::Ports ports;
        ports.audio = [&]() -> LeafWordAudio& { return audio; };
        LeafWordCard card(&selection, ports);
        QCOMPARE(card.hasWordAudio(2), expected);
    }

    void listenActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("gapSeconds");
        // The word alone plays once with no gap; talqin plays three times with 2 seconds between.
        // Both set the reader's voice first.
        QTest::newRow("the word alone") << u"word"_s << QStringList{u"setReciter:voice"_s, u"playWord"_s} << 1 << 0;
        QTest::newRow("talqin") << u"talqin"_s << QStringList{u"setReciter:voice"_s, u"playWord"_s} << 3 << 2;
        // The times column is not read in this row. The gap of 4 seconds is the fake's saved
        // setting, not a constant of the action.
        QTest::newRow("recite from here") << u"recite"_s << QStringList{u"setReciter:voice"_s, u"playFromAyah"_s} << 0 << 4;
    }
    void listenActions()
    {
        NEED_SAMPLE();
        QFETCH(QString, action);
        QFETCH(QStringList, calls);
        QFETCH(int, times);
        QFETCH(int, gapSeconds);
        Leaf leaf(m_sample, 42);
        const LibyanAyahRegion region = leaf.ayahWithWords(3);
        const QList<int> w = leaf.words->wordsOfAyah(region.surah, region.ayah);
        // The alignment of this ayah: word k from k seconds for 0.9 s.
        DoreSurahAlignment aligned;
        // Word 1 runs 1000..1900, word 2 2000..2900, word 3 3000..3900. Each lasts 900 ms, so a
        // third is 300 ms, more than the 180 ms allowed before a clip.
        for (int k = 1; k <= int(w.size()); ++k)
            aligned.words << timing(region.ayah, k, 1000 * k, 1000 * k + 900);
        leaf.audio.aligned = aligned;
        // Set before the selection, because the card's inputs are made when the words are picked
        // and would otherwise say that there is no word audio.
        leaf.audio.timedSurahs = {region.surah};
        leaf.select(region, {w.at(1)});
        LeafWordCardInputs* card = leaf.card->card();
        QVERIFY(card && card->hasWordAudio());
        if (action == u"word")
            card->listenWord();
        else if (action == u"talqin")
            card->talqin();
        else
            card->reciteFromHere();
        // The action goes through several futures before it plays, so the calls are awaited.
        // Comparing the whole list also holds their order.
        QTRY_COMPARE(leaf.audio.calls, calls);
        // Word 2 runs 2000..2900 ms; 180 ms back (the third of word 1 is 300 ms), 300 ms on.
        const LeafWordSpan expected{region.surah, region.ayah, 1820ms, 3200ms};
        QCOMPARE(leaf.audio.played.first().start.count(), expected.start.count());
        if (action == u"recite") {
            // Only a recitation makes the reader follow along; playing a word leaves followed at
            // 0.
            QCOMPARE(leaf.followed, 1);
            QCOMPARE(leaf.audio.eachAyah, 2);
            QCOMPARE(leaf.audio.eachGap.secondsValue(), gapSeconds);
        } else {
            QCOMPARE(leaf.audio.played.first().end.count(), expected.end.count());
            QCOMPARE(leaf.audio.repeats.first().second, times);
            QCOMPARE(leaf.audio.repeats.first().first.secondsValue(), gapSeconds);
            QCOMPARE(leaf.followed, 0);
        }
        QVERIFY(leaf.toasts.isEmpty());
    }

    // Without a clip nothing reaches the engine, not even a change of voice, and the reader sees
    // one message.
    void noSpanToastsAndPlaysNothing()
    {
        NEED_SAMPLE();
        Leaf leaf(m_sample, 42);
        const LibyanAyahRegion region = leaf.ayahWithWords(3);
        const QList<int> w = leaf.words->wordsOfAyah(region.surah, region.ayah);
        // The two words' timings are inverted.
        DoreSurahAlignment aligned;
        // From the first word to the second the clip would run from about 5000 back to 1500, an
        // end before its start.
        aligned.words << timing(region.ayah, 1, 5000, 5500) << timing(region.ayah, 2, 1000, 1500);
        leaf.audio.aligned = aligned;
        leaf.audio.timedSurahs = {region.surah};
        leaf.select(region, {w.at(0), w.at(1)});
        settle(leaf.card->playSelectedWord(1));
        QVERIFY(leaf.audio.calls.isEmpty());
        QCOMPARE(leaf.toastTexts(), QStringList{LeafWordCard::noWordTimingToast()});
        QCOMPARE(leaf.toasts.first().icon, 0xF05A);

        // Without the word asset there is no span either.
        leaf.toasts.clear();
        // The word picked next has a timing of its own, so the missing asset is what stops it:
        // without the asset its spoken position is not known.
        leaf.asset.reset();
        leaf.selection->selectWords({w.at(0)});
        settle(leaf.card->playFromSelectedWord());
        QVERIFY(leaf.audio.calls.isEmpty());
        // Following must wait until there is something to play; otherwise the page would follow a
        // recitation that did not start.
        QCOMPARE(leaf.followed, 0);
        QCOMPARE(leaf.toastTexts(), QStringList{LeafWordCard::noWordTimingToast()});
    }

    void playFailures_data()
    {
        QTest::addColumn<bool>("audioError");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("icon");
        // An audio exception carries a text meant for the reader and it is shown as it is. Any
        // other error, such as the socket one, gets the general message and another icon.
        QTest::newRow("the engine's refusal") << true << u"لا تتوفر توقيتات"_s << 0xF05A;
        QTest::newRow("anything else") << false << LeafWordCard::playFailedToast() << 0xF1EB;
    }
    void playFailures()
    {
        NEED_SAMPLE();
        QFETCH(bool, audioError);
        QFETCH(QString, toast);
        QFETCH(int, icon);
        Leaf leaf(m_sample, 42);
        const LibyanAyahRegion region = leaf.ayahWithWords(2);
        const QList<int> w = leaf.words->wordsOfAyah(region.surah, region.ayah);
        DoreSurahAlignment aligned;
        // One timing is enough: the clip is found, so the failure comes from playing and not from
        // the missing-timing path.
        aligned.words << timing(region.ayah, 1, 1000, 1500);
        leaf.audio.aligned = aligned;
        leaf.audio.playError = audioError ? std::make_exception_ptr(QuranAudioException(u"لا تتوفر توقيتات"_s))
                                          : std::make_exception_ptr(Error(u"socket closed"_s));
        leaf.select(region, {w.at(0)});
        settle(leaf.card->playSelectedWord(3));
        QCOMPARE(leaf.toastTexts(), QStringList{toast});
        QCOMPARE(leaf.toasts.first().icon, icon);
    }

    void openAyahDismissesFirst()
    {
        NEED_SAMPLE();
        Leaf leaf(m_sample, 42);
        const LibyanAyahRegion region = leaf.ayahWithWords(2);
        leaf.select(region, {leaf.words->wordsOfAyah(region.surah, region.ayah).first()});
        // The card acts on a selection whose end removes the card itself, so what follows looks at
        // the selection and the leaf and asks for the card anew.
        leaf.card->card()->openAyah(region.surah, region.ayah);
        QVERIFY(!leaf.selection->active());
        QCOMPARE(leaf.navigated, std::optional(std::pair(region.surah, region.ayah)));
        QVERIFY(!leaf.card->card());
    }

    void report_data()
    {
        QTest::addColumn<QString>("appVersion");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("expectedVersion");
        // With no version and no build the report still carries a word, not an empty field; with
        // both they are joined by a plus sign.
        QTest::newRow("unknown version") << QString() << QString() << u"unknown"_s;
        QTest::newRow("version and build") << u"2.1.0"_s << u"78"_s << u"2.1.0+78"_s;
    }
    void report()
    {
        NEED_SAMPLE();
        QFETCH(QString, appVersion);
        QFETCH(QString, build);
        QFETCH(QString, expectedVersion);
        Leaf leaf(m_sample, 42);
        leaf.version = AppVersionInfo{appVersion, build};
        setNumeralsUseEastern(true);
        const LibyanAyahRegion region = leaf.ayahWithWords(3);
        // Place 2 is the third printed word, because the ayah starts on this page. The label below
        // can therefore name word ٣ outright.
        const int word = leaf.words->wordsOfAyah(region.surah, region.ayah).at(2);
        leaf.select(region, {word});
        LeafWordCardInputs* card = leaf.card->card();
        QVERIFY(card->hasReport());
        card->report();
        // The sheet, the asset, the version and the queue each answer by a future, so the report
        // is awaited before it is read.
        QTRY_COMPARE(leaf.queued.size(), 1);
        const MushafWordKey key = (*leaf.words)[word].key;
        QCOMPARE(leaf.sheetLabels, QStringList{u"سورة البقرة · الآية "_s + toArabicDigits(key.ayah)
                                               + u" · الكلمة ٣"_s});
        const WordReport& r = leaf.queued.first();
        QCOMPARE(r.id, u"r4nd0m"_s);
        QCOMPARE(r.page, 42);
        QCOMPARE(std::tuple(r.surah, r.ayah, r.word), std::tuple(key.surah, key.ayah, key.word));
        QCOMPARE(r.choice, WordReportChoice::extra);
        // The choice and the contour 17 are the sheet's default answer in Leaf and must arrive
        // unchanged.
        QCOMPARE(r.contour, std::optional(17));
        QCOMPARE(r.dataVersion, qint64(kDataVersion));
        QCOMPARE(r.appVersion, expectedVersion);
        QCOMPARE(r.at, QDateTime(QDate(2026, 3, 1), QTime(9, 30)));
        // Not "windows" on another system.
        QCOMPARE(r.platform, kIsWindows ? u"windows"_s : QSysInfo::productType());
        // Thanked once the report is queued.
        QTRY_COMPARE(leaf.toastTexts(), QStringList{LeafWordCard::reportThanksToast()});
        QCOMPARE(leaf.toasts.first().durationMs, LeafWordCard::kReportThanksMs);
    }

    // In each of these cases the reader gets no message at all, neither thanks nor an error, and
    // the queue stays empty.
    void reportWithoutThanks_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<int>("queued");
        QTest::newRow("sheet dismissed") << u"dismissed"_s << 0;
        QTest::newRow("no word asset") << u"no asset"_s << 0;
        QTest::newRow("queue fails") << u"queue fails"_s << 0;
    }
    void reportWithoutThanks()
    {
        NEED_SAMPLE();
        QFETCH(QString, case_);
        QFETCH(int, queued);
        Leaf leaf(m_sample, 42);
        if (case_ == u"dismissed")
            leaf.sheetAnswer.reset();
        if (case_ == u"no asset")
            leaf.asset.reset();
        if (case_ == u"queue fails")
            leaf.queueFails = true;
        const LibyanAyahRegion region = leaf.ayahWithWords(1);
        const int word = leaf.words->wordsOfAyah(region.surah, region.ayah).first();
        leaf.select(region, {word});
        // Called directly to have its future: it must finish in all three cases, the failing queue
        // included, or settle would time out.
        settle(leaf.card->reportWordColouring(leaf.words, word));
        QCOMPARE(leaf.queued.size(), queued);
        QVERIFY(leaf.toasts.isEmpty());
    }

    // In the contour column −1 stands for no contour, the same value the test puts in for an empty
    // one.
    void reportAnswersOfTheView_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<bool>("has");
        QTest::addColumn<int>("contour");
        QTest::newRow("choice and contour") << QVariant(QVariantMap{{u"choice"_s, 2}, {u"contour"_s, 5}}) << true << 5;
        // A null from the view arrives as a QVariant holding nullptr. As the contour it means none
        // and the answer counts; as the whole answer, in the row below, it means a closed sheet.
        QTest::newRow("no contour") << QVariant(QVariantMap{{u"choice"_s, 0}, {u"contour"_s, QVariant::fromValue(nullptr)}})
                                    << true << -1;
        QTest::newRow("closed") << QVariant::fromValue(nullptr) << false << -1;
        // A number with no matching choice gives no answer, so it cannot reach a report as an
        // invalid enum value.
        QTest::newRow("unknown choice") << QVariant(QVariantMap{{u"choice"_s, 7}}) << false << -1;
    }
    void reportAnswersOfTheView()
    {
        QFETCH(QVariant, answer);
        QFETCH(bool, has);
        QFETCH(int, contour);
        const std::optional<WordReportAnswer> got = LeafWordCard::reportAnswerOf(answer);
        QCOMPARE(got.has_value(), has);
        if (got)
            QCOMPARE(got->contour.value_or(-1), contour);
    }

    // One sheet can be open at a time. A second ask ends the first with an empty answer, as if
    // closed, so its caller is not left waiting for good.
    void aPendingSheetIsAnsweredByTheNextAsk()
    {
        LeafSelection selection(LeafSelection::Ports{});
        LeafWordCard card(&selection, {});
        QSignalSpy wanted(&card, &LeafWordCard::reportSheetWanted);
        const auto first = card.askViewForReport(u"a"_s, nullptr, 1);
        const auto second = card.askViewForReport(u"b"_s, nullptr, 2);
        QCOMPARE(wanted.size(), 2);
        QVERIFY(first.isFinished());
        QVERIFY(!first.result());
        // Goes to the second ask only; the first is already finished. The view sends the choice as
        // a number, and 1 is extra.
        card.answerReportSheet(QVariantMap{{u"choice"_s, 1}});
        QVERIFY(second.isFinished());
        QCOMPARE(second.result()->choice, WordReportChoice::extra);
    }

    void choicesGoOutAsTheServiceNamesThem()
    {
        QCOMPARE(LeafWordCard::reportChoiceName(WordReportChoice::missing), u"missing"_s);
        QCOMPARE(LeafWordCard::reportChoiceName(WordReportChoice::extra), u"extra"_s);
        // The name sent out has an underscore, so it cannot be taken from the enumerator's
        // spelling.
        QCOMPARE(LeafWordCard::reportChoiceName(WordReportChoice::wrongWord), u"wrong_word"_s);
    }

    void randomIdsAreLowerCaseLettersAndDigits()
    {
        const QString id = WordReports::randomId();
        // The length is fixed at 24, and the loop below keeps capitals and punctuation out.
        QCOMPARE(id.size(), 24);
        for (QChar c : id)
            QVERIFY(c.isDigit() || (c >= u'a' && c <= u'z'));
        QVERIFY(WordReports::randomId() != id);
    }
};

} // namespace leaf_word_card_tests

using leaf_word_card_tests::TestLeafWordCard;
// The macro names the class and stands outside the namespace, hence the using line. The moc file
// is included last because Q_OBJECT is used in a source file, and its code needs the whole class.
QTEST_MAIN(TestLeafWordCard)
#include "tst_leaf_word_card.moc"
