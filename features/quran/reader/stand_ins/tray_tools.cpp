/*
 * Holds the tray's mode and its pinned, hidden and ordered tools in one in-memory struct and
 * mirrors them to the preference store. Getters answer from memory at once, with defaults until
 * load has read the store. Setters change memory, signal, then write once the store is open, so a
 * failed write costs persistence but not the current session. Tools are stored by name, and
 * listeners hear of changes through the one notifier object.
 */
#include "features/quran/reader/stand_ins/tray_tools.h"

#include "core/prefs/preferences.h"

#include <QtCore/QStringList>

#include <array>
#include <functional>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// Indexed by the enum's value, so the order must match TrayTool. The names are also what is
// stored: after a rename, entries saved under the old name would be skipped on reading.
constexpr std::array<const char16_t*, kTrayToolCount> kTrayToolNames = {
    u"tafsir", u"audio", u"translation", u"asbab", u"irab", u"mutashabihat", u"wordMeanings", u"sarf",
    u"balagha", u"topics", u"mawsuah", u"waqafat", u"qiraat", u"surahInfo", u"nasekh", u"ahkam",
    u"fatwas", u"corpus", u"qa", u"sayings", u"nuzha", u"rasm", u"wordStudy",
};

const QString kTrayModeKey = u"tray.mode"_s;
const QString kTrayPinnedKey = u"tray.pinned"_s;
const QString kTrayOrderKey = u"tray.toolOrder"_s;
const QString kTrayHiddenKey = u"tray.hiddenTools"_s;
const QString kTrayNoteSeenKey = u"tray.compactNoteSeen"_s;
const QString kTrayNuzhaKey = u"tray.nuzhaShownByDefault"_s;

struct TrayToolValues
{
    bool loaded = false;
    TrayMode mode = TrayMode::Compact;
    bool noteDue = false;
    QList<TrayTool> pinned;
    QList<TrayTool> hidden;
    QList<TrayTool> order;
};

TrayToolValues& trayToolValues()
{
    static TrayToolValues values;
    return values;
}

QStringList trayToolNames(const QList<TrayTool>& tools)
{
    QStringList names;
    names.reserve(tools.size());
    for (TrayTool tool : tools)
        names << trayToolName(tool);
    return names;
}

// The tools named in a stored list, in its order; unknown names contribute nothing.
QList<TrayTool> trayToolsNamed(const QStringList& names)
{
    QList<TrayTool> tools;
    for (const QString& name : names) {
        if (const auto tool = trayToolNamed(name))
            tools << *tool;
    }
    return tools;
}

// Runs `write` on the store once it is open; a failure is swallowed and the value in memory
// stays.
void writeTrayPreferences(std::function<void(PreferenceStore&)> write)
{
    // With the notifier as context, the write runs in its thread. It may come after the caller has
    // returned, so callers capture their values by copy.
    Preferences::ready()
        .then(&TrayTools::notifier(),
              [write = std::move(write)](PreferenceStore* store) {
                  if (store)
                      write(*store);
              })
        .onFailed([] {});
}

void readTrayPreferences(PreferenceStore& store)
{
    TrayToolValues& v = trayToolValues();
    TrayToolsSignals& notify = TrayTools::notifier();
    const std::optional<QStringList> hiddenNames = store.getStringList(kTrayHiddenKey);
    // Must be worked out before anything is written below, since this function itself sets the
    // nuzha key; a fresh store would otherwise look like an existing user's.
    const bool hadPreferences = store.contains(kTrayNuzhaKey) || hiddenNames || store.contains(kTrayOrderKey);

    const std::optional<QString> modeName = store.getString(kTrayModeKey);
    // Anything but "full", a missing value included, means compact.
    const TrayMode mode = modeName == u"full"_s ? TrayMode::Full : TrayMode::Compact;
    if (mode != v.mode) {
        v.mode = mode;
        emit notify.modeChanged();
    }

    if (store.getBool(kTrayNoteSeenKey) != true) {
        // An existing user is moved to the compact tray and told once; a new one needs no note.
        if (hadPreferences && !modeName) {
            if (!v.noteDue) {
                v.noteDue = true;
                emit notify.noteDueChanged();
            }
        } else {
            // Marks the note as seen for a fresh store or an already chosen mode. Without it the
            // next start would find the nuzha key set below and take a new user for an existing
            // one.
            store.setBool(kTrayNoteSeenKey, true);
        }
    }

    if (const auto names = store.getStringList(kTrayPinnedKey)) {
        v.pinned = trayToolsNamed(*names);
        emit notify.pinnedChanged();
    }

    if (hiddenNames) {
        QList<TrayTool> hidden;
        // Walking the tools rather than the stored names gives enum order and drops duplicates and
        // unknown names.
        for (int i = 0; i < kTrayToolCount; ++i) {
            if (hiddenNames->contains(trayToolName(TrayTool(i))))
                hidden << TrayTool(i);
        }
        // Meant for one time: until the flag is set, Nuzha is taken out of the stored hidden list,
        // which is written back if it was there. With the flag set below, a later choice to hide
        // it survives.
        if (store.getBool(kTrayNuzhaKey) != true && hidden.removeAll(TrayTool::Nuzha) > 0)
            store.setStringList(kTrayHiddenKey, trayToolNames(hidden));
        v.hidden = hidden;
        emit notify.hiddenChanged();
    }
    store.setBool(kTrayNuzhaKey, true);

    if (const auto names = store.getStringList(kTrayOrderKey)) {
        v.order = trayToolsNamed(*names);
        emit notify.orderChanged();
    }
}

} // namespace

