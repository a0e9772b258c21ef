/*
 * Keeps the tray preferences in one process-wide set of values and carries each change to memory,
 * to the signals and to the preference store. A setter packs its change as an apply and a write;
 * runTrayStep applies it at once, then writes it if a load has succeeded, or else queues it and
 * asks for a load. The load reads the stored values over the ones in memory and then replays the
 * queue on top. The calls QML makes with plain indexes check them and end in the same setters.
 * Nothing here takes a lock; the store's answers are handled in the thread of the instance.
 */
#include "features/quran/tray_tools/tray_tools.h"

#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "core/prefs/preferences.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <QtQml/QQmlEngine>

#include <utility>
#include <vector>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kTrayModeKey = u"tray.mode"_s;
const QString kTrayPinnedKey = u"tray.pinned"_s;
const QString kTrayOrderKey = u"tray.toolOrder"_s;
const QString kTrayHiddenKey = u"tray.hiddenTools"_s;
const QString kTrayNoteSeenKey = u"tray.compactNoteSeen"_s;
const QString kTrayNuzhaKey = u"tray.nuzhaShownByDefault"_s;

// A setter's change: `apply` replaces the value in memory (and notifies), `write` stores the
// value as it is when it runs.
struct TrayToolsStep
{
    std::function<void()> apply;
    std::function<void(PreferenceStore&)> write;
};

struct TrayToolValues
{
    // Set only once a store was really obtained; until then setters queue instead of writing.
    bool loaded = false;
    bool loading = false;
    TrayToolPrefs prefs;
    // Setters run before a load succeeded: replayed over the loaded values, then written.
    std::vector<TrayToolsStep> waiting;
    TrayTools::StoreSource source;
};

// A function-local static, so the values are built at the first call, whichever code makes it.
TrayToolValues& trayToolValues()
{
    static TrayToolValues values;
    return values;
}

QFuture<PreferenceStore*> trayToolsStore()
{
    const TrayToolValues& v = trayToolValues();
    return v.source ? v.source() : Preferences::ready();
}

QVariantList trayToolIndexes(const QList<TrayTool>& tools)
{
    QVariantList out;
    out.reserve(tools.size());
    for (TrayTool tool : tools)
        out << int(tool);
    return out;
}

// QML hands over plain ints; only 0 to 22 may be cast to TrayTool, so the callers below test here
// first.
bool trayToolIndexValid(int tool)
{
    return tool >= 0 && tool < kTrayToolCount;
}

// Nobody waits for the returned future. A failure is only logged and the value in memory stays as
// set; a null store skips the write silently. The first handler takes Qt exceptions with their
// text, the second whatever else was thrown.
void writeTrayToolsNow(std::function<void(PreferenceStore&)> write)
{
    trayToolsStore()
        .then(TrayTools::instance(),
              [write = std::move(write)](PreferenceStore* store) {
                  if (store)
                      write(*store);
              })
        .onFailed([](const QException& e) {
            debugLog(u"tray tools: "_s, u"could not store a preference: "_s + QString::fromUtf8(e.what()));
        })
        .onFailed([] { debugLog(u"tray tools: "_s, u"could not store a preference"_s); });
}

