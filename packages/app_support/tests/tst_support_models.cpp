/*
 * Pins down the plain rules and records of support messages: size limits, the Arabic texts shown
 * for failures, file types by name, the shape of ids and tokens, and reading and writing JSON.
 * Most tests are tables, where a _data() function supplies rows for the function of the same name.
 * The record tests go from lenient to strict: first what falls back to a default, then what is
 * refused with SupportFormatError, and last that a written record reads back equal. Nothing here
 * touches the disk or the network.
 */
#include "packages/app_support/support_models.h"

#include <QtTest/QTest>

using namespace sq;


class TestSupportModels : public QObject
{
    Q_OBJECT

private slots:
    void limitsAcceptUpToTheirSize_data();
    void limitsAcceptUpToTheirSize();
    void megabytesRoundUp_data();
    void megabytesRoundUp();
    void tooLargeTextsNameSizeAndLimit();
    void failureTextsExplainKnownErrors_data();
    void failureTextsExplainKnownErrors();
    void typesComeFromTheTableAlone_data();
    void typesComeFromTheTableAlone();
    void idsAndTokensThatCouldChangeARequest_data();
    void idsAndTokensThatCouldChangeARequest();
    void recordsReadWithTheirDefaults();
    void recordsRefuseWrongTypes_data();
    void recordsRefuseWrongTypes();
    void recordsWriteBackTheSame();
};

// The limits are whole multiples of 1048576 bytes: 20 for image and voice, 95 for video, 40 for
// audio and file. The texts for files that are too large repeat these numbers, so a changed limit
// changes those expectations too.
void TestSupportModels::limitsAcceptUpToTheirSize_data()
{
    QTest::addColumn<SupportFileKind>("kind");
    QTest::addColumn<qint64>("limit");
    QTest::newRow("image") << SupportFileKind::image << qint64(20971520);
    QTest::newRow("video") << SupportFileKind::video << qint64(99614720);
    QTest::newRow("audio") << SupportFileKind::audio << qint64(41943040);
    QTest::newRow("voice") << SupportFileKind::voice << qint64(20971520);
    QTest::newRow("file") << SupportFileKind::file << qint64(41943040);
}

void TestSupportModels::limitsAcceptUpToTheirSize()
{
    QFETCH(SupportFileKind, kind);
    QFETCH(qint64, limit);
    QCOMPARE(supportMaxBytes(kind), limit);
    // The name of a kind has to lead back to the same kind, since records store kinds by name.
    QCOMPARE(supportFileKindOf(supportFileKindName(kind)), kind);
}

// Sizes round up, so a file one byte over a limit never shows the limit itself: 20971521 / 1048576
// is just over 20 and reads as 21. Zero stays 0.
void TestSupportModels::megabytesRoundUp_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << qint64(0) << QStringLiteral("0");
    QTest::newRow("one byte") << qint64(1) << QStringLiteral("1");
    QTest::newRow("exactly 20 MiB") << qint64(20971520) << QStringLiteral("20");
    QTest::newRow("one byte more") << qint64(20971521) << QStringLiteral("21");
}

void TestSupportModels::megabytesRoundUp()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(supportMegabytes(bytes), text);
}

void TestSupportModels::tooLargeTextsNameSizeAndLimit()
{
    QCOMPARE(supportTooLargeText(SupportFileKind::image, 20971521),
             QStringLiteral("الصورة كبيرة (21 ميغابايت). أرسل صورة لا تتجاوز 20 ميغابايت."));
    // Without a size the part in brackets is left out, while the limit stays.
    QCOMPARE(supportTooLargeText(SupportFileKind::video),
             QStringLiteral("الفيديو كبير. أرسل مقطعًا أقصر لا يتجاوز 95 ميغابايت، أو ضع رابطه في رسالة."));
    // The text does not check the size against the limit: one byte is far below 20 MiB, yet it is
    // worded as too large and rounded up to 1. Whether a file is too large is for the caller to
    // decide.
    QCOMPARE(supportTooLargeText(SupportFileKind::voice, 1),
             QStringLiteral("المقطع الصوتي كبير (1 ميغابايت). أرسل مقطعًا أقصر لا يتجاوز 20 ميغابايت، أو ضع رابطه في رسالة."));
}

