/*
 * Checks TrayTools against a preference store held in memory: what a load reads, what it writes
 * back, and how a setter changes the state at once and the store later. TrayTools keeps its state
 * statically and reads it once, so every test begins from a reset, and one that needs stored
 * values installs its store before it loads. Writes made by setters reach the store only through
 * the event loop, so a test settles them before it looks there.
 */
#include "features/quran/reader/stand_ins/tray_tools.h"

#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <memory>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

using TrayToolsStored = QHash<QString, PreferenceValue>;

// Fills a memory store and hands it to Preferences, which owns it from then on. The returned
// reference is for looking at the store within the same test.
PreferenceStore& installTrayStore(const TrayToolsStored& stored)
{
    auto store = std::make_unique<MemoryPreferenceStore>();
    for (auto it = stored.begin(); it != stored.end(); ++it)
        store->setValue(it.key(), it.value());
    // Taken before the move: the pointer changes hands, while the store itself stays where it is.
    PreferenceStore& ref = *store;
    Preferences::installForTesting(std::move(store));
    return ref;
}

void loadTrayTools()
{
    // The load finishes on the event loop, which QTRY_VERIFY keeps running while it waits.
    QFuture<void> loading = TrayTools::load();
    QTRY_VERIFY(loading.isFinished());
}

