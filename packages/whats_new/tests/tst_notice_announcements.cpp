/*
 * Checks how update announcements and broadcasts are read from JSON, compared with the installed
 * version, and chosen for showing. The functions under test take the time, the showings so far and
 * the seen ids as arguments, so there is no clock or store to set up and the tests share no state.
 * Small helpers build values with just the fields a case needs. In the data rows -1 or an empty
 * string stands for an absent value and is turned into an empty optional, or compared as one, in
 * the test body.
 */
#include "packages/whats_new/notice_announcements.h"

#include <QtTest/QTest>

using namespace sq;

namespace {

UpdateAnnouncement announced(const QString& version, std::optional<qint64> build, bool required = false)
{
    UpdateAnnouncement a;
    a.id = QStringLiteral("u1");
    a.version = version;
    a.build = build;
    a.required = required;
    return a;
}

constexpr qint64 kDay = 24LL * 3600 * 1000;
constexpr qint64 kNow = 1800000000000LL;

// Without `expiresMs` the message has no expiry at all, which is different from one already past.
BroadcastMessage message(const QString& id, std::optional<qint64> expiresMs = {})
{
    BroadcastMessage m;
    m.id = id;
    m.title = QStringLiteral("عيّنة: ") + id;
    if (expiresMs)
        m.expiresAt = QDateTime::fromMSecsSinceEpoch(*expiresMs);
    return m;
}

QStringList idsOf(const QList<BroadcastMessage>& messages)
{
    QStringList ids;
    for (const BroadcastMessage& m : messages)
        ids << m.id;
    return ids;
}

} // namespace

class TestNoticeAnnouncements : public QObject
{
    Q_OBJECT
private slots:
    void versionsSplit_data();
    void versionsSplit();
    void announcementsRead_data();
    void announcementsRead();
    void aMissingIdNamesItself();
    void newer_data();
    void newer();
    // Three showings three days apart, never a fourth; «لاحقًا» moves the next; required and
    // asked for: every time.
    void showingsSpacedAndCounted();
    void broadcastsRead();
    void broadcastPicked_data();
    void broadcastPicked();
    void expiry();
};

void TestNoticeAnnouncements::versionsSplit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("version");
    QTest::addColumn<qint64>("build"); // -1: none
    QTest::newRow("version and build") << QStringLiteral(" 1.4.0+37 ") << QStringLiteral("1.4.0") << qint64(37);
    QTest::newRow("no build") << QStringLiteral("1.4.0") << QStringLiteral("1.4.0") << qint64(-1);
    // A build that is not a number loses only itself; the version before it is kept.
    QTest::newRow("unreadable build") << QStringLiteral("1.4.0+x") << QStringLiteral("1.4.0") << qint64(-1);
    QTest::newRow("empty") << QString() << QString() << qint64(-1);
}

void TestNoticeAnnouncements::versionsSplit()
{
    QFETCH(QString, text);
    QFETCH(QString, version);
    QFETCH(qint64, build);
    QCOMPARE(splitVersion(text), (SplitVersion{version, build < 0 ? std::nullopt : std::optional<qint64>(build)}));
}

void TestNoticeAnnouncements::announcementsRead_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("version");
    QTest::addColumn<qint64>("build");
    QTest::addColumn<bool>("required");
    QTest::addColumn<int>("items");
    // The surrounding spaces in the version go, and the 3 among the items is skipped, leaving two.
    QTest::newRow("whole") << QByteArray(R"({"id":"a","latest":{"version":" 0.2.0 ","build":2},"required":true,)"
        R"("store_url":" https://example.org/get ","title":"t","items":[{"title":"x"},3,{"title":"y","icon":"fix"}]})")
                           << true << QStringLiteral("0.2.0") << qint64(2) << true << 2;
    // Numbers are read leniently and the flag strictly: "80" becomes 80, but "yes" is not the JSON
    // value true, so the update is not required.
    QTest::newRow("build as text, required not exactly true")
        << QByteArray(R"({"id":"a","latest":{"build":"80"},"required":"yes"})") << true << QString() << qint64(80) << false << 0;
    QTest::newRow("fractional build truncated") << QByteArray(R"({"id":"a","latest":{"build":7.9}})") << true << QString() << qint64(7) << false << 0;
    QTest::newRow("latest not an object") << QByteArray(R"({"id":"a","latest":[1]})") << true << QString() << qint64(-1) << false << 0;
    QTest::newRow("an item of the wrong shape left out")
        << QByteArray(R"({"id":"a","items":[{"title":5},{"title":"ok"}]})") << true << QString() << qint64(-1) << false << 1;
    // The id is the one field whose absence rejects the whole announcement; a missing or misshapen
    // `latest` just leaves version and build empty.
    QTest::newRow("no id") << QByteArray(R"({"latest":{"version":"1"}})") << false << QString() << qint64(-1) << false << 0;
    QTest::newRow("empty id") << QByteArray(R"({"id":""})") << false << QString() << qint64(-1) << false << 0;
    QTest::newRow("not an object") << QByteArray("[]") << false << QString() << qint64(-1) << false << 0;
    QTest::newRow("not JSON") << QByteArray("{") << false << QString() << qint64(-1) << false << 0;
}

