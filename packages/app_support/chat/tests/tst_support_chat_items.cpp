/*
 * Checks the rows the support chat shows and how its list model moves from one set of rows to the
 * next. One test hands supportChatRows a staff message and two queued ones and reads the fields of
 * the rows that come back. The other runs once per entry of its data table: it fills a new
 * SupportChatItems with one list, updates it to a second, and adds up the signals of that second
 * update. Rows are matched by key, so the tables spell out which keys stay, come and go.
 */
#include "packages/app_support/chat/support_chat_items.h"

#include <QtCore/QDateTime>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;

namespace {

SupportMessage message(const QString& id, bool staff, const QString& text, QList<SupportAttachment> attachments = {})
{
    SupportMessage m;
    m.id = id;
    m.fromStaff = staff;
    m.text = text;
    // Built from local date and time, so the row's clock reads 09:05 in whatever time zone the
    // test runs; a fixed epoch number would shift with the zone.
    m.atMs = QDateTime(QDate(2026, 3, 1), QTime(9, 5)).toMSecsSinceEpoch();
    m.attachments = std::move(attachments);
    return m;
}

OutboxMessage waiting(const QString& clientId, const QString& text)
{
    OutboxMessage m;
    m.clientId = clientId;
    m.text = text;
    m.createdAtMs = QDateTime(QDate(2026, 3, 1), QTime(21, 40)).toMSecsSinceEpoch();
    return m;
}

// A row with only the two fields the update test varies: the key says which row it is, the text
// whether it changed.
SupportChatRow row(const QString& key, const QString& text)
{
    SupportChatRow r;
    r.key = key;
    r.text = text;
    return r;
}

// The keys in the model's own order, which the update test expects to be the reverse of the list
// it passed in.
QStringList keysOf(const SupportChatItems& items)
{
    QStringList keys;
    for (const SupportChatRow& r : items.rows())
        keys.append(r.key);
    return keys;
}

} // namespace

class TestSupportChatItems : public QObject
{
    Q_OBJECT

private slots:
    void rowsFollowTheThreadThenTheOutbox();
    void updatesKeepTheRowsThatStayed_data();
    void updatesKeepTheRowsThatStayed();
};

void TestSupportChatItems::rowsFollowTheThreadThenTheOutbox()
{
    SupportAttachment picture;
    picture.id = QStringLiteral("f1");
    picture.name = QStringLiteral("shot.png");
    picture.kind = SupportFileKind::image;
    picture.size = 2048;
    OutboxMessage second = waiting(QStringLiteral("bbbbbbbbbbbbbbbbbbbb"), QStringLiteral("two"));
    // One earlier attempt, and not the id passed below as being sent: together these make it
    // stalled rather than waiting.
    second.attempts = 1;
    // Progress is looked up by client id and the last argument names the message being sent, so
    // both concern only the first queued message.
    const QList<SupportChatRow> rows = supportChatRows(
        {message(QStringLiteral("m1"), true, QString(), {picture})},
        {waiting(QStringLiteral("aaaaaaaaaaaaaaaaaaaa"), QStringLiteral("one")), second},
        {{QStringLiteral("aaaaaaaaaaaaaaaaaaaa"), 0.375}}, QStringLiteral("aaaaaaaaaaaaaaaaaaaa"));
    QCOMPARE(rows.size(), 3);

    const SupportChatRow& staff = rows[0];
    // Posted messages get keys beginning with m: and queued ones o:, which keeps the two apart in
    // one list.
    QCOMPARE(staff.key, QStringLiteral("m:m1"));
    QVERIFY(staff.fromStaff);
    QVERIFY(!staff.outbox);
    QCOMPARE(staff.text, QString());
    QCOMPARE(staff.time, QStringLiteral("09:05"));
    QCOMPARE(staff.status, QString());
    QCOMPARE(staff.files.size(), 1);
    const QVariantMap f = staff.files.first().toMap();
    QCOMPARE(f.value(QStringLiteral("id")).toString(), QStringLiteral("f1"));
    QCOMPARE(f.value(QStringLiteral("kind")).toString(), QStringLiteral("image"));
    QCOMPARE(f.value(QStringLiteral("size")).toString(), QStringLiteral("2 KB"));
    QVERIFY(f.value(QStringLiteral("image")).toBool());

    QCOMPARE(rows[1].key, QStringLiteral("o:aaaaaaaaaaaaaaaaaaaa"));
    QVERIFY(rows[1].outbox && !rows[1].fromStaff);
    QCOMPARE(rows[1].time, QStringLiteral("21:40"));
    QCOMPARE(rows[1].status, QStringLiteral("uploading"));
    // 0.375 is 37.5 percent; the fraction is cut off, not rounded up to 38.
    QCOMPARE(rows[1].statusText, QStringLiteral("يُرفع 37٪"));
    // The one behind it, tried before and not being sent: stalled, no progress known.
    QCOMPARE(rows[2].status, QStringLiteral("stalled"));
    QCOMPARE(rows[2].statusText, QStringLiteral("توقف الإرسال · أعد الآن"));
}

