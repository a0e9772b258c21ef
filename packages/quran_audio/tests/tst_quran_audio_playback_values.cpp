/*
 * Feeds fixed values to the playback code that needs no running player and checks what comes back,
 * from stored JSON and state merges to queue steps, ayah timings and error texts. Most tests are
 * tables: a _data method supplies the rows, and the method it is named after runs once for each.
 * No test shares state with another. What carries over between calls, as in the queue, the advance
 * gate and the timing lookup, sits in an object built inside the test.
 */
#include "core/audio/audio_player.h"
#include "packages/quran_audio/quran_audio_art.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_messages.h"
#include "packages/quran_audio/quran_audio_playback_state.h"
#include "packages/quran_audio/quran_audio_queue.h"
#include "packages/quran_audio/quran_audio_units.h"
#include "packages/quran_audio/quran_resume_point.h"

#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

using namespace sq;
using namespace std::chrono_literals;
namespace msg = sq::audio_messages;

namespace {

// AudioDuration counts microseconds, as the divisions by 1000 further down show, so ms(90'000)
// holds a count of 90,000,000.
AudioDuration ms(qint64 v)
{
    return std::chrono::milliseconds(v);
}

// The optional parts are filled in so that a merge which wrongly drops one of them shows; with
// empty fields it would not.
QuranAudioPlaybackState withAyah()
{
    QuranAudioPlaybackState s;
    s.status = QuranPlaybackStatus::playing;
    s.surahNumber = 2;
    s.ayahNumber = 5;
    s.duration = ms(90'000);
    s.errorMessage = QStringLiteral("old");
    s.repeatWaiting = true;
    s.repeatWaitEndsAt = QDateTime::fromMSecsSinceEpoch(5000);
    return s;
}

} // namespace

class TestQuranAudioPlaybackValues : public QObject
{
    Q_OBJECT

private slots:
    // The expected text is "id surah ayah position", with "-" for no ayah and "none" for no point
    // at all. A bad id or a surah outside 1 to 114 loses the whole point; a bad ayah loses only
    // the ayah, and a missing position counts as 0.
    void resumePointsReadByTheirRules_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("read");
        QTest::newRow("whole") << "{\"reciter_id\":\"v\",\"surah\":2,\"ayah\":5,\"position_ms\":61000}" << "v 2 5 61000";
        QTest::newRow("empty id") << "{\"reciter_id\":\"\",\"surah\":2,\"position_ms\":1}" << "none";
        QTest::newRow("id not a text") << "{\"reciter_id\":7,\"surah\":2}" << "none";
        QTest::newRow("surah 0") << "{\"reciter_id\":\"v\",\"surah\":0}" << "none";
        QTest::newRow("surah 115") << "{\"reciter_id\":\"v\",\"surah\":115}" << "none";
        QTest::newRow("surah as text") << "{\"reciter_id\":\"v\",\"surah\":\"2\"}" << "none";
        QTest::newRow("surah 2.9 is 2") << "{\"reciter_id\":\"v\",\"surah\":2.9,\"position_ms\":5}" << "v 2 - 5";
        QTest::newRow("no position is 0") << "{\"reciter_id\":\"v\",\"surah\":2,\"ayah\":3}" << "v 2 3 0";
        // The text "3" is not taken as a number, so the ayah is dropped, and 9.7 is cut to 9, not
        // rounded to 10.
        QTest::newRow("ayah not a number") << "{\"reciter_id\":\"v\",\"surah\":2,\"ayah\":\"3\",\"position_ms\":9.7}"
                                           << "v 2 - 9";
        QTest::newRow("not an object") << "[1,2]" << "none";
        QTest::newRow("malformed") << "{\"reciter_id\":" << "none";
    }
    void resumePointsReadByTheirRules()
    {
        QFETCH(QString, json);
        QFETCH(QString, read);
        const std::optional<QuranResumePoint> p = QuranResumePoint::fromJsonText(json.toUtf8());
        const QString got = !p ? QStringLiteral("none")
                               : QStringLiteral("%1 %2 %3 %4")
                                     .arg(p->reciterId)
                                     .arg(p->surah)
                                     .arg(p->ayah ? QString::number(*p->ayah) : QStringLiteral("-"))
                                     .arg(p->position.count() / 1000);
        QCOMPARE(got, read);
    }