QString trayToolName(TrayTool tool)
{
    return QString::fromUtf16(kTrayToolNames[size_t(tool)]);
}

std::optional<TrayTool> trayToolNamed(const QString& name)
{
    for (int i = 0; i < kTrayToolCount; ++i) {
        if (name == QStringView(kTrayToolNames[size_t(i)]))
            return TrayTool(i);
    }
    return std::nullopt;
}

TrayToolsSignals& TrayTools::notifier()
{
    static TrayToolsSignals* notifier = new TrayToolsSignals;
    return *notifier;
}

QFuture<void> TrayTools::load()
{
    TrayToolValues& v = trayToolValues();
    if (v.loaded)
        return QtFuture::makeReadyFuture();
    // Set before the store is open, so a second call does not start another read.
    v.loaded = true;
    return Preferences::ready()
        .then(&notifier(),
              [](PreferenceStore* store) {
                  if (store)
                      readTrayPreferences(*store);
              })
        .onFailed([] {});
}

TrayMode TrayTools::mode()
{
    return trayToolValues().mode;
}

bool TrayTools::noteDue()
{
    return trayToolValues().noteDue;
}

QList<TrayTool> TrayTools::pinned()
{
    return trayToolValues().pinned;
}

QList<TrayTool> TrayTools::hidden()
{
    return trayToolValues().hidden;
}

QList<TrayTool> TrayTools::order()
{
    return trayToolValues().order;
}

void TrayTools::setMode(TrayMode mode)
{
    TrayToolValues& v = trayToolValues();
    if (v.mode != mode) {
        v.mode = mode;
        emit notifier().modeChanged();
    }
    // Choosing a mode also settles the note, even when the mode stays the same.
    if (v.noteDue) {
        v.noteDue = false;
        emit notifier().noteDueChanged();
    }
    // Stored even for an unchanged mode, so that later loads find a mode that was chosen and do
    // not bring the note back.
    writeTrayPreferences([mode](PreferenceStore& store) {
        store.setString(kTrayModeKey, mode == TrayMode::Full ? u"full"_s : u"compact"_s);
        store.setBool(kTrayNoteSeenKey, true);
    });
}

void TrayTools::dismissNote()
{
    TrayToolValues& v = trayToolValues();
    if (v.noteDue) {
        v.noteDue = false;
        emit notifier().noteDueChanged();
    }
    writeTrayPreferences([](PreferenceStore& store) { store.setBool(kTrayNoteSeenKey, true); });
}

void TrayTools::setPinned(const QList<TrayTool>& tools)
{
    // At most four are kept: of six, the last two are dropped.
    const QList<TrayTool> pinned = tools.mid(0, 4);
    trayToolValues().pinned = pinned;
    emit notifier().pinnedChanged();
    writeTrayPreferences([names = trayToolNames(pinned)](PreferenceStore& store) { store.setStringList(kTrayPinnedKey, names); });
}

void TrayTools::resetPinned()
{
    trayToolValues().pinned = {};
    emit notifier().pinnedChanged();
    // With the key gone, the next load leaves the list at its empty default and sends no signal
    // for it.
    writeTrayPreferences([](PreferenceStore& store) { store.remove(kTrayPinnedKey); });
}

void TrayTools::setOrder(const QList<TrayTool>& tools)
{
    trayToolValues().order = tools;
    emit notifier().orderChanged();
    writeTrayPreferences([names = trayToolNames(tools)](PreferenceStore& store) { store.setStringList(kTrayOrderKey, names); });
}

void TrayTools::resetOrder()
{
    trayToolValues().order = {};
    emit notifier().orderChanged();
    writeTrayPreferences([](PreferenceStore& store) { store.remove(kTrayOrderKey); });
}

void TrayTools::setShown(TrayTool tool, bool shown)
{
    QList<TrayTool> hidden = trayToolValues().hidden;
    // The contains check keeps a tool from being listed twice when it is hidden again.
    if (shown)
        hidden.removeAll(tool);
    else if (!hidden.contains(tool))
        hidden << tool;
    trayToolValues().hidden = hidden;
    emit notifier().hiddenChanged();
    writeTrayPreferences([names = trayToolNames(hidden)](PreferenceStore& store) { store.setStringList(kTrayHiddenKey, names); });
}

void TrayTools::resetForTesting()
{
    // Also clears the loaded mark, so load reads the store again; the store is left alone and no
    // signal is sent.
    trayToolValues() = {};
}

} // namespace sq