void TestNoticeAnnouncements::announcementsRead()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, read);
    QFETCH(QString, version);
    QFETCH(qint64, build);
    QFETCH(bool, required);
    QFETCH(int, items);
    const std::optional<UpdateAnnouncement> a = UpdateAnnouncement::parse(json);
    QCOMPARE(a.has_value(), read);
    // For rejected input the other columns are fillers and there is nothing to compare them with.
    if (!a)
        return;
    QCOMPARE(a->version, version);
    QCOMPARE(a->build, build < 0 ? std::nullopt : std::optional<qint64>(build));
    QCOMPARE(a->required, required);
    QCOMPARE(a->items.size(), items);
}

void TestNoticeAnnouncements::aMissingIdNamesItself()
{
    // parse turns bad input into an empty optional; fromJson throws instead, and this pins the
    // message it throws with.
    const JsonValue root = JsonValue::parseOrThrow(R"({"title":"t"})");
    try {
        UpdateAnnouncement::fromJson(*root.toObject());
        QFAIL("read without an id");
    } catch (const JsonFormatError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("app update without an id"));
    }
}

void TestNoticeAnnouncements::newer_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<qint64>("build");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<bool>("newer");
    QTest::newRow("build 80 over 78") << QStringLiteral("1.0.0") << qint64(80) << QStringLiteral("1.0.0+78") << true;
    // When both sides have a build, the builds decide alone: 80 against 80 is not newer, although
    // 9.0.0 is above 1.0.0.
    QTest::newRow("build 80 against 80") << QStringLiteral("9.0.0") << qint64(80) << QStringLiteral("1.0.0+80") << false;
    // The announcement has no build, so the versions are compared part by part as numbers, 10
    // above 9. Compared as text, 1.10 would come before 1.9.
    QTest::newRow("versions only, newer") << QStringLiteral("1.10") << qint64(-1) << QStringLiteral("1.9+4") << true;
    // A missing part counts as zero, so 1.2 equals 1.2.0.
    QTest::newRow("versions only, equal") << QStringLiteral("1.2") << qint64(-1) << QStringLiteral("1.2.0") << false;
    QTest::newRow("neither: an empty version is newer") << QString() << qint64(-1) << QStringLiteral("1.2.0") << true;
}

void TestNoticeAnnouncements::newer()
{
    QFETCH(QString, version);
    QFETCH(qint64, build);
    QFETCH(QString, installed);
    QFETCH(bool, newer);
    const SplitVersion split = splitVersion(installed);
    const UpdateAnnouncement a = announced(version, build < 0 ? std::nullopt : std::optional<qint64>(build));
    QCOMPARE(a.isNewerThan(split.version, split.build), newer);
}

void TestNoticeAnnouncements::showingsSpacedAndCounted()
{
    const UpdateAnnouncement a = announced(QStringLiteral("0.2.0"), 2);
    const auto due = [&](const UpdateShowings& s, qint64 now, bool asked = false) {
        return updateShouldShow(a, asked, QStringLiteral("0.1.0"), 1, now, s);
    };
    UpdateShowings s;
    qint64 now = kNow;
    QList<qint64> shownAt;
    // One check a day for 20 days. Day 0 shows and is recorded, days 1 and 2 are too soon, day 3
    // shows, then day 6. Day 9 would be far enough on, but three showings are already spent.
    for (int day = 0; day < 20; ++day, now += kDay) {
        if (due(s, now)) {
            shownAt << (now - kNow) / kDay;
            s = updateShowingRecorded(s, now);
        }
    }
    QCOMPARE(shownAt, (QList<qint64>{0, 3, 6}));
    QCOMPARE(s.shownCount, 3);
    // Asking for the update passes over the spent count.
    QVERIFY(due(s, now, true));

    UpdateShowings once = updateShowingRecorded({}, kNow);
    // The spacing ends at exactly three days; one millisecond earlier is still too soon.
    QVERIFY(!due(once, kNow + 3 * kDay - 1));
    QVERIFY(due(once, kNow + 3 * kDay));
    // The three days now run from the snooze: day 3 is only one day after it, and day 5 is the
    // first that is due.
    once.snoozedAtMs = kNow + 2 * kDay; // «لاحقًا» two days later
    QVERIFY(!due(once, kNow + 3 * kDay));
    QVERIFY(due(once, kNow + 5 * kDay));

    const UpdateAnnouncement forced = announced(QStringLiteral("0.2.0"), 2, true);
    // `s` has its three showings spent and `now` is even before the last of them, yet a required
    // update is still due.
    QVERIFY(updateShouldShow(forced, false, QStringLiteral("0.1.0"), 1, kNow, s));
    // Build 2 is already installed, so nothing is newer, and neither being required nor being
    // asked for brings the notice up.
    QVERIFY(!updateShouldShow(forced, true, QStringLiteral("0.1.0"), 2, kNow, {}));
}