    // Ayah 0 in the table means that the point has no ayah, and the key is then left out rather
    // than written as null or 0. The quote in the id checks the escaping.
    void resumePointsWriteTheirKeysInOrder_data()
    {
        QTest::addColumn<int>("ayah");
        QTest::addColumn<qint64>("positionUs");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("with an ayah") << 5 << 61'000'000LL
                                      << QByteArray("{\"reciter_id\":\"v\\\"1\",\"surah\":2,\"ayah\":5,\"position_ms\":61000}");
        QTest::newRow("no ayah key; 1234.9 ms is 1234")
            << 0 << 1'234'900LL << QByteArray("{\"reciter_id\":\"v\\\"1\",\"surah\":2,\"position_ms\":1234}");
    }
    void resumePointsWriteTheirKeysInOrder()
    {
        QFETCH(int, ayah);
        QFETCH(qint64, positionUs);
        QFETCH(QByteArray, text);
        const QuranResumePoint p{QStringLiteral("v\"1"), 2, AudioDuration(positionUs),
                                 ayah ? std::optional<int>(ayah) : std::nullopt};
        // Compared as bytes, so the order of the keys and the absence of blanks are part of the
        // format.
        QCOMPARE(p.toJsonText(), text);
        // What is written reads back, but for the part of a millisecond.
        QuranResumePoint back = *QuranResumePoint::fromJsonText(text);
        QCOMPARE(back.reciterId, p.reciterId);
        QCOMPARE(back.position.count() / 1000, positionUs / 1000);
        // Only whole milliseconds are written. 61,000,000 µs comes back equal, but 1,234,900 µs
        // comes back as 1,234,000, so those two points must not compare equal.
        QCOMPARE(back == p, positionUs % 1000 == 0);
        // Equal points must hash alike to work as keys in QHash or QSet.
        QCOMPARE(qHash(back) == qHash(*QuranResumePoint::fromJsonText(text)), true);
    }