// Lets the stored values replace those in memory; a list that is not stored leaves its value
// alone. It also writes: the two one-time flags and, once, a corrected hidden list.
void readTrayPreferences(PreferenceStore& store)
{
    TrayToolPrefs& p = trayToolValues().prefs;
    TrayTools& notify = TrayTools::notifier();
    const std::optional<QStringList> hiddenNames = store.getStringList(kTrayHiddenKey);
    // Must be worked out before the writes below, since the Nuzha key set near the end would
    // itself count as an earlier preference.
    const bool hadPreferences = store.contains(kTrayNuzhaKey) || hiddenNames || store.contains(kTrayOrderKey);

    const std::optional<QString> modeName = store.getString(kTrayModeKey);
    // An absent or unknown name gives the compact layout.
    const TrayMode mode = modeName == u"full"_s ? TrayMode::Full : TrayMode::Compact;
    if (mode != p.mode) {
        p.mode = mode;
        emit notify.modeChanged();
    }

    if (store.getBool(kTrayNoteSeenKey) != true) {
        // An existing user is moved to the compact tray and told once; a new one needs no note.
        if (hadPreferences && !modeName) {
            if (!p.noteDue) {
                p.noteDue = true;
                emit notify.noteDueChanged();
            }
        } else {
            // Needed on a first run with nothing stored: the Nuzha key written below would make
            // the next load take this user for an existing one. When the note is due the flag
            // stays unset, so the note returns at each load until it is dismissed or a layout is
            // chosen.
            store.setBool(kTrayNoteSeenKey, true);
        }
    }

    if (const auto names = store.getStringList(kTrayPinnedKey)) {
        // The list is not cut to four here; trayPinnedTools chooses the usable pins from it.
        p.pinned = trayToolsNamed(*names);
        emit notify.pinnedChanged();
    }

    if (hiddenNames) {
        QList<TrayTool> hidden;
        // Walking the tools instead of the names drops unknown names and duplicates and gives
        // declared order: a stored Audio, Tafsir, Audio becomes Tafsir, Audio.
        for (int i = 0; i < kTrayToolCount; ++i) {
            if (hiddenNames->contains(trayToolName(TrayTool(i))))
                hidden << TrayTool(i);
        }
        // Until the flag is true, Nuzha is taken out of the hidden list, and the list is stored
        // again only if it was there.
        if (store.getBool(kTrayNuzhaKey) != true && hidden.removeAll(TrayTool::Nuzha) > 0)
            store.setStringList(kTrayHiddenKey, trayToolNames(hidden));
        p.hidden = hidden;
        emit notify.hiddenChanged();
    }
    // Set even when no hidden list is stored, so that hiding Nuzha later is kept by the following
    // loads.
    store.setBool(kTrayNuzhaKey, true);

    if (const auto names = store.getStringList(kTrayOrderKey)) {
        p.order = trayToolsNamed(*names);
        emit notify.orderChanged();
    }
}

// Replays the setters that ran before the load over the loaded values and stores them.
void replayWaitingTraySteps(PreferenceStore& store)
{
    // The queue is emptied before the walk, so each step is replayed once and slots run by apply
    // cannot disturb the vector being walked.
    std::vector<TrayToolsStep> waiting = std::exchange(trayToolValues().waiting, {});
    for (const TrayToolsStep& step : waiting) {
        // The load may have overwritten what the step did earlier, so it is applied again. With
        // Audio stored as hidden, hiding Tafsir before the load gives Tafsir alone; the load sets
        // Audio, and the replay makes it Audio, Tafsir, which is then written.
        step.apply();
        step.write(store);
    }
}

void runTrayStep(TrayToolsStep step)
{
    step.apply();
    TrayToolValues& v = trayToolValues();
    if (v.loaded) {
        writeTrayToolsNow(std::move(step.write));
        return;
    }
    // Queued before load is called, so a load that completes at once already finds the step. If
    // the load fails the step stays queued, and the next setter asks again.
    v.waiting.push_back(std::move(step));
    TrayTools::load();
}

} // namespace

TrayTools::TrayTools()
{
    // All five signals lead to bump, so a QML binding that reads revision is evaluated again even
    // when it calls a method without a signal of its own, such as orderedTools.
    for (auto signal : {&TrayTools::modeChanged, &TrayTools::noteDueChanged, &TrayTools::pinnedChanged,
                        &TrayTools::hiddenChanged, &TrayTools::orderChanged})
        connect(this, signal, this, &TrayTools::bump);
}

void TrayTools::bump()
{
    ++m_revision;
    emit changed();
}

TrayTools* TrayTools::instance()
{
    static TrayTools* tools = [] {
        auto* made = new TrayTools;
        // The first call may come from another thread; the store's continuations use this object
        // as context and so run in the application's thread.
        if (QCoreApplication* app = QCoreApplication::instance())
            made->moveToThread(app->thread());
        return made;
    }();
    return tools;
}

TrayTools* TrayTools::create(QQmlEngine*, QJSEngine*)
{
    TrayTools* tools = instance();
    // Without this the QML engine could delete the object that instance() keeps returning.
    QQmlEngine::setObjectOwnership(tools, QQmlEngine::CppOwnership);
    return tools;
}

