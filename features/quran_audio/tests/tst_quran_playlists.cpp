// The playlists: the name rule and the count text, the stored form read back with its
// dropping rules, the store (ids, order, removal of every copy, what is and is not written,
// listeners told before the write, a store that cannot be reached), the playlist subtitles,
// the add sheet's toasts, the queue sheet's rules and its model over a scripted engine, and
// the queue item labels.

#include "core/platform/haptics.h"
#include "core/prefs/preference_store.h"
#include "core/registry/service_registry.h"
#include "features/quran_audio/playlists/add_to_playlist_model.h"
#include "features/quran_audio/playlists/playlist_services.h"
#include "features/quran_audio/playlists/quran_playlist.h"
#include "features/quran_audio/playlists/quran_playlist_store.h"
#include "features/quran_audio/playlists/quran_playlists_model.h"
#include "features/quran_audio/playlists/quran_queue_sheet_model.h"
#include "features/quran_audio/playlists/queue_item_labels.h"
#include "packages/quran_audio/tests/audio_service_rig.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;
using namespace Qt::StringLiterals;

namespace {

// The store's key as a QString, so the tests seed, read and remove the same preference entry that
// the store writes.
const QString kPlaylistsKey = QString::fromUtf16(QuranPlaylistStore::kKey);

QuranQueueItem plItem(const QString& voice, int surah)
{
    return QuranQueueItem{voice, surah};
}

// A store over a memory preference store that is there at once.
struct PlaylistRig
{
    // The clock stands still until a test advances it, so times and ids can be compared exactly.
    // The store is declared last and is therefore destroyed first, while the clock and preferences
    // it uses still exist. Its callback captures this, so a rig has to stay at one address.
    ManualClock clock{1'700'000'000'000};
    MemoryPreferenceStore prefs;
    QuranPlaylistStore store{clock, [this] { return QtFuture::makeReadyFuture<PreferenceStore*>(&prefs); }};

