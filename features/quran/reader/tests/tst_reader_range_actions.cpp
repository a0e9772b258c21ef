/*
 * Checks what happens to a picked range of ayahs when it is copied or shared as text or as a
 * picture. The fixture supplies the range, the verses and the user's choice, and records what
 * reaches the clipboard, the toasts and the share ports. A share runs through the chooser, then
 * either to shareText or through passageSubject to shareCard; the subject is a promise the test
 * completes itself, so it can look at the state in between. Success clears the range, while
 * failure or dismissal keeps it.
 */
#include "core/numerals/numerals.h"
#include "features/quran/reader/reader_range_actions.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

using namespace sq;

namespace {

const QString kFatihaName = QStringLiteral("الفَاتِحَةِ");

// Al-Fatiha's seven ayahs as the text store holds them (padded, numbered).
QString fatihaText(int ayah)
{
    // The blanks at both ends are deliberate: the expected messages are built from trimmed texts,
    // so an untrimmed one would fail the comparison.
    return QStringLiteral("  نص الآية %1 ").arg(ayah);
}

// The range actions over a picked range of their own and recorded ports; the passage
// picture's subject is held until the test answers it.
struct RangeFixture
{
    bool mounted = true;
    std::optional<AyahRange> range = AyahRange{1, 1, 7};
    // Ayah numbers for which the verse port answers with no verse; the surah is not looked at.
    QSet<int> missing;
    QStringList clipboard;
    QStringList toasts;
    int clears = 0;
    // An empty value stands for a chooser dismissed without a choice.
    std::optional<ShareChoice> choice = ShareChoice::Text;
    // Each entry holds the passage flag first and the anchor second, the reverse of the port's
    // parameters.
    QList<std::pair<bool, std::optional<QRectF>>> choosings;
    QStringList sharedTexts;
    QList<RangeCardShare> cards;
    QStringList captions;
    // Null until the passageSubject port is called, so picture tests wait for it before they
    // answer.
    std::shared_ptr<QPromise<MushafCardSubjectPtr>> subject;
    // Declared last and so destroyed first, while the members its ports reach through the fixture
    // still exist.
    std::unique_ptr<ReaderRangeActions> actions;

    RangeFixture()
    {
        ReaderRangeActions::Ports p;
        p.mounted = [this] { return mounted; };
        p.range = [this] { return range; };
        // Resets the range as well as counting, so f.range shows whether the selection survived.
        p.clearSelection = [this] {
            ++clears;
            range.reset();
        };
        // Surah 1 alone has a name; the empty answer for the others leads to the fallback to the
        // number.
        p.surahName = [](int surah) { return surah == 1 ? kFatihaName : QString(); };
        p.verse = [this](int surah, int ayah) {
            if (missing.contains(ayah))
                return QtFuture::makeReadyFuture(std::optional<VerseModel>());
            return QtFuture::makeReadyFuture(std::optional(VerseModel{surah, ayah, fatihaText(ayah), std::nullopt}));
        };
        p.copyToClipboard = [this](const QString& text) { clipboard << text; };
        p.toast = [this](const ToastRequest& request) { toasts << request.message; };
        p.shareAnchor = [] { return std::optional(QRectF(12, 900, 876, 64)); };
        p.chooseShare = [this](std::optional<QRectF> anchor, bool passage) {
            choosings.append({passage, anchor});
            return QtFuture::makeReadyFuture(choice);
        };
        p.shareText = [this](const QString& text, std::optional<QRectF>) {
            sharedTexts << text;
            return QtFuture::makeReadyFuture();
        };
        // Each call replaces the promise with a new, started one. The future stays open until the
        // test adds a result or an exception and calls finish().
        p.passageSubject = [this](const QString& caption, int, int, int) {
            captions << caption;
            subject = std::make_shared<QPromise<MushafCardSubjectPtr>>();
            subject->start();
            return subject->future();
        };
        p.shareCard = [this](const RangeCardShare& card) {
            cards << card;
            return QtFuture::makeReadyFuture();
        };
        actions = std::make_unique<ReaderRangeActions>(std::move(p));
    }
    // Waits but does not rethrow, so a true result says the command ended, not that it succeeded.
    static bool finished(const QFuture<void>& f)
    {
        return QTest::qWaitFor([&f] { return f.isFinished(); }, 2000);
    }
    // Walks ayahs 1 to 7 whatever the range is, so it suits the default range only. With {3, 5}
    // missing it gives the texts of 1, 2, 4, 6 and 7.
    QStringList expectedTexts() const
    {
        QStringList texts;
        for (int a = 1; a <= 7; ++a)
            if (!missing.contains(a))
                texts << fatihaText(a).trimmed();
        return texts;
    }
};

MushafCardSubjectPtr subjectCaptioned(const QString& caption)
{
    auto subject = std::make_shared<MushafCardSubject>();
    subject->caption = caption;
    subject->text = QStringLiteral("نص");
    return subject;
}

} // namespace