QFuture<void> TrayTools::load()
{
    TrayToolValues& v = trayToolValues();
    // The ready future does not mean the values are there while another read is under way;
    // loaded() tells.
    if (v.loaded || v.loading)
        return QtFuture::makeReadyFuture();
    v.loading = true;
    return trayToolsStore()
        .then(instance(),
              [](PreferenceStore* store) {
                  TrayToolValues& values = trayToolValues();
                  // Cleared before the null check, so that a failure leaves the way open for
                  // another load.
                  values.loading = false;
                  if (!store)
                      throw Error(u"no preference store"_s);
                  // Set before the read emits its signals: a setter called from a slot then writes
                  // directly instead of queueing and starting a second read.
                  values.loaded = true;
                  readTrayPreferences(*store);
                  replayWaitingTraySteps(*store);
              })
        .onFailed([](const QException& e) {
            trayToolValues().loading = false;
            debugLog(u"tray tools: "_s, u"could not read the preferences: "_s + QString::fromUtf8(e.what()));
        })
        .onFailed([] {
            trayToolValues().loading = false;
            debugLog(u"tray tools: "_s, u"could not read the preferences"_s);
        });
}

bool TrayTools::loaded()
{
    return trayToolValues().loaded;
}

TrayMode TrayTools::mode()
{
    return trayToolValues().prefs.mode;
}

bool TrayTools::noteDue()
{
    return trayToolValues().prefs.noteDue;
}

QList<TrayTool> TrayTools::pinned()
{
    return trayToolValues().prefs.pinned;
}

QList<TrayTool> TrayTools::hidden()
{
    return trayToolValues().prefs.hidden;
}

QList<TrayTool> TrayTools::order()
{
    return trayToolValues().prefs.order;
}

TrayToolPrefs TrayTools::prefs()
{
    return trayToolValues().prefs;
}

void TrayTools::setMode(TrayMode mode)
{
    runTrayStep({[mode] {
                     TrayToolPrefs& p = trayToolValues().prefs;
                     if (p.mode != mode) {
                         p.mode = mode;
                         emit notifier().modeChanged();
                     }
                     // Choosing a layout answers the note too, even when it is the current one.
                     if (p.noteDue) {
                         p.noteDue = false;
                         emit notifier().noteDueChanged();
                     }
                 },
                 [](PreferenceStore& store) {
                     store.setString(kTrayModeKey, TrayTools::mode() == TrayMode::Full ? u"full"_s : u"compact"_s);
                     store.setBool(kTrayNoteSeenKey, true);
                 }});
}

void TrayTools::dismissNote()
{
    runTrayStep({[] {
                     TrayToolPrefs& p = trayToolValues().prefs;
                     if (p.noteDue) {
                         p.noteDue = false;
                         emit notifier().noteDueChanged();
                     }
                 },
                 [](PreferenceStore& store) { store.setBool(kTrayNoteSeenKey, true); }});
}

void TrayTools::setPinned(const QList<TrayTool>& tools)
{
    // Cut before the step is made, so memory and store hold the same pins: of six tools the first
    // four stay.
    const QList<TrayTool> pins = tools.mid(0, 4);
    runTrayStep({[pins] {
                     trayToolValues().prefs.pinned = pins;
                     emit notifier().pinnedChanged();
                 },
                 [](PreferenceStore& store) { store.setStringList(kTrayPinnedKey, trayToolNames(pinned())); }});
}

void TrayTools::resetPinned()
{
    runTrayStep({[] {
                     trayToolValues().prefs.pinned = {};
                     emit notifier().pinnedChanged();
                 },
                 [](PreferenceStore& store) {
                     // The write may run after a later setPinned; the key is removed only if the
                     // pins are still empty, so the newer choice is not lost.
                     if (pinned().isEmpty())
                         store.remove(kTrayPinnedKey);
                 }});
}

// The list is kept as given; trayToolsOrdered puts in the tools it lacks.
void TrayTools::setOrder(const QList<TrayTool>& tools)
{
    runTrayStep({[tools] {
                     trayToolValues().prefs.order = tools;
                     emit notifier().orderChanged();
                 },
                 [](PreferenceStore& store) { store.setStringList(kTrayOrderKey, trayToolNames(order())); }});
}

void TrayTools::resetOrder()
{
    runTrayStep({[] {
                     trayToolValues().prefs.order = {};
                     emit notifier().orderChanged();
                 },
                 [](PreferenceStore& store) {
                     // As in resetPinned, an order set in the meantime keeps its key.
                     if (order().isEmpty())
                         store.remove(kTrayOrderKey);
                 }});
}

void TrayTools::setShown(TrayTool tool, bool shown)
{
    runTrayStep({[tool, shown] {
                     // Read when the step runs, not when it is made, so a replay adds to or
                     // removes from the loaded list.
                     QList<TrayTool> hidden = trayToolValues().prefs.hidden;
                     if (shown)
                         hidden.removeAll(tool);
                     else if (!hidden.contains(tool))
                         hidden << tool;
                     trayToolValues().prefs.hidden = hidden;
                     emit notifier().hiddenChanged();
                 },
                 [](PreferenceStore& store) { store.setStringList(kTrayHiddenKey, trayToolNames(TrayTools::hidden())); }});
}

