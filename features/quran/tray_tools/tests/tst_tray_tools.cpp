/*
 * Checks the tray tool preferences against in-memory stores, and the pure list functions directly.
 * TrayTools keeps its state in statics, so init() resets it before each test and cleanup() takes
 * away the store and the store source afterwards. The preference tests install a store, load, call
 * setters, let the event loop deliver the writes, and then compare the value in memory with the
 * one in the store. The list tests hand a TrayToolPrefs straight to the derivation functions and
 * need no store. The last group replaces the store source with one that fails on a chosen call, to
 * pin down what survives a failed load or write.
 */
#include "features/quran/tray_tools/tray_tools.h"

#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "features/quran/tray_tools/tray_mode_setting_state.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include "core/platform/error.h"

#include <algorithm>
#include <memory>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

using TrayToolsStored = QHash<QString, PreferenceValue>;

// Puts a store holding the given values in place of the real preferences. Preferences owns it from
// then on, so the returned reference must not be used once another store, or nullptr, is
// installed.
PreferenceStore& installTrayStore(const TrayToolsStored& stored)
{
    auto store = std::make_unique<MemoryPreferenceStore>();
    for (auto it = stored.begin(); it != stored.end(); ++it)
        store->setValue(it.key(), it.value());
    // Taken before the move, because the unique_ptr is null afterwards.
    PreferenceStore& ref = *store;
    Preferences::installForTesting(std::move(store));
    return ref;
}

// Waits by spinning the event loop, which the load may need in order to finish. A finished future
// only says that the attempt ended; the failure tests ask loaded() as well.
void loadTrayTools()
{
    QFuture<void> loading = TrayTools::load();
    QTRY_VERIFY(loading.isFinished());
}