class TestReaderRangeActions : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test and each data row. The numerals setting lives outside the fixture, and
    // the last caption row turns it on, so without this later tests would start with eastern
    // digits.
    void cleanup() { setNumeralsUseEastern(false); }
    // Copy: one message with the range's texts (the download page's link) on the clipboard,
    // the range cleared, "تم نسخ المقطع"; missing verses are left out, a range with none copies
    // nothing and says nothing.
    void copyingAlFatihaPutsOneMessageOnTheClipboard();
    void aRangeWithoutReadableVersesCopiesNothing();
    // Share as text: the ayah's own link, anchored at the bar, the range cleared after.
    void sharingAsTextKeepsTheLinkForm();
    // A picture: the bar spins while the subject is prepared; another share meanwhile does
    // nothing; a failure says so and keeps the range; a subject becomes the card.
    void aShareWhileThePictureIsPreparedDoesNothing();
    // Qt Test calls a _data slot first and then runs the test of the same name once for each row
    // it added.
    void aFailedPictureKeepsTheSelection_data();
    void aFailedPictureKeepsTheSelection();
    void aPreparedPictureIsSharedAsTheCard_data();
    void aPreparedPictureIsSharedAsTheCard();
    void aDismissedShareSheetSharesNothing();
    // The caption: one ayah, or first–last with an en dash, through the numerals.
    void theCaptionFollowsTheNumerals_data();
    void theCaptionFollowsTheNumerals();
    void theSurahNameFallsBackToItsNumber();
};

void TestReaderRangeActions::copyingAlFatihaPutsOneMessageOnTheClipboard()
{
    RangeFixture f;
    QVERIFY(RangeFixture::finished(f.actions->copySelectedRange()));
    QCOMPARE(f.clipboard.size(), 1);
    // The arguments are first ayah, surah, name, texts, whether the link is the download page's,
    // and last ayah.
    QCOMPARE(f.clipboard.first(), readerShareMessage(1, 1, kFatihaName, f.expectedTexts(), true, 7));
    for (int a = 1; a <= 7; ++a)
        QVERIFY(f.clipboard.first().contains(QStringLiteral("نص الآية %1").arg(a)));
    QVERIFY(f.clipboard.first().contains(ShareLinks().downloadLink()));
    QCOMPARE(f.clears, 1);
    QCOMPARE(f.toasts, QStringList{ReaderRangeActions::copiedToast()});

    RangeFixture gaps;
    gaps.missing = {3, 5};
    QVERIFY(RangeFixture::finished(gaps.actions->copySelectedRange()));
    // The missing ayahs drop out of the texts, but the message is still made for 1 to 7.
    QCOMPARE(gaps.clipboard.first(), readerShareMessage(1, 1, kFatihaName, gaps.expectedTexts(), true, 7));
    QVERIFY(!gaps.clipboard.first().contains(QStringLiteral("نص الآية 3")));
}

void TestReaderRangeActions::aRangeWithoutReadableVersesCopiesNothing()
{
    RangeFixture f;
    f.missing = {1, 2, 3, 4, 5, 6, 7};
    QVERIFY(RangeFixture::finished(f.actions->copySelectedRange()));
    QVERIFY(f.clipboard.isEmpty() && f.toasts.isEmpty());
    QCOMPARE(f.clears, 0);
    // Even as a picture, a range without texts goes no further: no captions means that no subject
    // was requested.
    f.choice = ShareChoice::Image;
    QVERIFY(RangeFixture::finished(f.actions->shareSelectedRange()));
    QVERIFY(f.sharedTexts.isEmpty() && f.captions.isEmpty() && f.toasts.isEmpty());
    QCOMPARE(f.clears, 0);

    // No range: nothing is asked.
    RangeFixture none;
    none.range.reset();
    // Finished at once, without the event loop: with no range there is nothing to wait for.
    QVERIFY(none.actions->copySelectedRange().isFinished());
    QVERIFY(none.actions->shareSelectedRange().isFinished());
    QVERIFY(none.choosings.isEmpty());
}