// The errors are matched by their exact wording. An empty text in the table stands for an error
// that has no explanation of its own, such as "blocked". With no kind to go by, the size error
// uses the wording and the 40 MiB limit of a plain file.
void TestSupportModels::failureTextsExplainKnownErrors_data()
{
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("too large, no kind: the file text")
        << QStringLiteral("file too large")
        << QStringLiteral("الملف كبير. أرسل ملفًا لا يتجاوز 40 ميغابايت، أو ضع رابطه في رسالة.");
    QTest::newRow("storage") << QStringLiteral("thread storage is full")
                             << QStringLiteral("امتلأت مساحة الملفات في هذه المحادثة. أرسل رابطًا للملف بدلًا منه.");
    QTest::newRow("type") << QStringLiteral("file type not accepted")
                          << QStringLiteral("هذا النوع من الملفات لا يُقبل. أرسله بصيغة أخرى، أو ضع رابطه في رسالة.");
    QTest::newRow("missing") << QStringLiteral("file missing")
                             << QStringLiteral("لم يعد الملف موجودًا على الجهاز. احذف الرسالة وأرفقه من جديد.");
    QTest::newRow("anything else") << QStringLiteral("blocked") << QString();
}

void TestSupportModels::failureTextsExplainKnownErrors()
{
    QFETCH(QString, error);
    QFETCH(QString, text);
    // No answer is turned into an empty string here, so that it can be compared with the table's
    // last row.
    QCOMPARE(supportFailureText(error).value_or(QString()), text);
    QVERIFY(!supportFailureText(std::nullopt));
}

// The type depends on the extension alone, with case ignored, and the file is never opened. M4A
// gives audio, not voice, because a type cannot tell a recording from a picked sound file. In
// "/a.png/file" the dot belongs to the folder, so the file itself has no extension and gets the
// general type.
void TestSupportModels::typesComeFromTheTableAlone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<SupportFileKind>("kind");
    QTest::newRow("upper-case extension") << QStringLiteral("voice.M4A") << QStringLiteral("audio/mp4") << SupportFileKind::audio;
    QTest::newRow("windows path") << QStringLiteral("C:\\Users\\x\\Pictures\\a.PNG") << QStringLiteral("image/png")
                                  << SupportFileKind::image;
    QTest::newRow("video") << QStringLiteral("/home/x/clip.mov") << QStringLiteral("video/quicktime") << SupportFileKind::video;
    QTest::newRow("unknown extension") << QStringLiteral("tool.exe") << QStringLiteral("application/octet-stream")
                                       << SupportFileKind::file;
    QTest::newRow("no extension") << QStringLiteral("README") << QStringLiteral("application/octet-stream")
                                  << SupportFileKind::file;
    QTest::newRow("dot in a folder only") << QStringLiteral("/a.png/file") << QStringLiteral("application/octet-stream")
                                          << SupportFileKind::file;
    QTest::newRow("pdf") << QStringLiteral("report.pdf") << QStringLiteral("application/pdf") << SupportFileKind::file;
}

void TestSupportModels::typesComeFromTheTableAlone()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(SupportFileKind, kind);
    QCOMPARE(supportMimeTypeForName(name), type);
    QCOMPARE(supportFileKindForType(type), kind);
    // The general type is the answer for an unknown extension and is not itself an accepted type,
    // so such a file has to fail this check.
    QCOMPARE(isSupportMimeType(type), type != u"application/octet-stream");
}

// Ids follow the stricter rule: they may not hold the slash, dots or question mark that would
// change the path or query of a request. Tokens may hold those, but not line breaks, which would
// end a header line. The rows on either side of each limit put it at 128 characters for ids and
// 512 for tokens. Both refuse empty text and letters outside ASCII.
void TestSupportModels::idsAndTokensThatCouldChangeARequest_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("id");
    QTest::addColumn<bool>("token");
    QTest::newRow("a path step") << QStringLiteral("../x") << false << true;
    QTest::newRow("a query") << QStringLiteral("a?b") << false << true;
    QTest::newRow("a header break") << QStringLiteral("\r\n") << false << false;
    QTest::newRow("a header break inside") << QStringLiteral("abc\r\nx-evil: 1") << false << false;
    QTest::newRow("empty") << QString() << false << false;
    QTest::newRow("plain") << QStringLiteral("Thread_42-a") << true << true;
    QTest::newRow("128 characters") << QString(128, u'a') << true << true;
    QTest::newRow("129 characters") << QString(129, u'a') << false << true;
    QTest::newRow("512 characters") << QString(512, u'b') << false << true;
    QTest::newRow("513 characters") << QString(513, u'b') << false << false;
    QTest::newRow("not ASCII") << QStringLiteral("رمز") << false << false;
}

void TestSupportModels::idsAndTokensThatCouldChangeARequest()
{
    QFETCH(QString, text);
    QFETCH(bool, id);
    QFETCH(bool, token);
    QCOMPARE(isSupportServiceId(text), id);
    QCOMPARE(isSupportToken(text), token);
}

