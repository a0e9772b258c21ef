// The leaf's cards over fake ports: the header band under a point (a small fixture of lines
// and a sample page holding two surahs), the division card's marks and buttons, the surah
// card's actions, the export's failure, cancel and files, and the selected ayah played alone
// with a saved repeat.

#include "features/quran/reader/leaf_page_cards.h"
#include "features/quran/reader/tests/sample_pages.h"
#include "features/quran/reader/tests/scripted_recitation_audio.h"
#include "features/study/division_cards/division_card_rules.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_messages.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <map>

using namespace sq;
using namespace sq::testing;

namespace {

// The default page of the fixture regions and the one the rig's page port reports, so a lookup
// with kPage and the boxes agree.
constexpr int kPage = 50;

// One line of an ayah on the page: a box from y0 to y1 across most of the width.
LibyanRegionSegment line(double y0, double y1, std::optional<QString> kind = std::nullopt)
{
    // Corners run from the top left round to the bottom left, with y growing down the page. A
    // segment without a kind counts as a text line; the fixture tags end markers so the header
    // search can tell them apart.
    return LibyanRegionSegment({{0.1, y0}, {0.9, y0}, {0.9, y1}, {0.1, y1}}, std::move(kind));
}

// The page goes in twice, on the ayah and on its single page region, and the two must agree. An
// empty segment list is enough where a test needs just the surah and number, as for a selected
// ayah.
LibyanAyahRegion ayah(int surah, int number, QList<LibyanRegionSegment> segments, int page = kPage)
{
    return LibyanAyahRegion{surah, number, page, {LibyanPageRegion{page, std::move(segments)}}};
}

// The end of surah 9 (its ayahs 128 and 129, with the last one's end marker below its line),
// then surah 10 from its first ayah.
QList<LibyanAyahRegion> twoSurahs()
{
    // The gap from 0.30 to 0.40 is where surah 10's header falls. Keep the order: headerBand takes
    // the first two entries as "surah 9 only" and the last two as "surah 10 only".
    return {ayah(9, 128, {line(0.10, 0.15)}),
            ayah(9, 129, {line(0.20, 0.25), line(0.26, 0.30, QStringLiteral("marker"))}),
            ayah(10, 1, {line(0.40, 0.45)}),
            ayah(10, 2, {line(0.50, 0.55)})};
}

// The hizb follows from the id, eight to a hizb counted from 1: id 8 gives 1, id 9 gives 2 and id
// 480 gives 60. The juz is not derived here, so the caller must pass one that fits.
ThumunModel thumun(int id, int surah, int ayah, int juz)
{
    ThumunModel t;
    t.id = id;
    t.name = QStringLiteral("ثمن %1").arg(id);
    t.hizb = (id - 1) / 8 + 1;
    t.juz = juz;
    t.openingAyah = ThumunAyahRef{surah, ayah};
    return t;
}

// The port lambdas capture this rig's address and read its fields when they are called. A test can
// therefore change a field after construction and the next call sees it, but the rig must stay
// where it was built.
struct Cards
{
    bool shown = true;
    QList<LibyanAyahRegion> regions = twoSurahs();
    QList<ThumunModel> thumuns;
    // False makes the table port answer "no table at all", which differs from a table that is
    // empty.
    bool hasThumuns = true;
    QStringList toasts;
    QList<int> toastIcons;
    // What the ports were asked to do, in order. The engine's calls are not here: the scripted
    // audio keeps its own log in audio.calls.
    QStringList calls;
    ScriptedRecitationAudio audio;
    std::optional<LibyanAyahRegion> selected;
    int pageCount = 3;
    // Fails unless a test replaces it, so the failing export row needs no setup of its own.
    std::function<QFuture<std::optional<QByteArray>>()> pdf = [] {
        return QtFuture::makeExceptionalFuture<std::optional<QByteArray>>(
            std::make_exception_ptr(std::runtime_error("no pages")));
    };
    QList<QByteArray> images{"a", "b"};
    QStringList progressTexts;
    // One entry for each share: the files as "name mime" strings, then the subject.
    QList<QPair<QStringList, QString>> shared;
    // The export menu's answer, and what it was asked with.
    std::optional<SurahExportChoice> exportChoice;
    // Tells a menu that was cancelled from one that was never opened, since both leave
    // exportChoice empty and share nothing.
    QStringList exportAsked;
    // The cards the opener ports were handed last.
    std::optional<SurahCardData> surahCard;
    // Not cleared when the other card opens. Which card is open is told by surahCard and thumnCard
    // alone, so look at those before using the actions.
    SurahCardActions surahActions;
    std::optional<ThumnCardData> thumnCard;
    ThumnCardActions thumnActions;
    // Declared last so that it is destroyed first, while the fields its ports refer to still
    // exist.
    std::unique_ptr<LeafPageCards> cards;