// One list mixes good and damaged entries to show how far each fault reaches. A missing id, a
// blank title or an entry that is not an object removes the entry. A bad button or an unreadable
// expiry removes just that part, so b, d and f stay in the list.
void TestNoticeAnnouncements::broadcastsRead()
{
    const QByteArray json = R"({"broadcasts":[)"
        R"({"id":"a","title":"  عيّنة  ","body":" b ","icon":"moon","expires_at":1800000000000,)"
        R"("button":{"label":"افتح","kind":"url","url":"https://example.org/x"}},)"
        R"({"id":"b","title":"t","button":{"label":"x","kind":"url","url":"http://example.org/"}},)"
        R"({"id":"c","title":"t","button":{"label":" راسلنا ","kind":"route","route":"support"}},)"
        R"({"id":"d","title":"t","button":{"label":"  ","kind":"route","route":"support"}},)"
        R"({"id":"","title":"no id"}, {"id":"e","title":"  "}, 7,)"
        R"({"id":"f","title":"t","expires_at":"soon"}]})";
    const QList<BroadcastMessage> messages = parseBroadcasts(json);
    QCOMPARE(idsOf(messages), (QStringList{"a", "b", "c", "d", "f"}));
    QCOMPARE(messages[0].title, QStringLiteral("عيّنة"));
    QCOMPARE(messages[0].body, QStringLiteral("b"));
    QCOMPARE(messages[0].icon, std::optional<QString>(QStringLiteral("moon")));
    QCOMPARE(messages[0].button->url, std::optional<QUrl>(QUrl(QStringLiteral("https://example.org/x"))));
    QCOMPARE(messages[0].expiresAt->toMSecsSinceEpoch(), 1800000000000LL);
    QVERIFY(!messages[1].button); // an http address is dropped
    QCOMPARE(messages[2].button->route, std::optional<QString>(QStringLiteral("support")));
    QCOMPARE(messages[2].button->label, QStringLiteral("راسلنا"));
    // The label of d is blank once trimmed, which drops the button and keeps the message.
    QVERIFY(!messages[3].button);
    QVERIFY(!messages[4].expiresAt);
    QVERIFY(parseBroadcasts("[]").isEmpty());
    // `broadcasts` has to be an array; an object there reads as an empty list.
    QVERIFY(parseBroadcasts(R"({"broadcasts":{}})").isEmpty());
}

void TestNoticeAnnouncements::broadcastPicked_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<QString>("picked"); // empty: none
    QTest::newRow("the first unseen of three") << QString() << QStringList{} << QStringLiteral("one");
    QTest::newRow("the next at the next launch") << QString() << QStringList{"one"} << QStringLiteral("two");
    QTest::newRow("all seen") << QString() << QStringList{"one", "two", "three"} << QString();
    // An id that was pushed is shown even though it is among the seen ones.
    QTest::newRow("a pushed id though seen") << QStringLiteral("two") << QStringList{"one", "two"} << QStringLiteral("two");
    // Expiry outranks the push: the asked id is passed over and the choice falls back to the first
    // unseen message.
    QTest::newRow("an expired one even when pushed") << QStringLiteral("gone") << QStringList{} << QStringLiteral("one");
    QTest::newRow("an unknown id: the first unseen") << QStringLiteral("zzz") << QStringList{"one"} << QStringLiteral("two");
}

void TestNoticeAnnouncements::broadcastPicked()
{
    QFETCH(QString, id);
    QFETCH(QStringList, seen);
    QFETCH(QString, picked);
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(kNow);
    // The order matters, since the first fitting message wins. "gone" expires exactly now and is
    // out, while "two" has one millisecond left and still counts.
    const QList<BroadcastMessage> messages{message(QStringLiteral("gone"), kNow), message(QStringLiteral("one")),
                                           message(QStringLiteral("two"), kNow + 1), message(QStringLiteral("three"))};
    const std::optional<BroadcastMessage> chosen = pickBroadcast(
        id.isEmpty() ? std::nullopt : std::optional<QString>(id), messages, now,
        [&](const QString& key) { return seen.contains(key); });
    QCOMPARE(chosen ? chosen->id : QString(), picked);
}

void TestNoticeAnnouncements::expiry()
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(kNow);
    // A message is expired from the very moment of its expiry, not just after it.
    QVERIFY(message(QStringLiteral("a"), kNow).expired(now));
    QVERIFY(!message(QStringLiteral("a"), kNow + 1).expired(now));
    // Hundreds of thousands of years ahead, to show that a message without an expiry does not run
    // out.
    QVERIFY(!message(QStringLiteral("a")).expired(QDateTime::fromMSecsSinceEpoch(8000000000000000LL)));
}

QTEST_GUILESS_MAIN(TestNoticeAnnouncements)
#include "tst_notice_announcements.moc"