void TestSupportChatItems::updatesKeepTheRowsThatStayed_data()
{
    QTest::addColumn<QList<SupportChatRow>>("before");
    QTest::addColumn<QList<SupportChatRow>>("after");
    QTest::addColumn<int>("inserted");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("changed");
    const QList<SupportChatRow> three{row("m:1", "a"), row("m:2", "b"), row("o:x", "c")};
    QTest::newRow("the first fill") << QList<SupportChatRow>{} << three << 3 << 0 << 0;
    QTest::newRow("nothing new") << three << three << 0 << 0 << 0;
    QTest::newRow("an answer arrives")
        << three << QList<SupportChatRow>{row("m:1", "a"), row("m:2", "b"), row("m:3", "n"), row("o:x", "c")} << 1 << 0 << 0;
    // Posting turns o:x into m:x. With a new key it is another row to the model, so the same text
    // still costs one removal and one insertion.
    QTest::newRow("the outbox message is posted")
        << three << QList<SupportChatRow>{row("m:1", "a"), row("m:2", "b"), row("m:x", "c")} << 1 << 1 << 0;
    // Same key with another text: the row stays in place and is only reported as changed.
    QTest::newRow("a progress step") << three << QList<SupportChatRow>{row("m:1", "a"), row("m:2", "b"), row("o:x", "c2")} << 0 << 0 << 1;
    QTest::newRow("discarded") << three << QList<SupportChatRow>{row("m:1", "a"), row("m:2", "b")} << 0 << 1 << 0;
    QTest::newRow("all gone") << three << QList<SupportChatRow>{} << 0 << 3 << 0;
}

void TestSupportChatItems::updatesKeepTheRowsThatStayed()
{
    QFETCH(QList<SupportChatRow>, before);
    QFETCH(QList<SupportChatRow>, after);
    QFETCH(int, inserted);
    QFETCH(int, removed);
    QFETCH(int, changed);
    SupportChatItems items;
    // Done before the spies exist, so the first fill is not counted.
    items.update(before);
    QSignalSpy inserts(&items, &QAbstractItemModel::rowsInserted);
    QSignalSpy removes(&items, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changes(&items, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&items, &QAbstractItemModel::modelReset);
    items.update(after);

    int insertedRows = 0;
    // Arguments 1 and 2 are the first and last row, both included: 0 to 2 is three rows. Adding up
    // ranges gives the same total whether the model inserts rows singly or together.
    for (const QList<QVariant>& args : inserts)
        insertedRows += args.at(2).toInt() - args.at(1).toInt() + 1;
    int removedRows = 0;
    for (const QList<QVariant>& args : removes)
        removedRows += args.at(2).toInt() - args.at(1).toInt() + 1;
    QCOMPARE(insertedRows, inserted);
    QCOMPARE(removedRows, removed);
    QCOMPARE(int(changes.size()), changed);
    // A reset would also end with the right rows, but views would rebuild everything; the test
    // insists on fine-grained signals.
    QCOMPARE(int(resets.size()), 0);
    // Newest first.
    QStringList expected;
    for (auto it = after.crbegin(); it != after.crend(); ++it)
        expected.append(it->key);
    QCOMPARE(keysOf(items), expected);
    QCOMPARE(items.rowCount(), after.size());
    // An empty list has no last element to compare with. Otherwise model row 0 is the newest, so
    // after "discarded" it reads "b".
    if (!after.isEmpty())
        QCOMPARE(items.data(items.index(0), SupportChatItems::TextRole).toString(), after.last().text);
}

QTEST_MAIN(TestSupportChatItems)
#include "tst_support_chat_items.moc"