    Cards()
    {
        audio.player = true;
        audio.downloads = true;
        LeafPageCards::Ports ports;
        ports.page = [] { return kPage; };
        ports.mounted = [this] { return shown; };
        // The page asked for is ignored: whatever the number, the answer is the current fixture.
        ports.ayahsOnPage = [this](int) { return QtFuture::makeReadyFuture(regions); };
        ports.surah = [](int number) {
            return QtFuture::makeReadyFuture(std::optional(SurahModel{number, QStringLiteral("سورة %1").arg(number),
                                                                       QString(), 109, QStringLiteral("M")}));
        };
        // Surah 10 is the one entry, so a card for surah 9 exercises the case of a start missing
        // from the map.
        ports.surahStartJuz = [] { return QtFuture::makeReadyFuture(QMap<int, int>{{10, 11}}); };
        // The return type is spelled out because the two returns, nullopt and a future, have no
        // common type to deduce.
        ports.thumuns = [this]() -> std::optional<QFuture<QList<ThumunModel>>> {
            if (!hasThumuns)
                return std::nullopt;
            return QtFuture::makeReadyFuture(thumuns);
        };
        ports.navigateToThumn = [this](const ThumunModel& t) { calls << QStringLiteral("go %1").arg(t.id); };
        ports.surahName = [](int surah) { return QStringLiteral("الاسم%1").arg(surah); };
        ports.toast = [this](const ToastRequest& r) {
            toasts << r.message;
            toastIcons << r.icon;
        };
        ports.audio = [this]() -> ReaderRecitationAudio* { return &audio; };
        ports.followNewRecitation = [this] { calls << QStringLiteral("follow"); };
        ports.reciteSurah = [this](int s, const QString& name) { calls << QStringLiteral("recite %1 %2").arg(s).arg(name); };
        ports.reciteDivision = [this](int t, bool whole) { calls << QStringLiteral("recite thumn %1 %2").arg(t).arg(whole); };
        // Logs the call and then fails, so one press shows both that playback was asked for and
        // that its failure reaches a toast.
        ports.playFrom = [this](int s, int a) {
            calls << QStringLiteral("play from %1:%2").arg(s).arg(a);
            return QtFuture::makeExceptionalFuture(std::make_exception_ptr(QuranAudioException(QStringLiteral("لا تلاوة"))));
        };
        ports.tafsirChoices = [this](int s, int a) { calls << QStringLiteral("tafsir %1:%2").arg(s).arg(a); };
        ports.selectedAyah = [this] { return selected; };
        ports.exportPageCount = [this](int) { return QtFuture::makeReadyFuture(pageCount); };
        ports.chooseExport = [this](int pages, const QString& name) {
            exportAsked << QStringLiteral("%1 %2").arg(pages).arg(name);
            return QtFuture::makeReadyFuture(exportChoice);
        };
        ports.exportPdf = [this](int, const QString&) { return pdf(); };
        // Progress is reported for each image before the future is returned: two images give (1,
        // 2) and then (2, 2). With no images it is never called.
        ports.exportImages = [this](std::function<void(int, int)> progress, int, const QString&) {
            for (int i = 1; i <= images.size(); ++i)
                progress(i, int(images.size()));
            return QtFuture::makeReadyFuture(images);
        };
        // Reports each file as saved under its own name. The export's success toasts rest on this:
        // one saved file gives the singular text, two the plural.
        ports.share = [this](const QList<ShareFile>& files, const QString& subject) {
            QStringList names;
            ShareReport report;
            for (const ShareFile& f : files) {
                names << f.name + u' ' + f.mime;
                report.savedNames << f.name;
            }
            shared.append({names, subject});
            return QtFuture::makeReadyFuture(report);
        };
        ports.progress = [this](const QString& text) { progressTexts << text; };
        // Stands in for opening the sheet: it keeps what the card would show and drops the other
        // card's data, so at most one card counts as open. The finished future lets whatever waits
        // on the sheet go on at once.
        ports.showSurahCard = [this](SurahCardActions actions, SurahCardData data) {
            surahActions = std::move(actions);
            surahCard = std::move(data);
            thumnCard.reset();
            return QtFuture::makeReadyFuture();
        };
        ports.showThumnCard = [this](ThumnCardActions actions, ThumnCardData data) {
            thumnActions = std::move(actions);
            thumnCard = std::move(data);
            surahCard.reset();
            return QtFuture::makeReadyFuture();
        };
        cards = std::make_unique<LeafPageCards>(ports);
    }

