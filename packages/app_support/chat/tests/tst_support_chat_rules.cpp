/*
 * Pins down the small rules behind the support chat: labels for sizes, clocks and files, the
 * status and note of a queued message, the offline banner, list measures, the reuse of file
 * addresses, which addresses may be opened, and picture scaling. Most rules are plain functions
 * called with one table entry at a time and compared with the exact text or number, with entries
 * placed on both sides of a limit. The address cache is tested against a clock moved by hand, so
 * its age limit is met to the millisecond without waiting. Opening addresses is tested through a
 * replaced opener that records what it is handed.
 */
#include "core/async/clock.h"
#include "core/async/ready_future.h"
#include "packages/app_support/chat/support_address_cache.h"
#include "packages/app_support/chat/support_chat_rules.h"
#include "packages/app_support/chat/support_links.h"
#include "packages/app_support/support_picture.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtTest/QTest>

using namespace sq;

namespace {

// A queued message with just the fields the status and note rules are tested on; without an error
// or files it stands for a plain text message.
OutboxMessage outbox(OutboxState state, int attempts, std::optional<QString> error = std::nullopt,
                     QList<OutboxFile> files = {})
{
    OutboxMessage m;
    m.clientId = QStringLiteral("abcdefghij0123456789");
    m.state = state;
    m.attempts = attempts;
    m.error = std::move(error);
    m.files = std::move(files);
    return m;
}

// Having an uploadedId is what marks a file as already up; the id's text does not matter to these
// tests.
OutboxFile file(qint64 size, SupportFileKind kind = SupportFileKind::file, bool uploaded = false)
{
    OutboxFile f;
    f.size = size;
    f.kind = kind;
    if (uploaded)
        f.uploadedId = QStringLiteral("up1");
    return f;
}

// Shown while a large file uploads: keep the app open until it is done; if closed, the upload goes
// on from where it stopped.
const QString kLargeNote = QStringLiteral("ملف كبير: أبقِ التطبيق مفتوحًا حتى يكتمل الرفع. إن أُغلق أكمل من حيث توقف.");
// Shown once a large file has stalled: the upload resumes when the connection returns or this page
// is opened.
const QString kResumeNote = QStringLiteral("سيُكمل الرفع من حيث توقف حين يعود الاتصال أو تفتح هذه الصفحة.");

} // namespace

// QtTest runs a slot once per entry of the table filled by the slot of the same name ending in
// _data, and once when there is no such slot. A new table therefore needs its pair declared here
// under exactly that name.
class TestSupportChatRules : public QObject
{
    Q_OBJECT

private slots:
    void sizeLabelsRoundUpToKilobytes_data();
    void sizeLabelsRoundUpToKilobytes();
    void clocksPadSecondsOnly_data();
    void clocksPadSecondsOnly();
    void fileTitles_data();
    void fileTitles();
    void outboxStateElement_data();
    void outboxStateElement();
    void outboxNotes_data();
    void outboxNotes();
    void bannerNeedsOfflineAndSomethingWaiting_data();
    void bannerNeedsOfflineAndSomethingWaiting();
    void insetsAndWidths();
    void addressesAreReusedForUnder45WholeMinutes_data();
    void addressesAreReusedForUnder45WholeMinutes();
    void aFailedFetchIsNotKept();
    void onlyWebAddressesAreOpened_data();
    void onlyWebAddressesAreOpened();
    void picturesAreDecodedNoTallerThanShown();
};

void TestSupportChatRules::sizeLabelsRoundUpToKilobytes_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("label");
    QTest::newRow("nothing") << qint64(0) << QStringLiteral("0 KB");
    QTest::newRow("one byte") << qint64(1) << QStringLiteral("1 KB");
    QTest::newRow("one kilobyte") << qint64(1024) << QStringLiteral("1 KB");
    // Any started kilobyte counts as a whole one: 1025 / 1024 is just over 1 and becomes 2.
    QTest::newRow("a byte past it") << qint64(1025) << QStringLiteral("2 KB");
    // 1023 * 1024, the largest size still shown in kilobytes.
    QTest::newRow("the last kilobytes") << qint64(1047552) << QStringLiteral("1023 KB");
    // Rounding up would give 1024 KB here, so the label already changes to megabytes although the
    // size is a byte below 1048576.
    QTest::newRow("one byte short of a megabyte") << qint64(1048575) << QStringLiteral("1.0 MB");
    QTest::newRow("one megabyte") << qint64(1048576) << QStringLiteral("1.0 MB");
    QTest::newRow("ten mebibytes") << qint64(10485760) << QStringLiteral("10.0 MB");
    // 1.5 * 1048576. Megabytes carry one decimal, unlike kilobytes.
    QTest::newRow("one and a half") << qint64(1572864) << QStringLiteral("1.5 MB");
}