void TrayTools::setStoreSourceForTesting(StoreSource source)
{
    trayToolValues().source = std::move(source);
}

void TrayTools::resetForTesting()
{
    TrayToolValues& v = trayToolValues();
    // Saved across the wipe, so a test's store stays in use; queued steps are dropped without
    // being written.
    StoreSource source = std::move(v.source);
    v = {};
    v.source = std::move(source);
}

QVariantList TrayTools::pinnedValue() const
{
    return trayToolIndexes(pinned());
}

QVariantList TrayTools::hiddenValue() const
{
    return trayToolIndexes(hidden());
}

QVariantList TrayTools::orderValue() const
{
    return trayToolIndexes(order());
}

QString TrayTools::name(int tool)
{
    return trayToolIndexValid(tool) ? trayToolName(TrayTool(tool)) : QString();
}

QString TrayTools::label(int tool)
{
    return trayToolIndexValid(tool) ? trayToolLabel(TrayTool(tool)) : QString();
}

QString TrayTools::description(int tool)
{
    return trayToolIndexValid(tool) ? trayToolDescription(TrayTool(tool)) : QString();
}

int TrayTools::glyph(int tool)
{
    // An index out of range still gets a drawable glyph, where the text lookups give an empty
    // string.
    return trayToolIndexValid(tool) ? int(trayToolGlyph(TrayTool(tool))) : int(TrayGlyph::BookText);
}

QString TrayTools::displayName(int tool)
{
    return trayToolIndexValid(tool) ? trayToolDisplayName(TrayTool(tool)) : QString();
}

QVariantList TrayTools::orderedTools()
{
    return trayToolIndexes(ordered());
}

bool TrayTools::isShown(int tool)
{
    // Looks at the tool's own entry only; countsAsShown also weighs its merge group.
    return trayToolIndexValid(tool) && !hidden().contains(TrayTool(tool));
}

QVariantMap TrayTools::pinSheet()
{
    const TrayPinSheet sheet = trayPinSheet(prefs());
    return {{u"shown"_s, trayToolIndexes(sheet.shown)},
            {u"others"_s, trayToolIndexes(sheet.others)},
            {u"full"_s, sheet.full},
            {u"custom"_s, sheet.custom}};
}

void TrayTools::chooseMode(int index)
{
    setMode(index == 0 ? TrayMode::Compact : TrayMode::Full);
}

void TrayTools::show(int tool, bool shown)
{
    if (trayToolIndexValid(tool))
        setShown(TrayTool(tool), shown);
}

void TrayTools::moveInOrder(int from, int to)
{
    // The positions are those of the full derived order, not of the stored list, which may be
    // empty or lack tools.
    const QList<TrayTool> tools = ordered();
    if (from < 0 || from >= tools.size() || to < 0 || to >= tools.size())
        return;
    // From here on a custom order is stored, even when it equals the default one.
    setOrder(trayToolsMoved(tools, from, to));
}

void TrayTools::movePinned(int from, int to)
{
    // The derived pins are the starting point, so the first change stores the whole shown list as
    // the user's own.
    const QList<TrayTool> shown = pinnedTools();
    if (from < 0 || from >= shown.size() || to < 0 || to >= shown.size())
        return;
    setPinned(trayToolsMoved(shown, from, to));
}

void TrayTools::unpin(int tool)
{
    // An empty list means that no pins are stored, so removing the last one would bring the
    // default pins back.
    QList<TrayTool> shown = pinnedTools();
    // The last pinned tool cannot be removed.
    if (!trayToolIndexValid(tool) || shown.size() <= 1 || !shown.contains(TrayTool(tool)))
        return;
    shown.removeAll(TrayTool(tool));
    setPinned(shown);
}

void TrayTools::pin(int tool)
{
    QList<TrayTool> shown = pinnedTools();
    // A fifth tool would be cut off again by setPinned, so with four shown one must be unpinned
    // first.
    if (!trayToolIndexValid(tool) || shown.size() >= 4 || shown.contains(TrayTool(tool))
        || !tray_tools::pinnable().contains(TrayTool(tool)))
        return;
    shown << TrayTool(tool);
    setPinned(shown);
}

} // namespace sq