    template <class T>
    static void wait(QFuture<T> f)
    {
        // QVERIFY returns from this helper only. A future that never finishes is recorded as a
        // failure, yet the calling test runs on to its next line.
        QVERIFY(QTest::qWaitFor([&] { return f.isFinished(); }));
        // One more turn of the event loop lets continuations already queued there run before the
        // test compares its logs.
        QCoreApplication::processEvents();
    }
    // The buttons of the card opened last, as the card lays them out.
    QStringList labels() const
    {
        // Built with the same rule functions the cards are laid out by, so the tests compare
        // labels and order without any widget. With no card open the list is empty.
        QStringList out;
        if (surahCard) {
            for (const DivisionCardButton& b : surahCardButtons(surahActions))
                out << b.label;
        }
        if (thumnCard) {
            // The order is listen, the secondary buttons, then previous and next. The plan alone
            // decides whether the step row exists, and a missing neighbour drops just its own
            // button.
            const ThumnActionPlan plan = thumnActionPlan(*thumnCard, thumnActions);
            if (plan.listen)
                out << plan.listen->label;
            for (const DivisionCardButton& b : plan.secondary)
                out << b.label;
            if (plan.stepRow && plan.previous)
                out << QStringLiteral("الثمن السابق");
            if (plan.stepRow && plan.next)
                out << QStringLiteral("الثمن التالي");
        }
        return out;
    }
    // Runs the action behind a label of the open card. It does not wait for what the action
    // starts, so a test whose result comes later has to poll for it.
    void press(const QString& label)
    {
        // A label the open card does not show fails here and returns, so no action kept from an
        // earlier card can run by mistake.
        QVERIFY2(labels().contains(label), qPrintable(label));
        const std::function<void()> none;
        // Both listen labels lead to the same action, as the wording depends on the mark and not
        // on what is run. A new button needs an entry here, otherwise at() below throws for its
        // label.
        const std::map<QString, std::function<void()>> runs{
            {QStringLiteral("تشغيل السورة"), surahActions.play},
            {QStringLiteral("تسميع السورة"), surahActions.recite},
            {QStringLiteral("تصدير السورة"), surahActions.exportSurah},
            {QStringLiteral("استمع من أول الثمن"), thumnActions.listen},
            {QStringLiteral("استمع من هذه الآية"), thumnActions.listen},
            {QStringLiteral("تسميع الثمن"), thumnActions.reciteThumn},
            {QStringLiteral("تسميع الحزب"), thumnActions.reciteHizb},
        };
        // Both cards have this button, so the label alone cannot choose the action; the open card
        // does.
        if (label == u"التفسير") {
            (surahCard ? surahActions.tafsir : thumnActions.tafsir)();
        } else if (label == u"الثمن السابق" || label == u"الثمن التالي") {
            // The plan is made again to learn which thumn the button leads to. A step label passes
            // the check above only if that neighbour exists, so the optional read here holds a
            // value.
            const ThumnActionPlan plan = thumnActionPlan(*thumnCard, thumnActions);
            thumnActions.goToThumn(label == u"الثمن السابق" ? *plan.previous : *plan.next);
        } else {
            runs.at(label)();
        }
    }
};

// A mark fixed at 10:7, the ayah the sajda test expects playback to start from. Leaving the thumn
// out turns it into a sajda mark.
SdqMedallion medallion(std::optional<int> thumn, std::optional<int> hizb, std::optional<QString> label = std::nullopt)
{
    SdqMedallion m;
    m.thumn = thumn;
    m.hizb = hizb;
    // The place within the hizb, from 1 to 8: thumn 3 gives 3, 9 gives 1 and 480 gives 8.
    m.indexInHizb = thumn ? std::optional((*thumn - 1) % 8 + 1) : std::nullopt;
    m.label = std::move(label);
    m.sajda = !thumn;
    m.surah = 10;
    m.ayah = 7;
    return m;
}

} // namespace