void TestSupportChatRules::sizeLabelsRoundUpToKilobytes()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, label);
    QCOMPARE(supportSizeLabel(bytes), label);
}

void TestSupportChatRules::clocksPadSecondsOnly_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("clock");
    QTest::newRow("none") << qint64(0) << QStringLiteral("0:00");
    QTest::newRow("nine") << qint64(9) << QStringLiteral("0:09");
    QTest::newRow("sixty-five") << qint64(65) << QStringLiteral("1:05");
    QTest::newRow("ten minutes") << qint64(600) << QStringLiteral("10:00");
    // Minutes do not roll over into hours: 3725 = 62 * 60 + 5. They are not padded either, as the
    // entries below ten minutes show.
    QTest::newRow("past an hour") << qint64(3725) << QStringLiteral("62:05");
}

void TestSupportChatRules::clocksPadSecondsOnly()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, clock);
    QCOMPARE(supportClockText(seconds), clock);
}

void TestSupportChatRules::fileTitles_data()
{
    QTest::addColumn<SupportFileKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    const QString voice = QStringLiteral("رسالة صوتية");
    // The length is read out of the file name: 65 seconds becomes 1:05 behind the words for "voice
    // message".
    QTest::newRow("the recorder's name") << SupportFileKind::voice << QStringLiteral("voice-65s.m4a") << voice + QStringLiteral(" · 1:05");
    // This entry and the three after it each miss a part of the pattern: the digits, the start of
    // the name, the dot after the s, or all of it. The title then falls back to the bare words,
    // and the file name is not shown.
    QTest::newRow("no seconds") << SupportFileKind::voice << QStringLiteral("voice-s.m4a") << voice;
    QTest::newRow("not at the start") << SupportFileKind::voice << QStringLiteral("my-voice-65s.m4a") << voice;
    QTest::newRow("no dot after the s") << SupportFileKind::voice << QStringLiteral("voice-65s") << voice;
    QTest::newRow("another name") << SupportFileKind::voice << QStringLiteral("note.m4a") << voice;
    // The kind decides, not the name: only a voice file has its name read for a length. Other
    // names are wrapped in U+2068 and U+2069, the Unicode isolate marks, so that a left-to-right
    // file name does not reorder the right-to-left text around it.
    QTest::newRow("an audio file keeps its name") << SupportFileKind::audio << QStringLiteral("voice-65s.m4a")
                                                  << QStringLiteral("\u2068voice-65s.m4a\u2069");
    QTest::newRow("a file between isolates") << SupportFileKind::file << QStringLiteral("report (2).pdf")
                                             << QStringLiteral("\u2068report (2).pdf\u2069");
}

void TestSupportChatRules::fileTitles()
{
    QFETCH(SupportFileKind, kind);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QCOMPARE(supportFileTitle(kind, name), title);
}