void TestReaderRangeActions::sharingAsTextKeepsTheLinkForm()
{
    RangeFixture f;
    QVERIFY(RangeFixture::finished(f.actions->shareSelectedRange()));
    QCOMPARE(f.choosings.size(), 1);
    QVERIFY(f.choosings.first().first); // a passage
    QCOMPARE(f.choosings.first().second, std::optional(QRectF(12, 900, 876, 64)));
    QCOMPARE(f.sharedTexts.size(), 1);
    // False here gives the ayah's own link where the copied message has the download page's.
    QCOMPARE(f.sharedTexts.first(), readerShareMessage(1, 1, kFatihaName, f.expectedTexts(), false, 7));
    QVERIFY(f.sharedTexts.first().endsWith(ShareLinks().ayahLink(1, 1)));
    QCOMPARE(f.clears, 1);
    QVERIFY(f.toasts.isEmpty());

    RangeFixture one;
    // A range that begins and ends at ayah 4 is a single ayah, so the chooser must not be told it
    // is a passage.
    one.range = AyahRange{1, 4, 4};
    QVERIFY(RangeFixture::finished(one.actions->shareSelectedRange()));
    QVERIFY(!one.choosings.first().first);
}

void TestReaderRangeActions::aShareWhileThePictureIsPreparedDoesNothing()
{
    RangeFixture f;
    // The picture path stays open until the test completes the subject, which keeps the first
    // share running while the second is tried.
    f.choice = ShareChoice::Image;
    QSignalSpy busy(f.actions.get(), &ReaderRangeActions::shareBusyChanged);
    const QFuture<void> first = f.actions->shareSelectedRange();
    QTRY_VERIFY(f.actions->shareBusy());
    QCOMPARE(f.captions.size(), 1);
    // Returns a finished future, and the chooser count stays at one: the second share stops before
    // asking the user anything.
    const QFuture<void> second = f.actions->shareSelectedRange();
    QVERIFY(second.isFinished());
    QCOMPARE(f.choosings.size(), 1);
    f.subject->addResult(subjectCaptioned(f.captions.first()));
    f.subject->finish();
    QVERIFY(RangeFixture::finished(first));
    QVERIFY(!f.actions->shareBusy());
    // One change when the preparation began and one when it ended; the refused share added none.
    QCOMPARE(busy.count(), 2);
    QCOMPARE(f.cards.size(), 1);
}

void TestReaderRangeActions::aFailedPictureKeepsTheSelection_data()
{
    QTest::addColumn<bool>("throws");
    QTest::newRow("no subject") << false;
    QTest::newRow("a failure") << true;
}

void TestReaderRangeActions::aFailedPictureKeepsTheSelection()
{
    QFETCH(bool, throws);
    RangeFixture f;
    f.choice = ShareChoice::Studio;
    const QFuture<void> done = f.actions->shareSelectedRange();
    // The promise exists only once the port has been called, so touching it earlier would
    // dereference null.
    QTRY_VERIFY(f.subject);
    // Two ways to fail, by an exception or by a null subject, and both must end in the same toast
    // with the range kept.
    if (throws)
        f.subject->setException(std::make_exception_ptr(std::runtime_error("no page art")));
    else
        f.subject->addResult(MushafCardSubjectPtr());
    f.subject->finish();
    QVERIFY(RangeFixture::finished(done));
    QCOMPARE(f.toasts, QStringList{ReaderRangeActions::pictureFailedToast()});
    QVERIFY(f.range.has_value());
    QCOMPARE(f.clears, 0);
    QVERIFY(!f.actions->shareBusy());
    QVERIFY(f.cards.isEmpty());
}

void TestReaderRangeActions::aPreparedPictureIsSharedAsTheCard_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("studio");
    QTest::addColumn<QString>("fileName");
    // The file name carries both ends of a passage, "-1-7", but a single number for one ayah,
    // "-5".
    QTest::newRow("image of a passage") << int(ShareChoice::Image) << 1 << 7 << false << kFatihaName + "-1-7";
    QTest::newRow("studio of one ayah") << int(ShareChoice::Studio) << 5 << 5 << true << kFatihaName + "-5";
}