// Tests that need ports build their own rig, so the logs start empty and whole lists can be
// compared, which also catches a call too many.
class TestLeafPageCards : public QObject
{
    Q_OBJECT

private slots:
    void headerBand_data()
    {
        // The fixture: all four ayahs, the opening surah alone, the ending surah alone, none.
        QTest::addColumn<QString>("fixture");
        // A fraction of the page height, on the same scale as the fixture's boxes.
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("surah"); // 0: none
        // 0.17 lies between 0.15 and 0.20, but the lines on both sides belong to surah 9, so a gap
        // alone is not a header.
        QTest::newRow("between two lines of one surah") << "two" << 0.17 << 0;
        QTest::newRow("on a line") << "two" << 0.42 << 0;
        QTest::newRow("above a surah's first line, text above") << "two" << 0.35 << 10;
        // 0.28 is inside the marker's box (0.26 to 0.30), but the last text line ended at 0.25.
        // The marker does not count as text, so the band of surah 10 already starts there.
        QTest::newRow("an end marker's band within no text line") << "two" << 0.28 << 10;
        // Surah 10 opens the page with its ayah 1 at 0.40, so the space above it is its header
        // even with no line before it.
        QTest::newRow("above a surah's first line, nothing above") << "opening" << 0.2 << 10;
        QTest::newRow("below the last line") << "two" << 0.7 << 0;
        // The first line here is ayah 128, not the start of a surah, so the space above it belongs
        // to no header.
        QTest::newRow("above a page going on with its surah") << "goingOn" << 0.05 << 0;
        QTest::newRow("no regions") << "none" << 0.5 << 0;
    }
    void headerBand()
    {
        QFETCH(QString, fixture);
        QFETCH(double, y);
        QFETCH(int, surah);
        const QList<LibyanAyahRegion> two = twoSurahs();
        const QList<LibyanAyahRegion> regions = fixture == u"two"       ? two
                                              : fixture == u"opening"   ? two.mid(2)
                                              : fixture == u"goingOn"   ? two.mid(0, 2)
                                                                        : QList<LibyanAyahRegion>();
        QCOMPARE(LeafPageCards::surahHeaderIn(regions, kPage, y).value_or(0), surah);
    }

    // A sample page that ends one surah and opens the next: its gap opens the next surah's card.
    void headerBandOfSamplePage()
    {
        SamplePages sample;
        // The assets are made by a separate step, so a tree without them skips this test instead
        // of failing it.
        if (!sample.load())
            QSKIP("the sample assets are not built");
        const int page = sample.twoSurahPage();
        QVERIFY(page > 0);
        const QList<LibyanAyahRegion> regions = sample.regions(page);
        // On a page that ends one surah and opens another, the last region belongs to the one
        // being opened.
        const int next = regions.last().surah;
        const auto [prevBottom, lastTop] = sample.surahGap(page);
        QVERIFY(lastTop > prevBottom);
        QCOMPARE(LeafPageCards::surahHeaderIn(regions, page, (lastTop + prevBottom) / 2).value_or(0), next);
        // Close to the bottom edge, below the text, there is no header to find.
        QCOMPARE(LeafPageCards::surahHeaderIn(regions, page, 0.999).value_or(0), 0);
    }

    void surahCard()
    {
        Cards c;
        // The same point as the 0.35 row of headerBand, this time through the ports and a future.
        QFuture<std::optional<int>> header = c.cards->surahHeaderAt(kPage, {0.5, 0.35});
        Cards::wait(header);
        QCOMPARE(header.result().value_or(0), 10);
        Cards::wait(c.cards->showSurahCard(10, kPage));
        QCOMPARE(c.labels(), (QStringList{"تشغيل السورة", "تسميع السورة", "التفسير", "تصدير السورة"}));
        QCOMPARE(c.surahCard->startJuz, 11);
        QCOMPARE(c.surahCard->page, kPage);
        QCOMPARE(c.surahCard->surah.num, 10);
        c.press(QStringLiteral("التفسير"));
        // A surah card has no selected ayah, so its tafsir opens at the surah's first ayah.
        QCOMPARE(c.calls, QStringList{"tafsir 10:1"});
        // A surah whose start the map lacks starts in juz 1.
        Cards::wait(c.cards->showSurahCard(9, kPage));
        QCOMPARE(c.surahCard->startJuz, 1);
        c.press(QStringLiteral("تسميع السورة"));
        // The name handed on is the surahName port's, not the one in the surah model, which the
        // rig words differently for this reason.
        QCOMPARE(c.calls.last(), QStringLiteral("recite 9 الاسم9"));
        // Gone before the surah answers: no sheet.
        c.shown = false;
        // The card from the step before must go first, or the check below would find that one.
        c.surahCard.reset();
        Cards::wait(c.cards->showSurahCard(10, kPage));
        QVERIFY(!c.surahCard);
    }