void TestSupportChatRules::outboxStateElement_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("sendingNow");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<double>("progress"); // below 0: none known
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    const int waiting = int(OutboxState::waiting);
    const int failed = int(OutboxState::failed);
    // The failed state wins over being sent, earlier attempts and known progress, which are all
    // set here to show it.
    QTest::newRow("failed, whatever else") << failed << true << 3 << 0.5 << int(SupportOutboxStatus::failed)
                                           << QStringLiteral("لم تُرسل · أعد المحاولة");
    // Stalled means tried at least once and not being sent now. With progress known, the text says
    // where the upload stopped.
    QTest::newRow("stalled with progress") << waiting << false << 1 << 0.375 << int(SupportOutboxStatus::stalled)
                                           << QStringLiteral("توقف الرفع عند 37٪ · أكمل الآن");
    QTest::newRow("stalled before any progress") << waiting << false << 2 << -1.0 << int(SupportOutboxStatus::stalled)
                                                 << QStringLiteral("توقف الإرسال · أعد الآن");
    // Being sent now outweighs the earlier attempts, so a retry shows as uploading and not as
    // stalled.
    QTest::newRow("tried before, sent now") << waiting << true << 2 << 0.5 << int(SupportOutboxStatus::uploading)
                                            << QStringLiteral("يُرفع 50٪");
    QTest::newRow("waiting its turn") << waiting << false << 0 << -1.0 << int(SupportOutboxStatus::waiting) << QString();
    // Without progress there is no percentage to show, so even the message being sent still counts
    // as waiting and has no text.
    QTest::newRow("sent now, nothing known yet") << waiting << true << 0 << -1.0 << int(SupportOutboxStatus::waiting) << QString();
    QTest::newRow("uploading") << waiting << true << 0 << 0.375 << int(SupportOutboxStatus::uploading) << QStringLiteral("يُرفع 37٪");
    // In doubles 0.29 * 100 comes out slightly below 29, so plain truncation would show 28. Yet
    // 0.375 above must stay 37, so rounding to the nearest percent is no answer either.
    QTest::newRow("a hair under a step") << waiting << true << 0 << 0.29 << int(SupportOutboxStatus::uploading) << QStringLiteral("يُرفع 29٪");
    QTest::newRow("done") << waiting << true << 0 << 1.0 << int(SupportOutboxStatus::uploading) << QStringLiteral("يُرفع 100٪");
}

void TestSupportChatRules::outboxStateElement()
{
    QFETCH(int, state);
    QFETCH(bool, sendingNow);
    QFETCH(int, attempts);
    QFETCH(double, progress);
    QFETCH(int, status);
    QFETCH(QString, text);
    // The table writes unknown progress as -1, turned here into an empty optional; 0 would be real
    // progress.
    const SupportOutboxView view = supportOutboxView(outbox(OutboxState(state), attempts), sendingNow,
                                                     progress < 0 ? std::nullopt : std::optional<double>(progress));
    QCOMPARE(int(view.status), status);
    QCOMPARE(view.statusText, text);
}

void TestSupportChatRules::outboxNotes_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("sendingNow");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QList<OutboxFile>>("files");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("isError");
    const int waiting = int(OutboxState::waiting);
    const int failed = int(OutboxState::failed);
    // The error text picks a message for the user: this kind of file is not accepted, send it in
    // another format or put a link to it in a message.
    QTest::newRow("failed for a known reason") << failed << false << 0 << QStringLiteral("file type not accepted") << QList<OutboxFile>{}
                                              << QStringLiteral("هذا النوع من الملفات لا يُقبل. أرسله بصيغة أخرى، أو ضع رابطه في رسالة.") << true;
    QTest::newRow("too large names the first file's kind")
        << failed << false << 0 << QStringLiteral("file too large") << QList<OutboxFile>{file(10, SupportFileKind::image)}
        << supportTooLargeText(SupportFileKind::image) << true;
    // The file is large enough for a note, but a failed message gets only the text of its error.
    // "bad request" has none, so there is no note, and noteIsError stays false.
    QTest::newRow("failed without a text: no note, not even a large file's")
        << failed << false << 0 << QStringLiteral("bad request") << QList<OutboxFile>{file(kSupportLargeFileBytes)} << QString() << false;
    // The limit itself already counts as large; the entry with one byte less gets no note.
    QTest::newRow("a large file under way") << waiting << true << 0 << QString() << QList<OutboxFile>{file(kSupportLargeFileBytes)}
                                           << kLargeNote << false;
    // Same file as above, but tried once and not being sent, so the advice to keep the app open
    // gives way to the one about resuming.
    QTest::newRow("a large file stalled") << waiting << false << 1 << QString() << QList<OutboxFile>{file(kSupportLargeFileBytes)}
                                         << kResumeNote << false;
    QTest::newRow("one byte less") << waiting << true << 0 << QString() << QList<OutboxFile>{file(kSupportLargeFileBytes - 1)}
                                   << QString() << false;
    // A file that is already up has nothing left to upload, so its size no longer calls for a
    // note.
    QTest::newRow("a large file already up") << waiting << true << 0 << QString()
                                             << QList<OutboxFile>{file(kSupportLargeFileBytes, SupportFileKind::video, true)} << QString() << false;
    // All files of the message are looked at, not just the first. The too-large error above is
    // different: it takes its wording from the first file.
    QTest::newRow("the second file is the large one")
        << waiting << true << 0 << QString() << QList<OutboxFile>{file(10), file(kSupportLargeFileBytes + 5)} << kLargeNote << false;
}