void TestReaderRangeActions::aPreparedPictureIsSharedAsTheCard()
{
    QFETCH(int, choice);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, studio);
    QFETCH(QString, fileName);
    RangeFixture f;
    f.range = AyahRange{1, first, last};
    f.choice = ShareChoice(choice);
    const QFuture<void> done = f.actions->shareSelectedRange();
    QTRY_VERIFY(f.subject);
    const MushafCardSubjectPtr subject = subjectCaptioned(f.captions.first());
    f.subject->addResult(subject);
    f.subject->finish();
    QVERIFY(RangeFixture::finished(done));
    QCOMPARE(f.cards.size(), 1);
    const RangeCardShare& card = f.cards.first();
    QCOMPARE(card.studio, studio);
    QCOMPARE(card.fileBase, fileName);
    // Compares pointers: the card has to carry the very subject that was prepared, not a rebuilt
    // one.
    QCOMPARE(card.subject, subject);
    QCOMPARE(card.anchor, std::optional(QRectF(12, 900, 876, 64)));
    QStringList texts;
    // Built from the row's own range, since expectedTexts() covers all seven ayahs.
    for (int a = first; a <= last; ++a)
        texts << fatihaText(a).trimmed();
    // A card's message has the same form as a text share, with the ayah's link; the second row
    // asks for ayah 5 to 5 with one text.
    QCOMPARE(card.message, readerShareMessage(first, 1, kFatihaName, texts, false, last));
    QCOMPARE(f.clears, 1);
    QVERIFY(f.toasts.isEmpty());
}

void TestReaderRangeActions::aDismissedShareSheetSharesNothing()
{
    RangeFixture f;
    f.choice.reset();
    QVERIFY(RangeFixture::finished(f.actions->shareSelectedRange()));
    QVERIFY(f.sharedTexts.isEmpty() && f.captions.isEmpty());
    QCOMPARE(f.clears, 0);
    // The screen gone while the user chose: nothing follows.
    RangeFixture gone;
    gone.choice = ShareChoice::Text;
    const QFuture<void> done = gone.actions->shareSelectedRange();
    // Comes before the event loop runs again, so the chooser's answer meets a disposed object. The
    // future must still finish, or a waiting caller would hang.
    gone.actions->dispose();
    QVERIFY(RangeFixture::finished(done));
    QVERIFY(gone.sharedTexts.isEmpty());
}

void TestReaderRangeActions::theCaptionFollowsTheNumerals_data()
{
    QTest::addColumn<bool>("eastern");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("caption");
    QTest::newRow("5 to 9, western") << false << 5 << 9 << QStringLiteral("سُورَةُ البَقَرَةِ ﴿5–9﴾");
    QTest::newRow("5 to 9, eastern") << true << 5 << 9 << QStringLiteral("سُورَةُ البَقَرَةِ ﴿٥–٩﴾");
    QTest::newRow("one ayah, western") << false << 255 << 255 << QStringLiteral("سُورَةُ البَقَرَةِ ﴿255﴾");
    QTest::newRow("one ayah, eastern") << true << 255 << 255 << QStringLiteral("سُورَةُ البَقَرَةِ ﴿٢٥٥﴾");
}

void TestReaderRangeActions::theCaptionFollowsTheNumerals()
{
    QFETCH(bool, eastern);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, caption);
    setNumeralsUseEastern(eastern);
    const QString made = ReaderRangeActions::rangeCaption(QStringLiteral("البَقَرَةِ"), AyahRange{2, first, last});
    QCOMPARE(made, caption);
    // Guards against a plain hyphen, which looks much the same in the expected strings; 0x2013 is
    // the en dash.
    if (first != last)
        QVERIFY(made.contains(QChar(0x2013)));
}

void TestReaderRangeActions::theSurahNameFallsBackToItsNumber()
{
    RangeFixture f;
    QCOMPARE(f.actions->surahName(1), kFatihaName);
    QCOMPARE(f.actions->surahName(2), QStringLiteral("2"));
    f.range = AyahRange{2, 1, 5};
    QCOMPARE(f.actions->surahNameOfRange(), QStringLiteral("2"));
    // The fallback name reads like the numbers after it: surah 2, then ayahs 1 to 5.
    QCOMPARE(ReaderRangeActions::shareFileName(QStringLiteral("2"), AyahRange{2, 1, 5}), QStringLiteral("2-1-5"));
}

QTEST_MAIN(TestReaderRangeActions)
#include "tst_reader_range_actions.moc"