    void playWholeSurah()
    {
        Cards c;
        Cards::wait(c.cards->showSurahCard(10, kPage));
        c.press(QStringLiteral("تشغيل السورة"));
        // press() gives back no future, so the test polls the engine's log until the play call
        // arrives.
        QVERIFY(QTest::qWaitFor([&] { return c.audio.calls.contains(QStringLiteral("playSurah 10")); }));
        // The order matters: the download state is refreshed and the voice set before playback is
        // asked for.
        QCOMPARE(c.audio.calls, (QStringList{"refresh 10", "setReciter voice", "playSurah 10"}));
        QCOMPARE(c.calls, QStringList{"follow"});
        // The engine's own message, else the connection's.
        c.audio.failures.insert(QStringLiteral("playSurah"), std::make_exception_ptr(QuranAudioException(QStringLiteral("لا صوت"))));
        Cards::wait(c.cards->playWholeSurah(10));
        c.audio.failures.insert(QStringLiteral("playSurah"), std::make_exception_ptr(std::runtime_error("net")));
        Cards::wait(c.cards->playWholeSurah(10));
        // In the order of the two failures: the engine's exception shows its own text, while any
        // other exception type is replaced by the fixed toast.
        QCOMPARE(c.toasts, (QStringList{"لا صوت", LeafPageCards::playFailedToast()}));
    }

    void selectedAyahAlone_data()
    {
        QTest::addColumn<int>("repeat");
        QTest::addColumn<QString>("call");
        QTest::newRow("a saved repeat of 3") << 3 << "repeatAyah 10:5 x3 gap 4";
        // -1 is handed to the engine unchanged, together with the gap.
        QTest::newRow("without end") << -1 << "repeatAyah 10:5 x-1 gap 4";
        // With a repeat of 0 the plain play call is used and the saved gap of 4 is left out.
        QTest::newRow("no repeat") << 0 << "playAyah 10:5";
    }
    void selectedAyahAlone()
    {
        QFETCH(int, repeat);
        QFETCH(QString, call);
        Cards c;
        c.audio.downloads = false;
        c.audio.eachAyah = repeat;
        c.audio.ayahGap = QuranRepeatGap::seconds(4);
        Cards::wait(c.cards->playSelectedAyahAlone());
        QVERIFY(c.audio.calls.isEmpty()); // nothing selected
        c.selected = ayah(10, 5, {});
        Cards::wait(c.cards->playSelectedAyahAlone());
        QCOMPARE(c.audio.calls, QStringList{call});
        // A single follow after two attempts: the one without a selection must not have asked for
        // it.
        QCOMPARE(c.calls, QStringList{"follow"});
    }