// The store's writes land after the store is ready (a continuation on the event loop).
void settleTrayWrites()
{
    // Two rounds, because a continuation run in the first can post work that only the second picks
    // up.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TstTrayTools : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row. Without it a load would keep the values read by an
    // earlier test.
    void init() { TrayTools::resetForTesting(); }
    // Takes the store out again, so the next test doesn't begin with this one's values.
    void cleanup() { Preferences::installForTesting(nullptr); }

    void newUserGetsCompactWithoutNote()
    {
        // An empty store is what marks a new user: no mode, no order and no hidden list.
        PreferenceStore& store = installTrayStore({});
        loadTrayTools();
        QCOMPARE(TrayTools::mode(), TrayMode::Compact);
        QVERIFY(!TrayTools::noteDue());
        QVERIFY(TrayTools::pinned().isEmpty());
        QVERIFY(TrayTools::hidden().isEmpty());
        QVERIFY(TrayTools::order().isEmpty());
        // Load itself marks the note as seen, so this user isn't told later, once other tray keys
        // have been stored.
        QCOMPARE(store.getBool(u"tray.compactNoteSeen"_s), true);
        QCOMPARE(store.getBool(u"tray.nuzhaShownByDefault"_s), true);
    }

    void readsModeAndNote_data()
    {
        QTest::addColumn<TrayToolsStored>("stored");
        QTest::addColumn<TrayMode>("mode");
        QTest::addColumn<bool>("noteDue");
        QTest::newRow("full") << TrayToolsStored{{u"tray.mode"_s, u"full"_s}} << TrayMode::Full << false;
        QTest::newRow("compact") << TrayToolsStored{{u"tray.mode"_s, u"compact"_s}} << TrayMode::Compact << false;
        // The match minds the case: "Full" isn't "full" and falls to Compact.
        QTest::newRow("other text") << TrayToolsStored{{u"tray.mode"_s, u"Full"_s}} << TrayMode::Compact << false;
        QTest::newRow("order, no mode: moved and told")
            << TrayToolsStored{{u"tray.toolOrder"_s, QStringList{u"rasm"_s}}} << TrayMode::Compact << true;
        // The list is empty, yet the note is due: the key being there marks the earlier user, not
        // what it holds.
        QTest::newRow("hidden, no mode: told")
            << TrayToolsStored{{u"tray.hiddenTools"_s, QStringList{}}} << TrayMode::Compact << true;
        // The same kind of earlier user, but the stored flag keeps the note from coming a second
        // time.
        QTest::newRow("told already")
            << TrayToolsStored{{u"tray.toolOrder"_s, QStringList{}}, {u"tray.compactNoteSeen"_s, true}}
            << TrayMode::Compact << false;
        // A stored mode wins over the signs of an earlier user, so there is nothing to tell.
        QTest::newRow("earlier user who chose a mode")
            << TrayToolsStored{{u"tray.toolOrder"_s, QStringList{}}, {u"tray.mode"_s, u"full"_s}} << TrayMode::Full
            << false;
    }
    void readsModeAndNote()
    {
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
        // The nuzha flag is already set, so the load leaves the hidden list to the stored names
        // alone.
        installTrayStore({
            {u"tray.pinned"_s, QStringList{u"qa"_s, u"nothing"_s, u"asbab"_s, u"qa"_s}},
            {u"tray.toolOrder"_s, QStringList{u"rasm"_s, u"tafsir"_s, u"bogus"_s}},
            {u"tray.hiddenTools"_s, QStringList{u"sarf"_s, u"irab"_s, u"x"_s}},
            {u"tray.nuzhaShownByDefault"_s, true},
        });
        loadTrayTools();
        // Only the unknown name goes; the second "qa" stays, as reading doesn't remove duplicates.
        QCOMPARE(TrayTools::pinned(), (QList<TrayTool>{TrayTool::Qa, TrayTool::Asbab, TrayTool::Qa}));
        QCOMPARE(TrayTools::order(), (QList<TrayTool>{TrayTool::Rasm, TrayTool::Tafsir}));
        // The hidden set is rebuilt in declared order.
        QCOMPARE(TrayTools::hidden(), (QList<TrayTool>{TrayTool::Irab, TrayTool::Sarf}));
    }

    void showsNuzhaOnceByDefault()
    {
        // With no nuzhaShownByDefault flag stored, the load takes "nuzha" out of the hidden list,
        // then writes back both the shorter list and the flag.
        PreferenceStore& store = installTrayStore({{u"tray.hiddenTools"_s, QStringList{u"nuzha"_s, u"qa"_s}}});
        loadTrayTools();
        QCOMPARE(TrayTools::hidden(), QList<TrayTool>{TrayTool::Qa});
        QCOMPARE(store.getStringList(u"tray.hiddenTools"_s), QStringList{u"qa"_s});
        QCOMPARE(store.getBool(u"tray.nuzhaShownByDefault"_s), true);

        // Hidden again by the user, it stays hidden on a later run.
        TrayTools::setShown(TrayTool::Nuzha, false);
        // The hiding has to reach the store before the reset, as the second load knows only what
        // was stored.
        settleTrayWrites();
        TrayTools::resetForTesting();
        loadTrayTools();
        // The flag is set by now, so "nuzha" is left hidden; it follows Qa in the declared order.
        QCOMPARE(TrayTools::hidden(), (QList<TrayTool>{TrayTool::Qa, TrayTool::Nuzha}));
    }

    void loadsOncePerProcess()
    {
        PreferenceStore& store = installTrayStore({{u"tray.mode"_s, u"full"_s}});
        // Kept unfinished so that the next call arrives in the middle of the read. That call's
        // finished future doesn't mean the values are in; only the first one tells that.
        QFuture<void> first = TrayTools::load();
        // A second call while the first still reads returns at once.
        QVERIFY(TrayTools::load().isFinished());
        QTRY_VERIFY(first.isFinished());
        QCOMPARE(TrayTools::mode(), TrayMode::Full);
        // Changed behind TrayTools' back: the later load reads nothing again, so the mode stays
        // Full.
        store.setString(u"tray.mode"_s, u"compact"_s);
        loadTrayTools();
        QCOMPARE(TrayTools::mode(), TrayMode::Full);
    }

    void settersChangeAtOnceThenStore()
    {
        // An order without a mode makes the note due, which the test needs in order to see it go
        // away.
        PreferenceStore& store = installTrayStore({{u"tray.toolOrder"_s, QStringList{}}});
        loadTrayTools();
        QVERIFY(TrayTools::noteDue());
        // The spies come after the load, so they count only what the setters emit.
        QSignalSpy modeSpy(&TrayTools::notifier(), &TrayToolsSignals::modeChanged);
        QSignalSpy noteSpy(&TrayTools::notifier(), &TrayToolsSignals::noteDueChanged);
        QSignalSpy pinnedSpy(&TrayTools::notifier(), &TrayToolsSignals::pinnedChanged);

        // Choosing a mode also ends the note, with one signal for each of the two.
        TrayTools::setMode(TrayMode::Full);
        QCOMPARE(TrayTools::mode(), TrayMode::Full);
        QVERIFY(!TrayTools::noteDue());
        QCOMPARE(modeSpy.count(), 1);
        QCOMPARE(noteSpy.count(), 1);

        // Five tools are given and the first four are kept, in the given order; Balagha falls
        // away.
        TrayTools::setPinned({TrayTool::Qa, TrayTool::Rasm, TrayTool::Irab, TrayTool::Asbab, TrayTool::Balagha});
        QCOMPARE(TrayTools::pinned(), (QList<TrayTool>{TrayTool::Qa, TrayTool::Rasm, TrayTool::Irab, TrayTool::Asbab}));
        QCOMPARE(pinnedSpy.count(), 1);
        TrayTools::setOrder({TrayTool::Rasm});
        // Sarf is hidden and shown again, so of the three calls only the hiding of Qa is left.
        TrayTools::setShown(TrayTool::Sarf, false);
        TrayTools::setShown(TrayTool::Qa, false);
        TrayTools::setShown(TrayTool::Sarf, true);
        QCOMPARE(TrayTools::hidden(), QList<TrayTool>{TrayTool::Qa});

        settleTrayWrites();
        QCOMPARE(store.getString(u"tray.mode"_s), u"full"_s);
        QCOMPARE(store.getBool(u"tray.compactNoteSeen"_s), true);
        QCOMPARE(store.getStringList(u"tray.pinned"_s), (QStringList{u"qa"_s, u"rasm"_s, u"irab"_s, u"asbab"_s}));
        QCOMPARE(store.getStringList(u"tray.toolOrder"_s), QStringList{u"rasm"_s});
        QCOMPARE(store.getStringList(u"tray.hiddenTools"_s), QStringList{u"qa"_s});

        // A reset removes the key instead of storing an empty list. The difference counts, since
        // the mere presence of an order key marks an earlier user at load.
        TrayTools::resetPinned();
        TrayTools::resetOrder();
        QVERIFY(TrayTools::pinned().isEmpty());
        QVERIFY(TrayTools::order().isEmpty());
        settleTrayWrites();
        QVERIFY(!store.contains(u"tray.pinned"_s));
        QVERIFY(!store.contains(u"tray.toolOrder"_s));
    }

    void namesRoundTrip()
    {
        // The cast needs the enum's values to run from 0 without gaps up to kTrayToolCount.
        for (int i = 0; i < kTrayToolCount; ++i)
            QCOMPARE(trayToolNamed(trayToolName(TrayTool(i))), TrayTool(i));
        // The round trip alone would still pass if a name changed on both sides; spelling one out
        // pins the form that is stored.
        QCOMPARE(trayToolName(TrayTool::WordStudy), u"wordStudy"_s);
        QCOMPARE(trayToolNamed(u"WordStudy"_s), std::nullopt);
    }
};

// No window is needed, but the futures and queued writes do need the event loop of a core
// application.
QTEST_GUILESS_MAIN(TstTrayTools)
#include "tst_tray_tools.moc"