void TestSupportChatRules::outboxNotes()
{
    QFETCH(int, state);
    QFETCH(bool, sendingNow);
    QFETCH(int, attempts);
    QFETCH(QString, error);
    QFETCH(QList<OutboxFile>, files);
    QFETCH(QString, note);
    QFETCH(bool, isError);
    // Progress is fixed at 0.1, since the table varies only what the note depends on. An empty
    // error in the table stands for no error at all.
    const SupportOutboxView view = supportOutboxView(
        outbox(OutboxState(state), attempts, error.isEmpty() ? std::nullopt : std::optional<QString>(error), files), sendingNow, 0.1);
    // A missing note and an empty one compare alike here, so the table can write "no note" as an
    // empty string.
    QCOMPARE(view.note.value_or(QString()), note);
    QCOMPARE(view.noteIsError, isError);
}

void TestSupportChatRules::bannerNeedsOfflineAndSomethingWaiting_data()
{
    QTest::addColumn<QString>("lastError");
    QTest::addColumn<int>("pending");
    QTest::addColumn<bool>("shown");
    QTest::newRow("offline, nothing waiting") << QStringLiteral("offline") << 0 << false;
    QTest::newRow("offline, one waiting") << QStringLiteral("offline") << 1 << true;
    // Only the error "offline" brings up the banner; another error does not, even with a message
    // waiting.
    QTest::newRow("stalled, one waiting") << QStringLiteral("stalled") << 1 << false;
    QTest::newRow("no error") << QString() << 2 << false;
}

void TestSupportChatRules::bannerNeedsOfflineAndSomethingWaiting()
{
    QFETCH(QString, lastError);
    QFETCH(int, pending);
    QFETCH(bool, shown);
    QCOMPARE(supportShowsOfflineBanner(lastError.isEmpty() ? std::nullopt : std::optional<QString>(lastError), pending), shown);
}

void TestSupportChatRules::insetsAndWidths()
{
    // A height of 56 gets 8 added, and 36 more when the second argument is true: 56 + 8 + 36 =
    // 100.
    QCOMPARE(supportListTopInset(56, false), 64.0);
    QCOMPARE(supportListTopInset(56, true), 100.0);
    // Four fifths of the width, 500 * 0.8 = 400. A negative width gives 0 and not a negative
    // bubble.
    QCOMPARE(supportBubbleMaxWidth(500), 400.0);
    QCOMPARE(supportBubbleMaxWidth(-3), 0.0);
}