    void fromSelectedAyah_data()
    {
        QTest::addColumn<QString>("refusal");   // the engine's answer to the ayah-level play
        QTest::addColumn<bool>("broken");       // the surah's download needs repair
        QTest::addColumn<bool>("surahFails");   // the whole surah fails to play too
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<QList<int>>("icons");
        // The 3 and the 4 come from the saved settings the test puts on the audio, so they also
        // check that those settings are passed on.
        const QStringList ayahPlay{"refresh 10", "setReciter voice", "playFromAyah 10:5 each 3 gap 4"};
        // The whole surah is tried only after the ayah call was refused, and without a second
        // refresh or voice change.
        const QStringList wholeSurah = ayahPlay + QStringList{"playSurah 10"};
        // The icon tells the outcomes apart: play where the whole surah was started instead, info
        // where nothing plays.
        const int info = 0xF05A;
        const int play = 0xF04B;
        QTest::newRow("plays on from the ayah") << QString() << false << false << ayahPlay << QStringList() << QList<int>();
        // The download's health is looked at after the refresh, and playback stops there: no voice
        // is set and the whole surah is not tried either.
        QTest::newRow("a broken download waits for its repair")
            << QString() << true << false << QStringList{"refresh 10"} << QStringList{LeafPageCards::brokenBeforeAyahsToast()}
            << QList<int>{info};
        QTest::newRow("a voice of whole surahs plays the surah")
            << audio_messages::kSurahOnlyVoice << false << false << wholeSurah
            << QStringList{LeafPageCards::surahOnlyPlayedToast()} << QList<int>{play};
        QTest::newRow("no timing for this ayah plays the surah")
            << audio_messages::noAyahTiming(10, 5) << false << false << wholeSurah
            << QStringList{LeafPageCards::noStartPlayedToast()} << QList<int>{play};
        // Shares its toast with the row above, since either way the missing timing is what rules
        // out a start at the ayah.
        QTest::newRow("the saved copy without timings plays the surah")
            << audio_messages::kOutdatedNoTimings << false << false << wholeSurah
            << QStringList{LeafPageCards::noStartPlayedToast()} << QList<int>{play};
        // The known phrase has text before and after it, so comparing for equality would miss this
        // refusal.
        QTest::newRow("a refusal inside a longer message")
            << QStringLiteral("الخادم: هذا القارئ يدعم تشغيل السورة فقط (رمز 7)") << false << false << wholeSurah
            << QStringList{LeafPageCards::surahOnlyPlayedToast()} << QList<int>{play};
        // The calls are those of the successful fallback, because the failing play is logged as
        // well; just the toast and its icon differ.
        QTest::newRow("a voice of whole surahs, and the surah fails")
            << audio_messages::kSurahOnlyVoice << false << true << wholeSurah
            << QStringList{LeafPageCards::surahOnlyFailedToast()} << QList<int>{info};
        QTest::newRow("no timing, and the surah fails")
            << audio_messages::noAyahTiming(10, 5) << false << true << wholeSurah
            << QStringList{LeafPageCards::noStartFailedToast()} << QList<int>{info};
        // A message that is not about timings must not start the whole surah; it is shown word for
        // word.
        QTest::newRow("another failure is reported as it is")
            << QStringLiteral("لا صوت") << false << false << ayahPlay << QStringList{"لا صوت"} << QList<int>{info};
    }
    // The tray's play: from the selected ayah on, through the engine, as the saved listening
    // settings ask; a refusal for the timings plays the whole surah and says which way it went.
    void fromSelectedAyah()
    {
        QFETCH(QString, refusal);
        QFETCH(bool, broken);
        QFETCH(bool, surahFails);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, toasts);
        QFETCH(QList<int>, icons);
        Cards c;
        c.audio.eachAyah = 3;
        c.audio.ayahGap = QuranRepeatGap::seconds(4);
        if (broken) {
            SurahDownloadState state = SurahDownloadState::defaultFor(10);
            state.cacheHealth = QuranAudioCacheHealth::corrupt;
            c.audio.surahStates.insert(10, state);
        }
        if (!refusal.isEmpty())
            c.audio.failures.insert(QStringLiteral("playFromAyah"), std::make_exception_ptr(QuranAudioException(refusal)));
        // The text "x" appears in no expected toast: once the fallback fails, the fixed text for
        // the first refusal is used.
        if (surahFails)
            c.audio.failures.insert(QStringLiteral("playSurah"), std::make_exception_ptr(QuranAudioException(u"x"_s)));
        Cards::wait(c.cards->playFromSelectedAyah());
        QVERIFY(c.audio.calls.isEmpty()); // nothing selected
        c.selected = ayah(10, 5, {});
        Cards::wait(c.cards->playFromSelectedAyah());
        QCOMPARE(c.audio.calls, calls);
        QCOMPARE(c.toasts, toasts);
        QCOMPARE(c.toastIcons, icons);
        // Following is asked for in every row, even where nothing ends up playing, but not by the
        // earlier call without a selection.
        QCOMPARE(c.calls, QStringList{"follow"});
    }

    void divisionMarks_data()
    {
        QTest::addColumn<int>("thumn");
        QTest::addColumn<int>("hizb");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("title");
        QTest::newRow("hizb 60's last thumn") << 480 << 60 << "" << "ثمن";
        // No hizb is given here, so it must be worked out from the thumn: (3 - 1) / 8 + 1 = 1. The
        // medallion's own label wins over the title its position would give.
        QTest::newRow("a quarter with its label") << 3 << 0 << "الربع" << "الربع";
    }
    void divisionMarks()
    {
        QFETCH(int, thumn);
        QFETCH(int, hizb);
        QFETCH(QString, label);
        QFETCH(QString, title);
        Cards c;
        // The full table, sixteen to a juz: id 16 is in juz 1, 17 in juz 2 and 480 in juz 30. The
        // ayah equals the id, so no two openings are the same.
        for (int id = 1; id <= 480; ++id)
            c.thumuns << thumun(id, 10, id, (id - 1) / 16 + 1);
        Cards::wait(c.cards->showSdqThumnCard(
            medallion(thumn, hizb ? std::optional(hizb) : std::nullopt, label.isEmpty() ? std::nullopt : std::optional(label))));
        // The card's eight slots hold the hizb's marks by position, with their openings.
        QVERIFY(c.thumnCard);
        // Rounds down to the first thumn of the hizb: 480 gives 473 and 3 gives 1.
        const int firstOfHizb = ((thumn - 1) / 8) * 8 + 1;
        for (int k = 0; k < 8; ++k) {
            QVERIFY(c.thumnCard->hizb[size_t(k)]);
            QCOMPARE(c.thumnCard->hizb[size_t(k)]->thumn.value_or(0), firstOfHizb + k);
            QCOMPARE(c.thumnCard->hizb[size_t(k)]->eighth.value_or(0), k + 1);
        }
        QCOMPARE(c.thumnCard->juz.value_or(0), (thumn - 1) / 16 + 1);
        QCOMPARE(c.thumnCard->mark.eighth.value_or(0), (thumn - 1) % 8 + 1);
        // The marks are the data the card was made from.
        const DivisionMark mark = LeafPageCards::markOf(
            medallion(thumn, hizb ? std::optional(hizb) : std::nullopt, label.isEmpty() ? std::nullopt : std::optional(label)),
            c.thumuns.at(thumn - 1), kPage);
        QCOMPARE(mark.title, title);
        const int h = mark.hizb.value_or(0);
        // 480 must give 60 and 3 must give 1, also in the row whose medallion carries no hizb.
        QCOMPARE(h, (thumn - 1) / 8 + 1);
        const QList<DivisionMark> marks = divisionMarksOfHizb(c.thumuns, h, kPage);
        QCOMPARE(marks.first().thumn.value_or(0), (h - 1) * 8 + 1);
        QCOMPARE(marks.last().thumn.value_or(0), h * 8);
        QStringList titles;
        for (const DivisionMark& m : marks)
            titles << m.title;
        // Titles depend on the position alone: the hizb's start first, then eighths and quarters
        // in turn. Both rows therefore expect the same list.
        QCOMPARE(titles, (QStringList{"حزب", "ثمن", "ربع", "ثمن", "ربع", "ثمن", "ربع", "ثمن"}));

        QStringList expected{"استمع من أول الثمن", "تسميع الثمن", "تسميع الحزب", "التفسير"};
        // The table ends at 480, so that row has a previous step and no next one, while thumn 3
        // has both.
        if (thumn >= 2)
            expected << "الثمن السابق";
        if (thumn <= 479)
            expected << "الثمن التالي";
        QCOMPARE(c.labels(), expected);
        c.press(QStringLiteral("الثمن السابق"));
        QCOMPARE(c.calls, QStringList{QStringLiteral("go %1").arg(thumn - 1)});
    }

    void hizbSixtyIsThumuns473To480()
    {
        QList<int> ids;
        // The table is empty on purpose: the numbers come from the hizb alone, starting at 59 * 8
        // + 1 = 473.
        for (const DivisionMark& m : divisionMarksOfHizb({}, 60, kPage))
            ids << m.thumn.value_or(0);
        QCOMPARE(ids, (QList<int>{473, 474, 475, 476, 477, 478, 479, 480}));
    }

    void sajdaCard()
    {
        Cards c;
        // The table holds an entry, so the empty slots checked below come from the mark being a
        // sajda and not from missing data.
        c.thumuns << thumun(1, 1, 1, 1);
        Cards::wait(c.cards->showSdqThumnCard(medallion(std::nullopt, std::nullopt)));
        QVERIFY(c.thumnCard);
        QCOMPARE(c.thumnCard->mark.title, QStringLiteral("سجدة"));
        QCOMPARE(thumnHeadline(c.thumnCard->mark), QStringLiteral("موضع سجدة"));
        QVERIFY(!c.thumnCard->hizb[0]);
        // No recitation checks, no going on, and no eight marks.
        QCOMPARE(c.labels(), (QStringList{"استمع من هذه الآية", "التفسير"}));
        const DivisionMark mark = LeafPageCards::markOf(medallion(std::nullopt, std::nullopt), std::nullopt, kPage);
        QVERIFY(mark.sajda && !mark.hizb && !mark.thumn);
        c.press(QStringLiteral("استمع من هذه الآية"));
        // Playback starts at the medallion's own ayah, not at the opening of any thumn.
        QCOMPARE(c.calls, QStringList{"play from 10:7"});
        // A failed start says so.
        QTRY_COMPARE(c.toasts, QStringList{"لا تلاوة"});
    }

    void withoutTheTableNoGoingOn()
    {
        Cards c;
        c.hasThumuns = false;
        // Thumn 9 would have neighbours on both sides, 8 and 10, so the missing step buttons can
        // only come from the missing table.
        Cards::wait(c.cards->showSdqThumnCard(medallion(9, 2)));
        QCOMPARE(c.labels(), (QStringList{"استمع من أول الثمن", "تسميع الثمن", "تسميع الحزب", "التفسير"}));
    }

    void exportSurah_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("choice"); // "" cancels
        QTest::addColumn<QString>("outcome"); // "fail", "none" (no page) or "made"
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<QStringList>("shared");
        const QString failed = LeafPageCards::exportFailedToast();
        // The outcome plays no part in this row or the next, as the export ends before any file is
        // made.
        QTest::newRow("no pages: no menu") << 0 << "" << "fail" << QStringList() << QStringList();
        QTest::newRow("cancelled") << 3 << "" << "fail" << QStringList() << QStringList();
        QTest::newRow("the PDF fails once") << 3 << "pdf" << "fail" << QStringList{failed} << QStringList();
        QTest::newRow("a PDF of no page is a failure") << 3 << "pdf" << "none" << QStringList{failed} << QStringList();
        QTest::newRow("the PDF") << 3 << "pdf" << "made" << QStringList{"حُفظ الملف في مجلد التنزيلات"}
                                 << QStringList{"سورة-الاسم10.pdf application/pdf"};
        // File names carry the page's place in the export as two digits, counted from 1, and not
        // its number in the book.
        QTest::newRow("the page images")
            << 2 << "images" << "made" << QStringList{"حُفظت الملفات في مجلد التنزيلات"}
            << QStringList{"سورة-الاسم10-01.png image/png", "سورة-الاسم10-02.png image/png"};
        QTest::newRow("no page image is a failure") << 2 << "images" << "none" << QStringList{failed} << QStringList();
    }
    void exportSurah()
    {
        QFETCH(int, pages);
        QFETCH(QString, choice);
        QFETCH(QString, outcome);
        QFETCH(QStringList, toasts);
        QFETCH(QStringList, shared);
        Cards c;
        c.pageCount = pages;
        // Only the PDF needs replacing, because the rig's two images succeed by default.
        if (outcome == u"made")
            c.pdf = [] { return QtFuture::makeReadyFuture(std::optional<QByteArray>("%PDF")); };
        // Nothing throws here: the work finishes but yields no PDF and no images, which must still
        // end in the failure toast.
        if (outcome == u"none") {
            c.pdf = [] { return QtFuture::makeReadyFuture(std::optional<QByteArray>()); };
            c.images.clear();
        }
        // Attached before the export starts, since the first text would otherwise be missed.
        QSignalSpy progress(c.cards.get(), &LeafPageCards::exportProgressNoted);
        if (choice == u"pdf")
            c.exportChoice = SurahExportChoice::pdf;
        if (choice == u"images")
            c.exportChoice = SurahExportChoice::images;
        Cards::wait(c.cards->exportSurah(10));
        // The menu is asked only for a surah with pages, with their count and its name.
        QCOMPARE(c.exportAsked, pages ? QStringList{QStringLiteral("%1 الاسم10").arg(pages)} : QStringList());
        QCOMPARE(c.toasts, toasts);
        // A failed or cancelled export must share nothing, so an empty log is compared with an
        // empty list.
        QCOMPARE(c.shared.isEmpty() ? QStringList() : c.shared.first().first, shared);
        if (!shared.isEmpty())
            QCOMPARE(c.shared.first().second, QStringLiteral("سورة الاسم10"));
        // The overlay is dismissed in every case, and the port hears it.
        QVERIFY(c.cards->exportProgress().isEmpty());
        // Without a choice no progress is expected to have been noted, so first() and last() would
        // have nothing to read.
        if (!choice.isEmpty()) {
            QCOMPARE(progress.first().first().toString(), LeafPageCards::preparingSurahText());
            QCOMPARE(c.progressTexts.first(), LeafPageCards::preparingSurahText());
            QCOMPARE(c.progressTexts.last(), QString());
        }
        // The four texts are preparing, 1 of 2, 2 of 2 and the empty one that dismisses the
        // overlay, so index 2 is the last image.
        if (choice == u"images" && outcome == u"made")
            QVERIFY(progress.size() == 4 && progress.at(2).first().toString().contains(u"2 من 2"));
    }
};

// A core application is enough: the cards are reached through ports and no window opens, but the
// waits above still need its event loop.
QTEST_GUILESS_MAIN(TestLeafPageCards)
#include "tst_leaf_page_cards.moc"