// The store's writes land after the store is ready (a continuation on the event loop).
void settleTrayWrites()
{
    // The second pass picks up what was posted while the first was being handled. A test that
    // reads the store after a setter calls this first.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the slot
// of the same name, which then runs once for each row.
class TstTrayTools : public QObject
{
    Q_OBJECT

private slots:
    // Loaded values live as long as the process, so without the reset a test would see the mode
    // and lists of the one before it.
    void init() { TrayTools::resetForTesting(); }
    void cleanup()
    {
        // The failure tests install a source that captures a local counter by reference. That
        // counter is gone when the test returns, so the source must go before anything can ask it
        // again.
        TrayTools::setStoreSourceForTesting({});
        Preferences::installForTesting(nullptr);
    }

    // A dragged row past a sheet's edge scrolls it at 50 pixels a second per pixel of overlap.
    void aDraggedRowScrollsBy50ForEachPixelPastTheEdge_data()
    {
        // Positive velocity scrolls down, negative scrolls up.
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("velocity");
        // The view is 0..500, the row 64 high.
        QTest::newRow("inside") << 200.0 << 0.0;
        // 436 + 64 = 500, exactly the edge; the comparison is strict, so touching does not scroll
        // yet.
        QTest::newRow("touching the bottom") << 436.0 << 0.0;
        // The bottom lies at 440 + 64 = 504, 4 past 500, and 4 * 50 = 200.
        QTest::newRow("4 past the bottom") << 440.0 << 200.0;
        QTest::newRow("4 past the top") << -4.0 << -200.0;
        // top + 64 is NaN too; a value that is not finite gives 0 and not a NaN speed.
        QTest::newRow("no number") << qQNaN() << 0.0;
    }
    void aDraggedRowScrollsBy50ForEachPixelPastTheEdge()
    {
        QFETCH(double, top);
        // QTEST compares the result with the "velocity" column of the current row.
        QTEST(trayDragEdgeVelocity(top, top + 64, 0, 500), "velocity");
    }

    void newUserGetsCompactWithoutNote()
    {
        // An empty store means a user with no earlier tray settings, so there is no change to tell
        // them about.
        PreferenceStore& store = installTrayStore({});
        loadTrayTools();
        QCOMPARE(TrayTools::mode(), TrayMode::Compact);
        QVERIFY(!TrayTools::noteDue());
        QVERIFY(TrayTools::pinned().isEmpty());
        QVERIFY(TrayTools::hidden().isEmpty());
        QVERIFY(TrayTools::order().isEmpty());
        // No setter has run, so the load itself wrote both flags. They keep the note and the
        // one-time nuzha change from applying on a later run.
        QCOMPARE(store.getBool(u"tray.compactNoteSeen"_s), true);
        QCOMPARE(store.getBool(u"tray.nuzhaShownByDefault"_s), true);
    }

    // The note is due when an earlier tray setting is stored but neither a mode nor the seen flag
    // is. The rows vary one of these conditions at a time.
    void readsModeAndNote_data()
    {
        QTest::addColumn<TrayToolsStored>("stored");
        QTest::addColumn<TrayMode>("mode");
        QTest::addColumn<bool>("noteDue");
        QTest::newRow("full") << TrayToolsStored{{u"tray.mode"_s, u"full"_s}} << TrayMode::Full << false;
        QTest::newRow("compact") << TrayToolsStored{{u"tray.mode"_s, u"compact"_s}} << TrayMode::Compact << false;
        // The match is case-sensitive: "Full" is not "full" and falls back to compact.
        QTest::newRow("other text") << TrayToolsStored{{u"tray.mode"_s, u"Full"_s}} << TrayMode::Compact << false;
        QTest::newRow("order, no mode: moved and told")
            << TrayToolsStored{{u"tray.toolOrder"_s, QStringList{u"rasm"_s}}} << TrayMode::Compact << true;
        // The list is empty, yet the note is due: it is the presence of the key that marks an
        // earlier user, not its content.
        QTest::newRow("hidden, no mode: told")
            << TrayToolsStored{{u"tray.hiddenTools"_s, QStringList{}}} << TrayMode::Compact << true;
        QTest::newRow("told already")
            << TrayToolsStored{{u"tray.toolOrder"_s, QStringList{}}, {u"tray.compactNoteSeen"_s, true}}
            << TrayMode::Compact << false;
        // A stored mode shows that the user has already chosen, so the old order key no longer
        // makes the note due.
        QTest::newRow("earlier user who chose a mode")
            << TrayToolsStored{{u"tray.toolOrder"_s, QStringList{}}, {u"tray.mode"_s, u"full"_s}} << TrayMode::Full
            << false;
    }
    void readsModeAndNote()
    {
        // The stored values must be installed before the load, since a finished load is not
        // repeated.
        QFETCH(TrayToolsStored, stored);
        QFETCH(TrayMode, mode);
        QFETCH(bool, noteDue);
        installTrayStore(stored);
        loadTrayTools();
        QCOMPARE(TrayTools::mode(), mode);
        QCOMPARE(TrayTools::noteDue(), noteDue);
    }

    void readsListsInStoredOrderDroppingUnknownNames()
    {
        // Each list mixes known names with one that no tool has; the unknown one is skipped
        // without disturbing its neighbours.
        installTrayStore({
            {u"tray.pinned"_s, QStringList{u"qa"_s, u"nothing"_s, u"asbab"_s, u"qa"_s}},
            {u"tray.toolOrder"_s, QStringList{u"rasm"_s, u"tafsir"_s, u"bogus"_s}},
            {u"tray.hiddenTools"_s, QStringList{u"sarf"_s, u"irab"_s, u"x"_s}},
            {u"tray.nuzhaShownByDefault"_s, true},
        });
        loadTrayTools();
        // The second "qa" stays: reading drops unknown names but not duplicates.
        QCOMPARE(TrayTools::pinned(), (QList<TrayTool>{TrayTool::Qa, TrayTool::Asbab, TrayTool::Qa}));
        QCOMPARE(TrayTools::order(), (QList<TrayTool>{TrayTool::Rasm, TrayTool::Tafsir}));
        // The hidden set is rebuilt in declared order.
        QCOMPARE(TrayTools::hidden(), (QList<TrayTool>{TrayTool::Irab, TrayTool::Sarf}));
    }

    void showsNuzhaOnceByDefault()
    {
        // The nuzhaShownByDefault flag is absent, so this load takes nuzha out of the hidden list,
        // writes the shorter list back and sets the flag.
        PreferenceStore& store = installTrayStore({{u"tray.hiddenTools"_s, QStringList{u"nuzha"_s, u"qa"_s}}});
        loadTrayTools();
        QCOMPARE(TrayTools::hidden(), QList<TrayTool>{TrayTool::Qa});
        QCOMPARE(store.getStringList(u"tray.hiddenTools"_s), QStringList{u"qa"_s});
        QCOMPARE(store.getBool(u"tray.nuzhaShownByDefault"_s), true);

        // Hidden again by the user, it stays hidden on a later run.
        TrayTools::setShown(TrayTool::Nuzha, false);
        // The write has to land before the reset, because the next load can learn of the change
        // only from the store.
        settleTrayWrites();
        // Clearing the memory but keeping the store stands in for a new process. The flag is now
        // set, so nuzha is left hidden this time.
        TrayTools::resetForTesting();
        loadTrayTools();
        QCOMPARE(TrayTools::hidden(), (QList<TrayTool>{TrayTool::Qa, TrayTool::Nuzha}));
    }

    void loadsOncePerProcess()
    {
        // Starts from a mode other than the default, so that a load that read nothing would be
        // noticed.
        PreferenceStore& store = installTrayStore({{u"tray.mode"_s, u"full"_s}});
        QFuture<void> first = TrayTools::load();
        // A second call while the first still reads returns at once.
        QVERIFY(TrayTools::load().isFinished());
        // Only the first future tells when the values are in; the second call's finished future
        // does not.
        QTRY_VERIFY(first.isFinished());
        QCOMPARE(TrayTools::mode(), TrayMode::Full);
        // Changes the store behind TrayTools' back. The later load must not read it again, so the
        // mode stays full.
        store.setString(u"tray.mode"_s, u"compact"_s);
        loadTrayTools();
        QCOMPARE(TrayTools::mode(), TrayMode::Full);
    }

    void settersChangeAtOnceThenStore()
    {
        // An order key without a mode makes the note due, which gives setMode() something to
        // clear.
        PreferenceStore& store = installTrayStore({{u"tray.toolOrder"_s, QStringList{}}});
        loadTrayTools();
        QVERIFY(TrayTools::noteDue());
        // The spies are created after the load, so they count only the signals the setters send.
        QSignalSpy modeSpy(&TrayTools::notifier(), &TrayTools::modeChanged);
        QSignalSpy noteSpy(&TrayTools::notifier(), &TrayTools::noteDueChanged);
        QSignalSpy pinnedSpy(&TrayTools::notifier(), &TrayTools::pinnedChanged);

        // Choosing a mode also settles the note: one call gives one modeChanged and one
        // noteDueChanged.
        TrayTools::setMode(TrayMode::Full);
        QCOMPARE(TrayTools::mode(), TrayMode::Full);
        QVERIFY(!TrayTools::noteDue());
        QCOMPARE(modeSpy.count(), 1);
        QCOMPARE(noteSpy.count(), 1);

        // Five tools go in and four are kept; Balagha, the fifth, is cut off in memory and in the
        // stored list.
        TrayTools::setPinned({TrayTool::Qa, TrayTool::Rasm, TrayTool::Irab, TrayTool::Asbab, TrayTool::Balagha});
        QCOMPARE(TrayTools::pinned(), (QList<TrayTool>{TrayTool::Qa, TrayTool::Rasm, TrayTool::Irab, TrayTool::Asbab}));
        QCOMPARE(pinnedSpy.count(), 1);
        TrayTools::setOrder({TrayTool::Rasm});
        // Sarf is hidden and shown again, Qa only hidden, so just Qa is left. Each call works on
        // the result of the one before, even though no write has landed yet.
        TrayTools::setShown(TrayTool::Sarf, false);
        TrayTools::setShown(TrayTool::Qa, false);
        TrayTools::setShown(TrayTool::Sarf, true);
        QCOMPARE(TrayTools::hidden(), QList<TrayTool>{TrayTool::Qa});

        // Everything above was read from memory; the store is compared only after the event loop
        // has run.
        settleTrayWrites();
        QCOMPARE(store.getString(u"tray.mode"_s), u"full"_s);
        QCOMPARE(store.getBool(u"tray.compactNoteSeen"_s), true);
        QCOMPARE(store.getStringList(u"tray.pinned"_s), (QStringList{u"qa"_s, u"rasm"_s, u"irab"_s, u"asbab"_s}));
        QCOMPARE(store.getStringList(u"tray.toolOrder"_s), QStringList{u"rasm"_s});
        QCOMPARE(store.getStringList(u"tray.hiddenTools"_s), QStringList{u"qa"_s});

        TrayTools::resetPinned();
        TrayTools::resetOrder();
        QVERIFY(TrayTools::pinned().isEmpty());
        QVERIFY(TrayTools::order().isEmpty());
        settleTrayWrites();
        // A reset removes the key and does not store an empty list. For the order this matters on
        // the next load, where even an empty order key marks an earlier user.
        QVERIFY(!store.contains(u"tray.pinned"_s));
        QVERIFY(!store.contains(u"tray.toolOrder"_s));
    }

    // --- the lists derived from the preferences ---------------------------------------

    void derivedLists_data()
    {
        // "eight" is what trayEightTools() should give and "pins" what trayPinnedTools() should
        // give for the same preferences.
        QTest::addColumn<TrayToolPrefs>("prefs");
        QTest::addColumn<QList<TrayTool>>("eight");
        QTest::addColumn<QList<TrayTool>>("pins");
        using T = TrayTool;
        // The pins follow the default order: WordStudy, Tafsir and Audio cannot be pinned and are
        // passed over, which leaves these four.
        QTest::newRow("nothing stored") << TrayToolPrefs{} << tray_tools::defaultEight()
                                        << QList<T>{T::WordMeanings, T::Asbab, T::Mutashabihat, T::SurahInfo};
        TrayToolPrefs reversed;
        reversed.order = tray_tools::defaultOrder();
        // The walk meets Rasm, Nuzha, Sayings, Qa, Corpus, Fatwas, Ahkam, Qiraat, Waqafat. That is
        // nine tools but eight heads, since Fatwas has already brought in Ahkam. The pins stop
        // after the first four heads.
        std::reverse(reversed.order.begin(), reversed.order.end());
        // nuzha stands in for its head word meanings, fatwas for ahkam.
        QTest::newRow("reversed order")
            << reversed << QList<T>{T::Rasm, T::WordMeanings, T::Sayings, T::Qa, T::Corpus, T::Ahkam, T::Qiraat, T::Waqafat}
            << QList<T>{T::Rasm, T::WordMeanings, T::Sayings, T::Qa};
        // Irab and Sarf form one group, and the group counts as shown while either of them is.
        TrayToolPrefs sarfHidden;
        sarfHidden.hidden = {T::Sarf};
        QTest::newRow("sarf hidden keeps irab") << sarfHidden << tray_tools::defaultEight()
                                                << QList<T>{T::WordMeanings, T::Asbab, T::Mutashabihat, T::SurahInfo};
        // With the whole group hidden Irab drops out, and the free place goes to Balagha, the
        // first tool in the default order that is not in the list yet.
        TrayToolPrefs bothHidden;
        bothHidden.hidden = {T::Sarf, T::Irab};
        QTest::newRow("irab and sarf hidden")
            << bothHidden << QList<T>{T::Tafsir, T::WordMeanings, T::Asbab, T::Mutashabihat, T::SurahInfo, T::Topics, T::Qiraat, T::Balagha}
            << QList<T>{T::WordMeanings, T::Asbab, T::Mutashabihat, T::SurahInfo};
        // Hiding Asbab frees a place in both lists: Balagha fills the eight, and Topics moves up
        // as the fourth pin.
        TrayToolPrefs oneHidden;
        oneHidden.hidden = {T::Asbab};
        QTest::newRow("one of the eight hidden")
            << oneHidden << QList<T>{T::Tafsir, T::WordMeanings, T::Mutashabihat, T::SurahInfo, T::Topics, T::Irab, T::Qiraat, T::Balagha}
            << QList<T>{T::WordMeanings, T::Mutashabihat, T::SurahInfo, T::Topics};
        // Two valid pins remain after Tafsir is dropped, and they are not topped up to four.
        // Hiding Qa leaves the eight alone, as Qa is not among the defaults.
        TrayToolPrefs pinnedHidden;
        pinnedHidden.pinned = {T::Qa, T::Tafsir, T::Rasm};
        pinnedHidden.hidden = {T::Qa};
        // Stored pins stand even when hidden; tafsir cannot be pinned.
        QTest::newRow("stored pins") << pinnedHidden << QList<T>{T::Tafsir, T::WordMeanings, T::Asbab, T::Mutashabihat, T::SurahInfo, T::Topics, T::Irab, T::Qiraat}
                                     << QList<T>{T::Qa, T::Rasm};
    }
    void derivedLists()
    {
        QFETCH(TrayToolPrefs, prefs);
        QFETCH(QList<TrayTool>, eight);
        QFETCH(QList<TrayTool>, pins);
        QCOMPARE(trayEightTools(prefs), eight);
        QCOMPARE(trayPinnedTools(prefs), pins);
        // Whatever is stored or hidden, the full order must hold each tool exactly once.
        const QList<TrayTool> ordered = trayToolsOrdered(prefs);
        QCOMPARE(ordered.size(), kTrayToolCount);
        for (int i = 0; i < kTrayToolCount; ++i)
            QCOMPARE(ordered.count(TrayTool(i)), 1);
    }

    void orderFillsMissingToolsAfterTheirDefaultPredecessor()
    {
        using T = TrayTool;
        TrayToolPrefs prefs;
        // WordStudy has no predecessor and goes to the front. WordMeanings follows Tafsir, Audio
        // follows WordMeanings, and so on down to Nuzha after Sayings. Rasm keeps its stored place
        // before Tafsir, although it is last by default.
        prefs.order = {T::Rasm, T::Tafsir};
        QCOMPARE(trayToolsOrdered(prefs),
                 (QList<T>{T::WordStudy, T::Rasm, T::Tafsir, T::WordMeanings, T::Audio, T::Asbab, T::Mutashabihat,
                           T::SurahInfo, T::Topics, T::Irab, T::Balagha, T::Translation, T::Sarf, T::Nasekh,
                           T::Mawsuah, T::Waqafat, T::Qiraat, T::Ahkam, T::Fatwas, T::Corpus, T::Qa, T::Sayings,
                           T::Nuzha}));
        QCOMPARE(trayToolsOrdered(TrayToolPrefs{}), tray_tools::defaultOrder());
    }

    void restOfEightKeepsEmptyGroupsAndWordStudy()
    {
        using T = TrayTool;
        // Topics, Mutashabihat and SurahInfo are all among the default eight, so the last group is
        // empty but keeps its title and position.
        const QList<TrayToolGroup> rest = trayRestOfEight(TrayToolPrefs{});
        QCOMPARE(rest, (QList<TrayToolGroup>{{u"المعنى والتفسير"_s, {T::Translation, T::Sayings, T::Waqafat}},
                                             {u"الكلمات"_s, {T::Corpus, T::Rasm, T::WordStudy}},
                                             {u"الأحكام والفوائد"_s, {T::Ahkam, T::Balagha, T::Qa}},
                                             {u"الموضوع والسورة"_s, {}}}));
        TrayToolPrefs hidden;
        // Irab and Sarf are hidden together to take out the whole group; hiding Irab alone would
        // not remove it.
        hidden.hidden = {T::Irab, T::Sarf, T::WordStudy, T::Qa};
        const QList<TrayToolGroup> fewer = trayRestOfEight(hidden);
        // WordStudy is hidden and still listed, whereas Irab is gone from both the eight and the
        // rest.
        QCOMPARE(fewer[1].tools, (QList<T>{T::Corpus, T::Rasm, T::WordStudy}));
        // Qa is hidden, and Balagha has moved into the eight in place of Irab.
        QCOMPARE(fewer[2].tools, (QList<T>{T::Ahkam}));
        QVERIFY(!trayEightTools(hidden).contains(T::Irab));
        // The groups hold 5 + 6 + 3 + 3 = 17 tools, less WordStudy. Pinnable tools are one fewer
        // again, because Tafsir is left out.
        QCOMPARE(tray_tools::compactTools().size(), 16);
        QCOMPARE(tray_tools::pinnable(),
                 (QList<T>{T::Translation, T::Asbab, T::Sayings, T::Waqafat, T::WordMeanings, T::Irab, T::Corpus,
                           T::Qiraat, T::Rasm, T::Ahkam, T::Balagha, T::Qa, T::Topics, T::Mutashabihat, T::SurahInfo}));
    }

    // --- the pin sheet and the all-tools sheet -----------------------------------------

    void pinSheetFollowsThePins()
    {
        installTrayStore({});
        loadTrayTools();
        QVariantMap sheet = TrayTools::pinSheet();
        // Nothing is stored, so these are the derived pins; tools cross this interface as plain
        // ints.
        QCOMPARE(sheet[u"shown"_s].toList(), (QVariantList{int(TrayTool::WordMeanings), int(TrayTool::Asbab),
                                                          int(TrayTool::Mutashabihat), int(TrayTool::SurahInfo)}));
        QCOMPARE(sheet[u"full"_s].toBool(), true);
        QCOMPARE(sheet[u"custom"_s].toBool(), false);
        // 15 pinnable tools less the 4 shown.
        QCOMPARE(sheet[u"others"_s].toList().size(), 11);
        // Full: adding does nothing.
        TrayTools::pin(int(TrayTool::Qa));
        QVERIFY(TrayTools::pinned().isEmpty());

        // Unpinning a derived pin stores the remaining three, which is what turns the defaults
        // into a custom list.
        TrayTools::unpin(int(TrayTool::Asbab));
        QCOMPARE(TrayTools::pinned(), (QList<TrayTool>{TrayTool::WordMeanings, TrayTool::Mutashabihat, TrayTool::SurahInfo}));
        sheet = TrayTools::pinSheet();
        QCOMPARE(sheet[u"full"_s].toBool(), false);
        QCOMPARE(sheet[u"custom"_s].toBool(), true);
        TrayTools::pin(int(TrayTool::Qa));
        QCOMPARE(TrayTools::pinned().last(), TrayTool::Qa);
        // Qa was appended as the fourth pin at index 3; this brings it to the front.
        TrayTools::movePinned(3, 0);
        QCOMPARE(TrayTools::pinned().first(), TrayTool::Qa);
        for (TrayTool tool : {TrayTool::Qa, TrayTool::WordMeanings, TrayTool::Mutashabihat})
            TrayTools::unpin(int(tool));
        // The last one stays.
        QCOMPARE(TrayTools::pinned(), QList<TrayTool>{TrayTool::SurahInfo});
        // An empty stored list would read as "nothing chosen" and bring the four derived pins
        // back, so removing the last pin has no effect.
        TrayTools::unpin(int(TrayTool::SurahInfo));
        QCOMPARE(TrayTools::pinned(), QList<TrayTool>{TrayTool::SurahInfo});
        TrayTools::restorePinned();
        QCOMPARE(TrayTools::pinSheet()[u"custom"_s].toBool(), false);

        // The heads stand for their groups; their members never show.
        QCOMPARE(TrayTools::displayName(int(TrayTool::Irab)), u"الإعراب"_s);
        QCOMPARE(TrayTools::displayName(int(TrayTool::Topics)), u"الموضوعات"_s);
        QCOMPARE(TrayTools::displayName(int(TrayTool::Ahkam)), u"الأحكام"_s);
        // The first five are merged into a head; Tafsir, Audio and WordStudy are excluded by rule.
        for (TrayTool member : {TrayTool::Sarf, TrayTool::Mawsuah, TrayTool::Fatwas, TrayTool::Nasekh, TrayTool::Nuzha,
                                TrayTool::Tafsir, TrayTool::Audio, TrayTool::WordStudy})
            QVERIFY(!tray_tools::pinnable().contains(member));
    }

    void allToolsSheetStoresAnOrderOnTheFirstDrop()
    {
        installTrayStore({});
        loadTrayTools();
        QVERIFY(!TrayTools::customOrder());
        TrayTools::show(int(TrayTool::Audio), false);
        // The defaults start with WordStudy, Tafsir, WordMeanings; moving index 0 to 2 puts
        // WordStudy third.
        TrayTools::moveInOrder(0, 2);
        QVERIFY(TrayTools::customOrder());
        QCOMPARE(TrayTools::ordered().mid(0, 3), (QList<TrayTool>{TrayTool::Tafsir, TrayTool::WordMeanings, TrayTool::WordStudy}));
        // The switches keep their state across reorders.
        QVERIFY(!TrayTools::isShown(int(TrayTool::Audio)));
        // Back to the defaults, so that the next move again starts without a stored order.
        TrayTools::restoreOrder();
        QVERIFY(!TrayTools::customOrder());
        // Moving a tool onto its own place still stores an order.
        TrayTools::moveInOrder(1, 1);
        QVERIFY(TrayTools::customOrder());
    }

    void modeRowExplainsAndClearsTheNote_data()
    {
        QTest::addColumn<int>("segment");
        QTest::addColumn<TrayMode>("mode");
        QTest::addColumn<QString>("line");
        // Compact is already the mode after the load, so this row checks that choosing it again
        // still clears the note.
        QTest::newRow("مختصر") << 0 << TrayMode::Compact << u"ثماني أدوات لدراسة الآية، وبقيتها تحتها."_s;
        QTest::newRow("كامل") << 1 << TrayMode::Full << u"الدرج كما كان: كل أدوات الدراسة في بطاقته الأولى."_s;
    }
    void modeRowExplainsAndClearsTheNote()
    {
        QFETCH(int, segment);
        QFETCH(TrayMode, mode);
        QFETCH(QString, line);
        // The order key makes the note due once loaded.
        installTrayStore({{u"tray.toolOrder"_s, QStringList{u"qa"_s}}});
        // The constructor starts the load, so the test only waits for it.
        TrayModeSettingState row;
        QTRY_VERIFY(TrayTools::loaded());
        QVERIFY(TrayTools::noteDue());
        QSignalSpy changed(&row, &TrayModeSettingState::changed);
        row.choose(segment);
        QCOMPARE(TrayTools::mode(), mode);
        QCOMPARE(row.selectedIndex(), segment);
        QCOMPARE(row.explanation(), line);
        QVERIFY(!TrayTools::noteDue());
    }

    // --- a store that fails ------------------------------------------------------------

    void aFailedLoadIsForgottenAndSettersWaitForTheStore()
    {
        // Shared, because the source gives out a raw pointer and the test also looks into the
        // store itself.
        auto store = std::make_shared<MemoryPreferenceStore>();
        store->setStringList(u"tray.hiddenTools"_s, {u"qa"_s, u"rasm"_s});
        store->setBool(u"tray.nuzhaShownByDefault"_s, true);
        int asked = 0;
        TrayTools::setStoreSourceForTesting([store, &asked]() -> QFuture<PreferenceStore*> {
            // Only the first request fails; later ones get the store.
            if (++asked == 1)
                return QtFuture::makeExceptionalFuture<PreferenceStore*>(Error(u"disk gone"_s));
            return QtFuture::makeReadyFuture<PreferenceStore*>(store.get());
        });
        QFuture<void> first = TrayTools::load();
        // A failed load finishes as well. It leaves the defaults in memory and does not count as
        // loaded, so another attempt is possible.
        QTRY_VERIFY(first.isFinished());
        QVERIFY(!TrayTools::loaded());
        QVERIFY(TrayTools::hidden().isEmpty());

        // The setter shows its value at once; its write waits for a load, which it asks for.
        TrayTools::setShown(TrayTool::Sarf, false);
        QVERIFY(TrayTools::hidden().contains(TrayTool::Sarf));
        QTRY_VERIFY(TrayTools::loaded());
        // One request from the failed load and one brought about by the setter.
        QCOMPARE(asked, 2);
        // Built on what was stored, not on the defaults.
        QCOMPARE(TrayTools::hidden(), (QList<TrayTool>{TrayTool::Qa, TrayTool::Rasm, TrayTool::Sarf}));
        // Sarf is added to the end of the loaded list. Had the provisional list been written as it
        // was, qa and rasm would have been lost.
        QCOMPARE(store->getStringList(u"tray.hiddenTools"_s), (QStringList{u"qa"_s, u"rasm"_s, u"sarf"_s}));
    }

    void aFailedWriteKeepsTheValueInMemory()
    {
        auto store = std::make_shared<MemoryPreferenceStore>();
        int asked = 0;
        TrayTools::setStoreSourceForTesting([store, &asked]() -> QFuture<PreferenceStore*> {
            // The load takes the first request, so the second is the one setMode() makes for its
            // write.
            if (++asked == 2)
                return QtFuture::makeExceptionalFuture<PreferenceStore*>(Error(u"disk gone"_s));
            return QtFuture::makeReadyFuture<PreferenceStore*>(store.get());
        });
        loadTrayTools();
        TrayTools::setMode(TrayMode::Full);
        settleTrayWrites();
        QCOMPARE(TrayTools::mode(), TrayMode::Full);
        QVERIFY(!store->contains(u"tray.mode"_s));
        // The value equals the one in memory but is written all the same, so repeating the choice
        // makes up for the failed write.
        TrayTools::setMode(TrayMode::Full);
        settleTrayWrites();
        QCOMPARE(store->getString(u"tray.mode"_s), u"full"_s);
    }

    void namesRoundTrip()
    {
        // Names are what the store holds, so each must lead back to its own tool; two tools
        // sharing a name would fail here.
        for (int i = 0; i < kTrayToolCount; ++i)
            QCOMPARE(trayToolNamed(trayToolName(TrayTool(i))), TrayTool(i));
        QCOMPARE(trayToolName(TrayTool::WordStudy), u"wordStudy"_s);
        // Lookup is case-sensitive, and a miss gives no value.
        QCOMPARE(trayToolNamed(u"WordStudy"_s), std::nullopt);
    }
};

// A core application is enough, as the tests need an event loop but no window. The .moc include
// below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstTrayTools)
#include "tst_tray_tools.moc"