    // Runs the event loop for up to two seconds until the load has finished. QVERIFY returns from
    // this helper only, so a timeout is recorded as a failure but does not itself end the calling
    // test.
    void loaded()
    {
        const QFuture<void> done = store.load();
        QVERIFY(QTest::qWaitFor([&] { return done.isFinished(); }, 2000));
    }
    // A missing key and an empty text both read as an empty string. An emptied playlist list is
    // stored as "[]", so an empty result here means that no list is stored.
    QString stored() const { return prefs.getString(kPlaylistsKey).value_or(QString()); }
};

// Item i holds surah i + 1, all in one voice, so a queue index can be told from a surah number.
QuranQueueSnapshot plSnapshot(int count, int current, bool shuffle = false)
{
    QList<QuranQueueItem> items;
    for (int s = 1; s <= count; ++s)
        items << plItem(u"v"_s, s);
    QuranQueueSnapshot q;
    q.items = makeQueueItems(items);
    q.currentIndex = current;
    q.shuffle = shuffle;
    return q;
}

} // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data fills the table for the
// slot it is named after, which then runs once for each row.
class TstQuranPlaylists : public QObject
{
    Q_OBJECT

private slots:
    void cleansNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("three spaces") << u"   "_s << u"قائمة"_s;
        QTest::newRow("empty") << QString() << u"قائمة"_s;
        QTest::newRow("trimmed") << u"  الفجر \n"_s << u"الفجر"_s;
        // 75 units are cut to the limit of 60, and the next row shows that a name of exactly 60 is
        // left alone.
        QTest::newRow("75 units") << QString(75, u'ب') << QString(60, u'ب');
        QTest::newRow("60 units kept") << QString(60, u'ب') << QString(60, u'ب');
        // An emoji across units 60 and 61 goes whole: the name keeps 59 units.
        QTest::newRow("pair across the cut") << QString(59, u'ب') + u"😀"_s + u"ـــ"_s << QString(59, u'ب');
        // Here the emoji takes units 59 and 60, so it fits whole and only the tail after it is
        // cut.
        QTest::newRow("pair before the cut") << QString(58, u'ب') + u"😀"_s + u"ـــ"_s << QString(58, u'ب') + u"😀"_s;
    }
    void cleansNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, cleaned);
        QCOMPARE(cleanPlaylistName(name), cleaned);
        // Half of a surrogate pair would make the string invalid UTF-16, so this fails for any cut
        // that splits an emoji.
        QVERIFY(cleanPlaylistName(name).isValidUtf16());
    }

    void countsSurahs_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("label");
        // Zero, one and two have wordings of their own without a digit. From 3 to 10 the number
        // takes the plural noun, and from 11 the singular again, so 10 and 11 test the boundary.
        QTest::newRow("0") << 0 << u"فارغة"_s;
        QTest::newRow("1") << 1 << u"سورة واحدة"_s;
        QTest::newRow("2") << 2 << u"سورتان"_s;
        QTest::newRow("3") << 3 << u"3 سور"_s;
        QTest::newRow("10") << 10 << u"10 سور"_s;
        QTest::newRow("11") << 11 << u"11 سورة"_s;
    }
    void countsSurahs()
    {
        QFETCH(int, n);
        QFETCH(QString, label);
        QCOMPARE(playlistCountLabel(n), label);
    }

    void readsStoredPlaylists_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<int>("items");
        QTest::addColumn<qint64>("created");
        QTest::addColumn<qint64>("updated");
        QTest::newRow("whole") << QByteArray(R"({"id":"a","name":"n","items":[{"reciterId":"v","surah":2}],"createdAt":5,"updatedAt":9})")
                               << true << 1 << qint64(5) << qint64(9);
        // A missing updatedAt takes the value of createdAt, here 5, rather than zero.
        QTest::newRow("no updatedAt") << QByteArray(R"({"id":"a","name":"n","items":[],"createdAt":5})") << true << 0
                                      << qint64(5) << qint64(5);
        // 5.5 is not a whole number, so createdAt reads as 0 and updatedAt follows it. The missing
        // items list gives an empty playlist, not a rejected one.
        QTest::newRow("no times") << QByteArray(R"({"id":"a","name":"n","createdAt":5.5})") << true << 0 << qint64(0)
                                  << qint64(0);
        // Without a non-empty string id and a name, the whole playlist is refused. The zeros in
        // these three rows only fill the columns, as the test returns before comparing them.
        QTest::newRow("empty id") << QByteArray(R"({"id":"","name":"n"})") << false << 0 << qint64(0) << qint64(0);
        QTest::newRow("numeric id") << QByteArray(R"({"id":7,"name":"n"})") << false << 0 << qint64(0) << qint64(0);
        QTest::newRow("no name") << QByteArray(R"({"id":"a"})") << false << 0 << qint64(0) << qint64(0);
        // Of seven entries one survives, surah 114 at the top of the range. The others fall to a
        // surah outside 1 to 114, a surah written as 2.0, a missing or numeric reciterId, or an
        // entry that is not an object. The playlist itself stays.
        QTest::newRow("dropped entries")
            << QByteArray(R"({"id":"a","name":"n","items":[{"reciterId":"v","surah":0},{"reciterId":"v","surah":115},)"
                          R"({"reciterId":"v","surah":2.0},{"surah":3},{"reciterId":4,"surah":3},7,)"
                          R"({"reciterId":"v","surah":114}]})")
            << true << 1 << qint64(0) << qint64(0);
        // An items value of the wrong type costs the entries but not the playlist.
        QTest::newRow("items not a list") << QByteArray(R"({"id":"a","name":"n","items":{"reciterId":"v","surah":1}})")
                                          << true << 0 << qint64(0) << qint64(0);
    }
    void readsStoredPlaylists()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, kept);
        QFETCH(int, items);
        QFETCH(qint64, created);
        QFETCH(qint64, updated);
        // parseOrThrow would throw on malformed text, so the rows hold well-formed JSON and
        // exercise only the rules of fromJson.
        const std::optional<QuranPlaylist> p = QuranPlaylist::fromJson(JsonValue::parseOrThrow(json));
        QCOMPARE(p.has_value(), kept);
        if (!p)
            return;
        QCOMPARE(p->items.size(), items);
        QCOMPARE(p->createdAtMs, created);
        QCOMPARE(p->updatedAtMs, updated);
    }

    void decodesTheStoredText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("empty") << QString() << QStringList();
        // Text that cannot be parsed, or whose top level is not a list, decodes to no playlists
        // instead of an error.
        QTest::newRow("not json") << u"[{"_s << QStringList();
        QTest::newRow("not a list") << u"{\"id\":\"a\",\"name\":\"n\"}"_s << QStringList();
        // A bad element is skipped by itself: the playlists on both sides of it survive, in their
        // stored order.
        QTest::newRow("bad ones skipped") << u"[{\"id\":\"a\",\"name\":\"n\"},{\"id\":\"\"},3,{\"id\":\"b\",\"name\":\"m\"}]"_s
                                          << QStringList{u"a"_s, u"b"_s};
    }
    void decodesTheStoredText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        QStringList got;
        for (const QuranPlaylist& p : decodePlaylists(text))
            got << p.id;
        QCOMPARE(got, ids);
    }

    void roundTripsThroughItsText()
    {
        QuranPlaylist p;
        p.id = u"pl-1-0"_s;
        // Quotes, Arabic and an emoji have to pass through JSON escaping and UTF-8 unchanged.
        p.name = u"«قائمة» \"x\" 😀"_s;
        // The first item comes back at the end, because reading must neither merge duplicates nor
        // reorder entries.
        p.items = {plItem(u"v"_s, 1), plItem(u"tafsir_a"_s, 114), plItem(u"v"_s, 1)};
        p.createdAtMs = 1'700'000'000'123;
        p.updatedAtMs = 1'700'000'000'999;
        // copyWith(5) sets only the update time as far as the times go: the copy reads back with
        // updatedAtMs 5 and the original createdAtMs.
        const QList<QuranPlaylist> back = decodePlaylists(QString::fromUtf8(encodePlaylists({p, p.copyWith(5)})));
        QCOMPARE(back.size(), 2);
        QCOMPARE(back.first(), p);
        QCOMPARE(back.last().updatedAtMs, qint64(5));
        QCOMPARE(back.last().createdAtMs, p.createdAtMs);
    }

    void createsNewestFirstWithDistinctIds()
    {
        PlaylistRig rig;
        rig.loaded();
        // The id joins the clock in microseconds and a counter: 1,700,000,000,000 ms becomes
        // 1700000000000000, followed by -0 for this first playlist. The blank name gets the
        // default one.
        const QuranPlaylist a = rig.store.create(u"   "_s, {plItem(u"v"_s, 2)});
        const QuranPlaylist b = rig.store.create(QString(75, u'ب'));
        // The same microsecond: the counter tells them apart.
        QCOMPARE(a.id, u"pl-1700000000000000-0"_s);
        QCOMPARE(b.id, u"pl-1700000000000000-1"_s);
        QCOMPARE(a.name, u"قائمة"_s);
        QCOMPARE(b.name.size(), 60);
        QCOMPARE(a.createdAtMs, qint64(1'700'000'000'000));
        QCOMPARE(a.updatedAtMs, a.createdAtMs);
        QCOMPARE(rig.store.playlists().size(), 2);
        // A new playlist goes to the front, so b, created second, is first.
        QCOMPARE(rig.store.playlists().first().id, b.id);
        // Nothing runs the event loop between create and this line, so once the store is loaded
        // the write has to be done when create returns. The stored order must match the list in
        // memory.
        QCOMPARE(decodePlaylists(rig.stored()), rig.store.playlists());
    }

    void changesAndWhatTheyWrite()
    {
        PlaylistRig rig;
        rig.loaded();
        const QuranQueueItem twice = plItem(u"v"_s, 2);
        // The repeated item stands on both sides of another, so removing just the first match
        // would leave one behind.
        const QuranPlaylist p = rig.store.create(u"a"_s, {twice, plItem(u"v"_s, 3), twice});
        // Without this step the creation and update times would be equal and the check on
        // updatedAtMs would prove nothing.
        rig.clock.advance(1000);

        rig.store.removeItem(p.id, twice);
        QCOMPARE(rig.store.byId(p.id)->items, QList<QuranQueueItem>{plItem(u"v"_s, 3)});
        QCOMPARE(rig.store.byId(p.id)->updatedAtMs, p.createdAtMs + 1000);

        // The same surah in another voice is another entry; an entry already there is not added.
        QVERIFY(rig.store.addItem(p.id, plItem(u"w"_s, 3)));
        // addItem returns true only if it added the item: a duplicate and an unknown playlist id
        // both give false.
        QVERIFY(!rig.store.addItem(p.id, plItem(u"w"_s, 3)));
        QVERIFY(!rig.store.addItem(u"gone"_s, plItem(u"w"_s, 3)));
        QCOMPARE(rig.store.playlistsContaining(plItem(u"w"_s, 3)), QSet<QString>{p.id});

        // A playlist that is gone: nothing changes and nothing is written.
        QSignalSpy changed(&rig.store, &QuranPlaylistStore::changed);
        // The preference store's own signal stands for a write. Both spies are made after the
        // earlier changes, so a count of zero covers only the calls below.
        QSignalSpy written(&rig.prefs, &PreferenceStore::changed);
        rig.store.rename(u"gone"_s, u"x"_s);
        rig.store.removeItem(u"gone"_s, twice);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(written.count(), 0);

        // Renaming trims the name just as creating does.
        rig.store.rename(p.id, u"  b  "_s);
        QCOMPARE(rig.store.byId(p.id)->name, u"b"_s);
        // Deleting writes even when no playlist had the id.
        rig.prefs.remove(kPlaylistsKey);
        rig.store.deletePlaylist(u"gone"_s);
        // The key was removed just above, so any text found here was written by the delete that
        // matched nothing.
        QVERIFY(!rig.stored().isEmpty());
        rig.store.deletePlaylist(p.id);
        QVERIFY(rig.store.playlists().isEmpty());
        // Deleting the last playlist stores an empty list and does not remove the key.
        QCOMPARE(rig.stored(), u"[]"_s);
    }

    void tellsListenersBeforeItWrites()
    {
        PlaylistRig rig;
        rig.loaded();
        QStringList seen;
        // The lambda runs inside the signal and records the list size and the stored text at that
        // moment. "1/" means the new playlist is already in memory while the key is still unset,
        // and the single entry means create signalled once.
        connect(&rig.store, &QuranPlaylistStore::changed, this,
                [&] { seen << QString::number(rig.store.playlists().size()) + u'/' + rig.stored(); });
        rig.store.create(u"a"_s);
        QCOMPARE(seen, QStringList{u"1/"_s});
    }

    void loadsOnceAndKeepsWritesInOrder()
    {
        ManualClock clock{1000};
        MemoryPreferenceStore prefs;
        prefs.setString(kPlaylistsKey, u"[{\"id\":\"old\",\"name\":\"قديمة\"}]"_s);
        QPromise<PreferenceStore*> ready;
        // The promise is started but given no result yet, which holds both loads pending until the
        // test releases them.
        ready.start();
        int asked = 0;
        QuranPlaylistStore store{clock, [&] {
                                     // Counts how often the store asks for its preferences; the
                                     // two overlapping loads must share one request.
                                     ++asked;
                                     return ready.future();
                                 }};
        const QFuture<void> first = store.load();
        const QFuture<void> second = store.load();
        QVERIFY(!first.isFinished());
        ready.addResult(&prefs);
        ready.finish();
        QVERIFY(QTest::qWaitFor([&] { return first.isFinished() && second.isFinished(); }, 2000));
        QCOMPARE(asked, 1);
        QCOMPARE(store.playlists().size(), 1);
        // Loading again after success gives a future that is already finished, with no need for
        // the event loop.
        QVERIFY(store.load().isFinished());

        QStringList texts;
        // Keeps the text as it stood at each write, so a late, merged or reordered write shows up
        // in the list.
        connect(&prefs, &PreferenceStore::changed, this, [&] { texts << prefs.getString(kPlaylistsKey).value_or(QString()); });
        const QuranPlaylist a = store.create(u"a"_s);
        store.rename(a.id, u"b"_s);
        store.deletePlaylist(u"old"_s);
        QCOMPARE(texts.size(), 3);
        // Each text holds the state right after its own change: first the old playlist and the new
        // one, then the new one renamed at the front, then the new one alone.
        QCOMPARE(decodePlaylists(texts.at(0)).size(), 2);
        QCOMPARE(decodePlaylists(texts.at(1)).first().name, u"b"_s);
        QCOMPARE(decodePlaylists(texts.at(2)).size(), 1);
    }

    void keepsMemoryWhenTheStoreCannotBeReached()
    {
        ManualClock clock{1000};
        // This callback yields a failed future, so the store never gets preferences to read from
        // or write to.
        QuranPlaylistStore store{clock, [] {
                                     return QtFuture::makeExceptionalFuture<PreferenceStore*>(
                                         std::make_exception_ptr(QUnhandledException()));
                                 }};
        const QFuture<void> done = store.load();
        QVERIFY(QTest::qWaitFor([&] { return done.isFinished(); }, 2000));
        // A failed load still finishes and counts as loaded, so callers waiting on it are not
        // stuck and playlists can be made in memory.
        QVERIFY(store.isLoaded());
        const QuranPlaylist a = store.create(u"a"_s);
        // Gives any work queued by create time to run, so the checks below would notice if a
        // failed write took the playlist back out.
        QTest::qWait(50);
        QCOMPARE(store.playlists().size(), 1);
        QCOMPARE(store.byId(a.id)->name, u"a"_s);
    }

    void subtitlesPlaylists_data()
    {
        QTest::addColumn<QList<QuranQueueItem>>("items");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("empty") << QList<QuranQueueItem>{} << u"فارغة"_s;
        // Voices are counted once each: three items in v, w and v give three surahs and two
        // reciters. With a single voice the subtitle shows its label instead of a count.
        QTest::newRow("two voices") << QList<QuranQueueItem>{plItem(u"v"_s, 1), plItem(u"w"_s, 2), plItem(u"v"_s, 3)}
                                    << u"3 سور · 2 قراء"_s;
        QTest::newRow("one voice") << QList<QuranQueueItem>{plItem(u"v"_s, 1), plItem(u"v"_s, 2), plItem(u"v"_s, 3)}
                                   << u"3 سور · صوت v"_s;
    }
    void subtitlesPlaylists()
    {
        QFETCH(QList<QuranQueueItem>, items);
        QFETCH(QString, subtitle);
        QuranPlaylist p;
        p.items = items;
        // The caller supplies the labels, so the subtitle can be tested without an audio provider.
        QCOMPARE(playlistSubtitle(p, [](const QuranQueueItem& i) { return QueueItemLabels{u"صوت "_s + i.reciterId, {}}; }),
                 subtitle);
    }

    void labelsQueueItems_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<bool>("withProvider");
        QTest::addColumn<QString>("reciter");
        QTest::addColumn<QString>("surah");
        // A voice the provider knows is shown by its name; an unknown id is shown as it is. The
        // tafsir row has no provider, yet the id alone adds the tafsir word before the surah
        // number.
        QTest::newRow("known voice") << u"khalij_qaloon"_s << true << u"صوت الخليج"_s << u"2"_s;
        QTest::newRow("unknown id") << u"nobody"_s << true << u"nobody"_s << u"2"_s;
        QTest::newRow("tafsir by its id") << u"tafsir_voice_1"_s << false << u"tafsir_voice_1"_s << u"تفسير 2"_s;
    }
    void labelsQueueItems()
    {
        QFETCH(QString, voice);
        QFETCH(bool, withProvider);
        QFETCH(QString, reciter);
        QFETCH(QString, surah);
        // Declared before the provider that is built on it, so it is destroyed after it.
        FakeCacheStore cache;
        const auto provider = QuranAudioSourceProvider::qaloonDefaults(cache, kRigEndpoints);
        const QueueItemLabels labels = queueItemLabels(plItem(voice, 2), nullptr, withProvider ? provider.get() : nullptr);
        QCOMPARE(labels.surah, surah);
        QCOMPARE(labels.reciter, reciter);
        QVERIFY(isTafsirVoiceId(u"tafsir_x"_s));
        // The prefix counts only at the start of the id, not further in.
        QVERIFY(!isTafsirVoiceId(u"xtafsir_"_s));
    }

    void queueSheetRules()
    {
        // Repeat goes round in a cycle: off, all, one, and back to off.
        QCOMPARE(nextQueueRepeatMode(QuranRepeatMode::off), QuranRepeatMode::all);
        QCOMPARE(nextQueueRepeatMode(QuranRepeatMode::all), QuranRepeatMode::one);
        QCOMPARE(nextQueueRepeatMode(QuranRepeatMode::one), QuranRepeatMode::off);
        QCOMPARE(queueEndNote(QuranRepeatMode::all), u"تعود القائمة إلى أولها"_s);
        // Repeating one surah and not repeating share this note; only repeating all says that the
        // list returns to its start.
        QCOMPARE(queueEndNote(QuranRepeatMode::one), u"تنتهي التلاوة عند نهاية هذه السورة"_s);
        QCOMPARE(queueEndNote(QuranRepeatMode::off), u"تنتهي التلاوة عند نهاية هذه السورة"_s);
        QCOMPARE(queueUpcomingHeading(0), u"لا شيء بعدها"_s);
        QCOMPARE(queueUpcomingHeading(31), u"31 في الانتظار"_s);
        // The sheet shows at most 30 upcoming items, so 30 leave no remainder and 31 leave 1.
        QCOMPARE(queueRemainderLine(30), QString());
        QCOMPARE(queueRemainderLine(31), u"و1 بعدها"_s);
        QCOMPARE(queueRepeatLabel(QuranRepeatMode::one), u"تكرار السورة"_s);
    }

    void queueRowsFollowTheListOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("shuffle");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("firstIndex");
        // 31 items follow the first, but the rows stop at 30. They start at queue index 1, after
        // the playing one.
        QTest::newRow("32 items, the first playing") << 32 << 0 << false << 30 << 1;
        // Items 5 to 9 follow index 4. Shuffle changes neither their number nor their order in the
        // sheet.
        QTest::newRow("under shuffle") << 10 << 4 << true << 5 << 5;
        // Nothing follows the last item. The -1 is never compared, because the test returns when
        // no rows are expected.
        QTest::newRow("the last") << 5 << 4 << false << 0 << -1;
    }
    void queueRowsFollowTheListOrder()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(bool, shuffle);
        QFETCH(int, rows);
        QFETCH(int, firstIndex);
        const auto got = queueSheetRows(plSnapshot(count, current, shuffle));
        QCOMPARE(got.size(), rows);
        if (rows == 0)
            return;
        QCOMPARE(got.first().first, firstIndex);
        // The first part of a row is its queue index, which must rise by one from row to row
        // without gaps.
        for (qsizetype i = 1; i < got.size(); ++i)
            QCOMPARE(got.at(i).first, got.at(i - 1).first + 1);
    }

    void queueSheetFollowsTheEngine()
    {
        AudioServiceRig engine;
        // The sheet is given no service of its own, so the scripted one is installed before the
        // sheet is created.
        setPlaylistAudioServiceForTesting(engine.service.get());
        int clicks = 0;
        // Counts haptics instead of playing them. The sink refers to a local variable, which is
        // why it is replaced at the end of the test.
        Haptics::setSink([&clicks](HapticKind) { ++clicks; });
        QuranQueueSheetModel sheet;
        QVERIFY(sheet.present());
        QVERIFY(!sheet.hasCurrent());

        // With this on, playing surah 1 queues all 114 surahs, which the position and the counts
        // below rely on.
        engine.service->setContinueToNextSurah(true);
        const QFuture<void> played = engine.service->playSurah(1);
        QVERIFY(QTest::qWaitFor([&] { return played.isFinished(); }, 3000));
        QTRY_VERIFY(sheet.hasCurrent());
        QCOMPARE(sheet.nowPlaying().value(u"position"_s).toString(), u"1 / 114"_s);
        QCOMPARE(sheet.rows().size(), 30);
        // 114 surahs less the playing one and the 30 rows leave 83.
        QCOMPARE(sheet.remainderLine(), u"و83 بعدها"_s);
        QCOMPARE(sheet.saveCountText(), u"114 سورة"_s);

        QSignalSpy changed(&sheet, &QuranQueueSheetModel::changed);
        sheet.cycleRepeat();
        // The new mode is waited for rather than read at once, as the change goes through the
        // engine. Each step has to settle before the next, since the cycle goes on from the
        // current mode.
        QTRY_COMPARE(sheet.repeatMode(), u"all"_s);
        sheet.cycleRepeat();
        QTRY_COMPARE(sheet.repeatMode(), u"one"_s);
        sheet.toggleShuffle();
        QTRY_VERIFY(sheet.shuffle());
        QCOMPARE(clicks, 3);
        // A lower bound, because the engine may report more than one change for an action.
        QVERIFY(changed.count() >= 3);

        // A row plays the whole list from its queue index; a failing one is told.
        sheet.playFrom(5);
        QTRY_COMPARE(engine.service->queueSnapshot().currentIndex, 5);
        // Playing from a row moves the current index but keeps the whole queue, so the earlier
        // surahs are not cut off.
        QCOMPARE(engine.service->queueSnapshot().items->size(), 114);
        QSignalSpy failed(&sheet, &QuranQueueSheetModel::playFailed);
        // The failure is scripted after the successful play, so that it meets the open caused by
        // playFrom(7).
        engine.player->scriptOpen(FakeAudioPlayer::fails(std::make_exception_ptr(AudioPlayerException(404, u"gone"_s))));
        sheet.playFrom(7);
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(), u"تعذر تشغيل التلاوة. تحقق من الاتصال."_s);

        // The service belongs to this test's rig, so the global pointer is cleared before the rig
        // goes away.
        setPlaylistAudioServiceForTesting(nullptr);
        Haptics::setSink({});
    }

    void addSheetTellsOnlyWhatHappened()
    {
        ManualClock clock{5000};
        MemoryPreferenceStore prefs;
        // The sheet model gets no store from the test; it works on the one playlistStore() finds
        // in the global registry, so that has to be registered before the model is used.
        QuranPlaylistStore& store = ServiceRegistry::global().put(std::make_unique<QuranPlaylistStore>(
            clock, [&prefs] { return QtFuture::makeReadyFuture<PreferenceStore*>(&prefs); }));
        QCOMPARE(&playlistStore(), &store);
        const QFuture<void> loaded = store.load();
        QVERIFY(QTest::qWaitFor([&] { return loaded.isFinished(); }, 2000));
        const QuranQueueItem item = plItem(u"v"_s, 2);
        const QuranPlaylist a = store.create(u"أ"_s, {item});
        const QuranPlaylist b = store.create(u"ب"_s);

        AddToPlaylistModel add;
        add.setReciterId(item.reciterId);
        add.setSurah(item.surah);
        QSignalSpy toasts(&add, &AddToPlaylistModel::toast);
        // Rows are newest first, so b is row 0 and a is row 1. Only a already holds the item,
        // which makes its row picked.
        QCOMPARE(add.rows().at(1).toMap().value(u"picked"_s).toBool(), true);

        add.toggle(a.id);
        // takeFirst also empties the spy, so each check sees only the toast of the tap just before
        // it.
        QCOMPARE(toasts.takeFirst(), (QVariantList{u"أُزيلت من أ"_s, u"minus"_s}));
        add.toggle(b.id);
        QCOMPARE(toasts.takeFirst(), (QVariantList{u"أُضيفت إلى ب"_s, u"check"_s}));
        QVERIFY(store.byId(b.id)->contains(item));

        // Gone by the time of the tap: nothing is claimed, the rows are shown again.
        QSignalSpy changed(&add, &AddToPlaylistModel::changed);
        store.deletePlaylist(a.id);
        // Deleting the playlist notifies the sheet too. Clearing the spy leaves only the change
        // made by the tap itself to be counted.
        changed.clear();
        add.toggle(a.id);
        QCOMPARE(toasts.count(), 0);
        QCOMPARE(changed.count(), 1);

        // The empty name becomes the default one, and the item goes into the new playlist at once,
        // so one toast covers both steps.
        add.createWith(u""_s);
        QCOMPARE(toasts.takeFirst(), (QVariantList{u"أُضيفت إلى القائمة"_s, u"check"_s}));
        QCOMPARE(store.playlists().first().name, u"قائمة"_s);
        QCOMPARE(store.playlists().first().items, QList<QuranQueueItem>{item});

        // An empty playlist is not played, and its card says it cannot be.
        QuranPlaylistsModel screen;
        const QuranPlaylist empty = store.create(u"فارغة"_s);
        // The playlist just created is at the front, so the first card is the empty one.
        QCOMPARE(screen.playlists().first().toMap().value(u"canPlay"_s).toBool(), false);
        QVERIFY(!playPlaylistItems(&screen, empty.items, 0, [] {}));
    }
};

// The guiless main still provides an application object and event loop, which the waits on futures
// need, but no window system.
QTEST_GUILESS_MAIN(TstQuranPlaylists)
#include "tst_quran_playlists.moc"