    // The part after the last dot counts, in lower case: "b.c.jpeg" gives "jpeg". An ending that
    // is not accepted, such as "gif", falls back to "jpg", and so does a path with no ending.
    void artExtensionsComeFromThePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("extension");
        QTest::newRow("png") << "/a/b.png" << "png";
        QTest::newRow("upper-case WEBP") << "/a/b.WEBP" << "webp";
        QTest::newRow("jpeg") << "/a/b.c.jpeg" << "jpeg";
        QTest::newRow("gif") << "/a/b.gif" << "jpg";
        QTest::newRow("no dot") << "/a/portrait" << "jpg";
        QTest::newRow("dot last") << "/a/b." << "jpg";
    }
    void artExtensionsComeFromThePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, extension);
        QCOMPARE(quranAudioArtExtension(path), extension);
    }

    void mergesByTheRules()
    {
        const QuranAudioPlaybackState base = withAyah();
        QuranStateFacts facts;
        facts.voiceId = QStringLiteral("v");

        // The second argument is a patch: a field not named in it keeps its value from base, so
        // the ayah, duration and status survive. The voice id comes in through the facts, without
        // being named in the patch.
        QuranAudioPlaybackState s = mergePlaybackState(base, {.position = ms(1000)}, facts);
        QCOMPARE(s.ayahNumber, std::optional<int>(5));
        QCOMPARE(s.duration, std::optional<AudioDuration>(ms(90'000)));
        QCOMPARE(s.status, QuranPlaybackStatus::playing);
        QCOMPARE(s.position, ms(1000));
        QCOMPARE(s.voiceId, QStringLiteral("v"));

        // An ayahNumber left out of the patch already means "keep", so clearing needs a flag of
        // its own. Given both 7 and clearAyah, the ayah ends empty.
        s = mergePlaybackState(base, {.ayahNumber = 7, .clearAyah = true}, facts);
        QVERIFY(!s.ayahNumber); // the flag wins

        // The end time belongs to the waiting: turning the waiting off drops it, and leaving it on
        // keeps the old time.
        s = mergePlaybackState(base, {.repeatWaiting = false}, facts);
        QVERIFY(!s.repeatWaitEndsAt);
        s = mergePlaybackState(base, {.repeatWaiting = true}, facts);
        QCOMPARE(s.repeatWaitEndsAt, std::optional<QDateTime>(QDateTime::fromMSecsSinceEpoch(5000)));

        s = mergePlaybackState(base, {.clearDuration = true, .clearError = true}, facts);
        QVERIFY(!s.duration);
        QVERIFY(!s.errorMessage);
        QCOMPARE(s.surahNumber, std::optional<int>(2)); // never cleared by a merge

        // The queue facts come from the service on every merge, whatever was passed.
        facts.queue = makeQueueItems({{QStringLiteral("v"), 3}});
        facts.queueIndex = 0;
        s = mergePlaybackState(base, {.position = ms(5)}, facts);
        // Compared by address: the merged state shares the list of the facts and holds no copy.
        QCOMPARE(s.queue.get(), facts.queue.get());
        QCOMPARE(s.queueIndex, 0);
    }

    // A duration of -1 stands for none. A zero duration also gives 0.0, since there is nothing to
    // divide by, and 1500 / 1000 is held at 1.0.
    void progressIsClampedAndNeedsADuration_data()
    {
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<double>("progress");
        QTest::newRow("no duration") << 500LL << -1LL << 0.0;
        QTest::newRow("zero duration") << 500LL << 0LL << 0.0;
        QTest::newRow("half") << 500LL << 1000LL << 0.5;
        QTest::newRow("past the end") << 1500LL << 1000LL << 1.0;
    }
    void progressIsClampedAndNeedsADuration()
    {
        QFETCH(qint64, positionMs);
        QFETCH(qint64, durationMs);
        QFETCH(double, progress);
        QuranAudioPlaybackState s;
        s.position = ms(positionMs);
        if (durationMs >= 0)
            s.duration = ms(durationMs);
        QCOMPARE(s.progress(), progress);
    }

    // Copies share one items list and are equal. A list built again from the same voice and surah
    // is a different object, so the snapshots differ even though their contents match.
    void snapshotsCompareItemsByIdentity()
    {
        QuranQueueSnapshot a;
        a.items = makeQueueItems({{QStringLiteral("v"), 1}});
        QuranQueueSnapshot b = a;
        QVERIFY(a == b);
        b.items = makeQueueItems({{QStringLiteral("v"), 1}});
        QVERIFY(!(a == b));
        b = a;
        b.errorMessage = QStringLiteral("x");
        QVERIFY(!(a == b));
        a.currentIndex = 2;
        a.items = makeQueueItems({{QStringLiteral("v"), 1}, {QStringLiteral("v"), 2}, {QStringLiteral("v"), 3},
                                  {QStringLiteral("v"), 4}, {QStringLiteral("v"), 5}});
        // Index 2 is the third of five items, so two are left, and the first of them is paired
        // with its own queue index, 3.
        QCOMPARE(a.upcoming().size(), 2);
        QCOMPARE(a.upcoming().first().first, 3);
        QCOMPARE(toString(QuranPlaybackStatus::completed), QStringLiteral("QuranPlaybackStatus.completed"));
    }

    // Stricter than resume points: a surah of 2.5 is refused here, where
    // resumePointsReadByTheirRules() cuts 2.9 to 2. The id key also differs, "reciterId" against
    // "reciter_id".
    void queueItemsReadOnlyWellFormedJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("read");
        QTest::newRow("good") << QByteArray("{\"reciterId\":\"v\",\"surah\":2}") << true;
        QTest::newRow("surah 0") << QByteArray("{\"reciterId\":\"v\",\"surah\":0}") << false;
        QTest::newRow("surah 115") << QByteArray("{\"reciterId\":\"v\",\"surah\":115}") << false;
        QTest::newRow("fraction") << QByteArray("{\"reciterId\":\"v\",\"surah\":2.5}") << false;
        QTest::newRow("id not text") << QByteArray("{\"reciterId\":3,\"surah\":2}") << false;
        QTest::newRow("array") << QByteArray("[1]") << false;
    }
    void queueItemsReadOnlyWellFormedJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, read);
        const QJsonDocument doc = QJsonDocument::fromJson(json);
        const QJsonValue value = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
        const auto item = QuranQueueItem::fromJson(value);
        QCOMPARE(item.has_value(), read);
        if (item) {
            QCOMPARE(item->key(), QStringLiteral("v:2"));
            QCOMPARE(QuranQueueItem::fromJson(item->toJson()), item);
        }
    }

    // The queue has three items, indices 0 to 2. A return of true does not mean that the index
    // changed: "one" returns true and stays at 2, "all" returns true and goes from 2 to 0, while
    // "off" returns false at the end.
    void queueAdvancesUnderItsMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<int>("after");
        QTest::newRow("off in the middle") << int(QuranRepeatMode::off) << 0 << true << 1;
        QTest::newRow("off at the end") << int(QuranRepeatMode::off) << 2 << false << 2;
        QTest::newRow("one stays") << int(QuranRepeatMode::one) << 2 << true << 2;
        QTest::newRow("all wraps") << int(QuranRepeatMode::all) << 2 << true << 0;
    }
    void queueAdvancesUnderItsMode()
    {
        QFETCH(int, mode);
        QFETCH(int, start);
        QFETCH(bool, moved);
        QFETCH(int, after);
        QuranAudioQueue q;
        q.setRepeatMode(QuranRepeatMode(mode));
        q.replace({{QStringLiteral("v"), 1}, {QStringLiteral("v"), 2}, {QStringLiteral("v"), 3}}, start);
        QCOMPARE(q.advance(), moved);
        QCOMPARE(q.currentIndex(), after);
        // This part runs for each row, so an emptied queue has to refuse under "one" and "all" as
        // well as "off".
        q.clear();
        QVERIFY(!q.advance());
        QVERIFY(!q.current());
        q.replace({{QStringLiteral("v"), 1}}, 9);
        QCOMPARE(q.currentIndex(), 0);
    }

    // A yes closes the gate until finishAdvance(), so a second signal during the move gets a no.
    // The key 3 is remembered beyond that, which stops the same surah from advancing twice until
    // forgetKey(). A refused call leaves no key behind: 3 is refused with true and then accepted
    // with false.
    void gateAdvancesOncePerSurah()
    {
        QueueAdvanceGate gate;
        QVERIFY(!gate.shouldAdvance(false, std::nullopt));
        QVERIFY(!gate.shouldAdvance(true, 3));
        QVERIFY(gate.shouldAdvance(false, 3));
        QVERIFY(!gate.shouldAdvance(false, 4)); // busy
        gate.finishAdvance();
        QVERIFY(!gate.shouldAdvance(false, 3)); // the same surah again
        gate.forgetKey();
        QVERIFY(gate.shouldAdvance(false, 3));
    }

    // The entry lies 350 ms before the ayah starts, but not before the previous one ends. At index
    // 0, 1000 - 350 = 650. At index 1, 3200 - 350 = 2850 falls inside the previous ayah, so 3000
    // is used. At index 2, 7000 - 350 = 6650. The first ayah of surah 1 is entered at zero
    // instead.
    void entryPointsHearTheOpening_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("index");
        QTest::addColumn<qint64>("entryMs");
        QTest::newRow("surah 1 ayah 1 from zero") << 1 << 0 << 0LL;
        QTest::newRow("surah 9 ayah 1") << 9 << 0 << 650LL;
        QTest::newRow("previous end within 350 ms") << 1 << 1 << 3000LL;
        QTest::newRow("350 ms before") << 1 << 2 << 6650LL;
    }
    void entryPointsHearTheOpening()
    {
        QFETCH(int, surah);
        QFETCH(int, index);
        QFETCH(qint64, entryMs);
        QList<AyahTiming> t{AyahTiming::fromMs(1, 1000, 3000), AyahTiming::fromMs(2, 3200, 6000),
                            AyahTiming::fromMs(3, 7000, 9000)};
        QCOMPARE(entryPointOf(t, index, surah), ms(entryMs));
    }

    // The lookup goes by entry points, here 650, 3000 and 7650, and takes the last one at or
    // before the position. 5000 is in the gap after ayah 2 and stays with index 1; 7650 already
    // belongs to index 2, although ayah 3 starts at 8000. Before 650 there is none, hence -1.
    void findsTheAyahUnderThePlayHead_data()
    {
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<int>("index");
        QTest::newRow("before the first entry") << 100LL << -1;
        QTest::newRow("inside the first") << 1500LL << 0;
        QTest::newRow("in a gap: the ayah before") << 5000LL << 1;
        QTest::newRow("past the end: the last") << 20000LL << 2;
        QTest::newRow("at an entry") << 7650LL << 2;
    }
    void findsTheAyahUnderThePlayHead()
    {
        QFETCH(qint64, positionMs);
        QFETCH(int, index);
        QList<AyahTiming> t{AyahTiming::fromMs(1, 1000, 3000), AyahTiming::fromMs(2, 3000, 4000),
                            AyahTiming::fromMs(3, 8000, 9000)};
        const QList<AudioDuration> entries = entryPointsOf(t, 9);
        AyahTimingLookup lookup;
        QCOMPARE(lookup.indexAt(t, entries, ms(positionMs)), index);
    }

    void lookupStartsWhereItFoundTheLastAyah()
    {
        // Ayah a runs from a * 1000 to a * 1000 + 900, so from the second on its entry is held at
        // the end of the previous one, 100 ms before its start. 200,500 lies between the entries
        // 199,900 and 200,900, which gives ayah 200 at index 199.
        QList<AyahTiming> t;
        for (int a = 1; a <= 285; ++a)
            t << AyahTiming::fromMs(a, a * 1000, a * 1000 + 900);
        const QList<AudioDuration> entries = entryPointsOf(t, 2);
        AyahTimingLookup lookup;
        QCOMPARE(lookup.indexAt(t, entries, ms(200'500)), 199);
        QCOMPARE(lookup.lastIndex(), 199);
        QCOMPARE(lookup.indexAt(t, entries, ms(201'500)), 200);
        QCOMPARE(lookup.lastIndex(), 200);
        // The search is by ayah number and returns a list index, or -1 for a number not in the
        // list.
        QCOMPARE(indexOfAyah(t, 17), 16);
        QCOMPARE(indexOfAyah(t, 999), -1);
    }

    // The fade lasts 150 ms unless the next ayah starts sooner: at 940 there are 1000 - 940 = 60
    // ms left. The untimed row at 900 would leave 100 with timings, so 150 there shows the length
    // without them.
    void fadeLengthsFollowTheNextAyah_data()
    {
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<bool>("timed");
        QTest::addColumn<qint64>("lengthMs");
        QTest::newRow("untimed") << 900LL << false << 150LL;
        QTest::newRow("60 ms before an ayah") << 940LL << true << 60LL;
        QTest::newRow("inside an ayah") << 1500LL << true << 150LL;
        QTest::newRow("far before an ayah") << 0LL << true << 150LL;
        QTest::newRow("10 ms before: below a step") << 990LL << true << 10LL;
    }
    void fadeLengthsFollowTheNextAyah()
    {
        QFETCH(qint64, positionMs);
        QFETCH(bool, timed);
        QFETCH(qint64, lengthMs);
        const QList<AyahTiming> t{AyahTiming::fromMs(1, 1000, 3000), AyahTiming::fromMs(2, 3000, 3000)};
        QCOMPARE(fadeLengthAt(ms(positionMs), timed ? &t : nullptr), ms(lengthMs));
    }

    // The row names count back from the start of the last ayah at 100,000. Stopping at 90,000 is
    // 10 s short and counts; 97,000 is 3 s short and does not. Position 0 is not a short end
    // either, since nothing was heard.
    void streamsEndShortOnlyWellBeforeTheLastAyah_data()
    {
        QTest::addColumn<qint64>("reachedMs");
        QTest::addColumn<bool>("shortEnd");
        QTest::newRow("10 s before") << 90'000LL << true;
        QTest::newRow("3 s before") << 97'000LL << false;
        QTest::newRow("nothing heard") << 0LL << false;
    }
    void streamsEndShortOnlyWellBeforeTheLastAyah()
    {
        QFETCH(qint64, reachedMs);
        QFETCH(bool, shortEnd);
        const QList<AyahTiming> t{AyahTiming::fromMs(1, 0, 50'000), AyahTiming::fromMs(2, 100'000, 110'000)};
        QCOMPARE(streamEndedShort(ms(reachedMs), t), shortEnd);
    }

    // A number outside 1 to 114 comes back as its own digits instead of failing.
    void surahNamesAndNumbers()
    {
        QCOMPARE(quranAudioSurahName(1), QStringLiteral("الفاتحة"));
        QCOMPARE(quranAudioSurahName(114), QStringLiteral("الناس"));
        QCOMPARE(quranAudioSurahName(0), QStringLiteral("0"));
        QCOMPARE(quranAudioSurahName(115), QStringLiteral("115"));
    }

    // "kind" picks the exception type in the test body. Signs of a network failure, in the code or
    // in the words, win over the text itself; a blank text falls back to the code; a
    // QuranAudioException keeps its own words.
    void failuresGetTheirMessages_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("network code") << 0 << "-1009" << "" << msg::kNetwork;
        QTest::newRow("network words") << 0 << "7" << "Connection refused" << msg::kNetwork;
        QTest::newRow("player message") << 0 << "7" << "bad data" << QStringLiteral("تعذر فتح مصدر التلاوة: bad data");
        QTest::newRow("player code only") << 0 << "7" << " " << QStringLiteral("تعذر فتح مصدر التلاوة (7).");
        QTest::newRow("platform network") << 1 << "x" << "offline" << msg::kNetwork;
        QTest::newRow("engine exception") << 2 << "" << "own words" << QStringLiteral("own words");
        QTest::newRow("host lookup") << 3 << "" << "Failed host lookup: a" << msg::kNetwork;
        QTest::newRow("404") << 3 << "" << "HTTP 404" << msg::kNotFound;
        QTest::newRow("anything else") << 3 << "" << "odd" << msg::kGeneral;
        QTest::newRow("time-out") << 4 << "" << "" << msg::kGeneral;
    }
    void failuresGetTheirMessages()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(QString, message);
        std::exception_ptr e;
        switch (kind) {
        case 0: e = std::make_exception_ptr(AudioPlayerException(code.toInt(), text)); break;
        case 1: e = std::make_exception_ptr(AudioPlatformException(code, text)); break;
        case 2: e = std::make_exception_ptr(QuranAudioException(text)); break;
        case 3: e = std::make_exception_ptr(Error(text)); break;
        default: e = std::make_exception_ptr(AudioTimeout(QStringLiteral("late"))); break;
        }
        QCOMPARE(msg::playerErrorMessage(e), message);
    }

    // Type and text decide together: "Audio Session" in a platform exception rules out a retry,
    // while a player exception with "session" in its text is still retried.
    void onlySessionFailuresAreNotRetried()
    {
        QVERIFY(!msg::isTransient(std::make_exception_ptr(AudioPlatformException(QStringLiteral("x"), QStringLiteral("Audio Session busy")))));
        QVERIFY(msg::isTransient(std::make_exception_ptr(AudioPlatformException(QStringLiteral("x"), QStringLiteral("busy")))));
        QVERIFY(msg::isTransient(std::make_exception_ptr(AudioPlayerException(1, QStringLiteral("session")))));
    }
};

// The guiless main creates only a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestQuranAudioPlaybackValues)
#include "tst_quran_audio_playback_values.moc"