void TestSupportModels::recordsReadWithTheirDefaults()
{
    const OutboxMessage pending = OutboxMessage::fromJson(JsonValue::parseOrThrow(
        R"({"clientId":"abcdefghij0123456789","state":"sending","files":[{"path":"/o/a","kind":"pdf"}]})"));
    // An entry stored in the middle of sending reads back as waiting, so it can be sent again.
    QCOMPARE(pending.state, OutboxState::waiting);
    QCOMPARE(pending.text, QString());
    QCOMPARE(pending.attempts, 0);
    QCOMPARE(pending.files.size(), 1);
    // "pdf" is not the name of a kind, so the entry falls back to a plain file; the missing type
    // and name get general values too.
    QCOMPARE(pending.files[0].kind, SupportFileKind::file);
    QCOMPARE(pending.files[0].type, QStringLiteral("application/octet-stream"));
    QCOMPARE(pending.files[0].name, QStringLiteral("file"));

    const SupportMessage message = SupportMessage::fromJson(JsonValue::parseOrThrow(
        R"({"seq":3.9,"id":"m1","from":"staff","attachments":[{"id":"a1","poster":"yes","width":640}]})"));
    // A fractional number is cut, not rounded: 3.9 becomes 3.
    QCOMPARE(message.seq, 3);
    QVERIFY(message.fromStaff);
    QCOMPARE(message.text, QString());
    QCOMPARE(message.atMs, 0);
    QCOMPARE(message.attachments.size(), 1);
    // The text "yes" is not a boolean and counts as false, without refusing the message.
    QVERIFY(!message.attachments[0].poster);
    QCOMPARE(message.attachments[0].width, std::optional<qint64>(640));
    QVERIFY(!message.attachments[0].duration);

    const SupportMessage user = SupportMessage::fromJson(JsonValue::parseOrThrow(R"({"seq":1,"id":"m2","from":"admin"})"));
    // Just "staff" marks a message as coming from staff; another sender, even "admin", is treated
    // as the user.
    QVERIFY(!user.fromStaff);
}

// Each row is valid JSON, so the exception has to come from reading the record and not from the
// parser. A missing seq or id is refused, as is a text or an attachment list of the wrong type.
// One bad attachment id refuses the whole message.
void TestSupportModels::recordsRefuseWrongTypes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("no seq") << QByteArray(R"({"id":"m"})");
    QTest::newRow("no id") << QByteArray(R"({"seq":1})");
    QTest::newRow("text of a number") << QByteArray(R"({"seq":1,"id":"m","text":5})");
    QTest::newRow("attachments not a list") << QByteArray(R"({"seq":1,"id":"m","attachments":{}})");
    QTest::newRow("an attachment id that is a path") << QByteArray(R"({"seq":1,"id":"m","attachments":[{"id":"../x"}]})");
    QTest::newRow("not an object") << QByteArray(R"([1])");
}

void TestSupportModels::recordsRefuseWrongTypes()
{
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(SupportFormatError, SupportMessage::fromJson(JsonValue::parseOrThrow(json)));
}

// The fields that are set differ from their defaults, so a field lost in writing or reading would
// make the records unequal. Fields left unset, such as the attachment's width, have to come back
// unset.
void TestSupportModels::recordsWriteBackTheSame()
{
    SupportMessage m;
    m.seq = 7;
    m.id = QStringLiteral("m7");
    m.clientId = QStringLiteral("c");
    m.fromStaff = true;
    m.via = QStringLiteral("mail");
    m.text = QStringLiteral("نص");
    // This time does not fit into 32 bits, so it also shows that the value keeps its full width.
    m.atMs = 1700000000000;
    SupportAttachment a;
    a.id = QStringLiteral("a");
    a.kind = SupportFileKind::video;
    a.duration = 3000;
    a.poster = true;
    m.attachments = {a};
    QCOMPARE(SupportMessage::fromJson(JsonValue(m.toJson())), m);

    OutboxMessage o;
    o.clientId = QStringLiteral("abcdefghij0123456789");
    o.text = QStringLiteral("hello");
    OutboxFile f;
    f.path = QStringLiteral("/x/y");
    f.kind = SupportFileKind::voice;
    f.slotId = QStringLiteral("u1");
    o.files = {f};
    o.attempts = 2;
    o = o.withState(OutboxState::failed, QStringLiteral("blocked"));
    QCOMPARE(OutboxMessage::fromJson(JsonValue(o.toJson())), o);
    // withoutError() clears the error but keeps the client id, which ties the message to its
    // outbox folder.
    QVERIFY(!o.withoutError().error);
    QCOMPARE(o.withoutError().clientId, o.clientId);
}

QTEST_GUILESS_MAIN(TestSupportModels)
#include "tst_support_models.moc"