void TestSupportChatRules::addressesAreReusedForUnder45WholeMinutes_data()
{
    QTest::addColumn<qint64>("laterMs");
    QTest::addColumn<bool>("reused");
    QTest::newRow("at once") << qint64(0) << true;
    QTest::newRow("44 minutes") << qint64(44 * 60'000) << true;
    // 2,699,000 ms is 44 whole minutes and a remainder, so the address is still reused; at
    // 2,700,000 ms the 45th minute is complete and it is fetched again.
    QTest::newRow("a second short of 45") << qint64(45 * 60'000 - 1000) << true;
    QTest::newRow("45 minutes") << qint64(45 * 60'000) << false;
    QTest::newRow("an hour") << qint64(60 * 60'000) << false;
}

void TestSupportChatRules::addressesAreReusedForUnder45WholeMinutes()
{
    QFETCH(qint64, laterMs);
    QFETCH(bool, reused);
    // This clock moves only when advance is called, so the age of the kept address is exactly
    // laterMs.
    ManualClock clock(1'700'000'000'000);
    SupportAddressCache cache(clock);
    int fetches = 0;
    // Numbers the addresses it hands out, so the result itself tells which fetch it came from: a1
    // is the kept address, a2 a new one.
    auto fetch = [&fetches] {
        ++fetches;
        return readyFuture(QUrl(QStringLiteral("https://files.example/a%1").arg(fetches)));
    };
    QFuture<QUrl> first = cache.address(QStringLiteral("att1"), fetch);
    // Runs the event loop until the future is done, so the test holds whether the cache answers at
    // once or later.
    QTRY_VERIFY(first.isFinished());
    QCOMPARE(first.result(), QUrl(QStringLiteral("https://files.example/a1")));
    clock.advance(laterMs);
    QFuture<QUrl> second = cache.address(QStringLiteral("att1"), fetch);
    QTRY_VERIFY(second.isFinished());
    // Counting the calls as well shows that the kept address was given without asking again.
    QCOMPARE(fetches, reused ? 1 : 2);
    QCOMPARE(second.result(), QUrl(reused ? QStringLiteral("https://files.example/a1") : QStringLiteral("https://files.example/a2")));
    // Another attachment is fetched on its own.
    QVERIFY(!cache.lookup(QStringLiteral("att2")));
}

// An address that could not be fetched must leave no entry behind, or later requests would be
// answered from the failure instead of trying again.
void TestSupportChatRules::aFailedFetchIsNotKept()
{
    ManualClock clock(0);
    SupportAddressCache cache(clock);
    QFuture<QUrl> failed = cache.address(QStringLiteral("att1"), [] {
        return QtFuture::makeExceptionalFuture<QUrl>(std::make_exception_ptr(std::runtime_error("no file")));
    });
    // A future holding an exception also counts as finished. Its result is not read, since
    // result() would throw that exception here.
    QTRY_VERIFY(failed.isFinished());
    QVERIFY(!cache.lookup(QStringLiteral("att1")));
}

void TestSupportChatRules::onlyWebAddressesAreOpened_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << QStringLiteral("https://files.example/x.pdf") << true;
    // Plain http is accepted for the loopback address only; the next entry has the same scheme
    // with another host and is refused.
    QTest::newRow("http to this machine") << QStringLiteral("http://127.0.0.1:8080/f") << true;
    QTest::newRow("http elsewhere") << QStringLiteral("http://files.example/x.pdf") << false;
    QTest::newRow("a local file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("a custom scheme") << QStringLiteral("ms-settings:privacy") << false;
    QTest::newRow("nothing") << QString() << false;
}

void TestSupportChatRules::onlyWebAddressesAreOpened()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);
    QList<QUrl> handed;
    // Takes the place of the system's handler, so nothing is really opened and the handed
    // addresses can be counted. It writes to a local list by reference, so a call made after this
    // function returns would touch a list that is gone.
    setSupportUrlOpener([&handed](const QUrl& url) {
        handed.append(url);
        return true;
    });
    QCOMPARE(openSupportAddress(QUrl(address)), opened);
    // The return value alone is not enough: a refused address must not reach the opener at all.
    QCOMPARE(handed.size(), opened ? 1 : 0);
    setSupportUrlOpener({});
}

void TestSupportChatRules::picturesAreDecodedNoTallerThanShown()
{
    QImage source(800, 400, QImage::Format_RGB32);
    source.fill(Qt::darkCyan);
    // The picture is encoded as PNG in memory, because the decoder takes the bytes of a file and
    // not an image.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(source.save(&buffer, "PNG"));
    const QImage scaled = decodeSupportPicture(png, 160);
    // The height is brought down to 160 and the width follows in proportion: 160 / 400 = 0.4, and
    // 800 * 0.4 = 320.
    QCOMPARE(scaled.size(), QSize(320, 160));
    // A small picture is not enlarged; bytes that are no picture give nothing.
    QCOMPARE(decodeSupportPicture(png, 1000).size(), QSize(800, 400));
    // Unreadable and empty bytes both come back as a null image, so a caller can test for isNull()
    // in either case.
    QVERIFY(decodeSupportPicture(QByteArray("not a picture"), 160).isNull());
    QVERIFY(decodeSupportPicture(QByteArray(), 160).isNull());
}

QTEST_MAIN(TestSupportChatRules)
#include "tst_support_chat_rules.moc"
