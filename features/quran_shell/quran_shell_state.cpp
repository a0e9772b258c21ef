/*
 * Keeps the shell's view state for QML and links it to the preference store, the guided tour, the
 * home notices and the desktop reading flag. Its active life runs from start() to leave(), with
 * mounted() true only in between, and work deferred to a later frame checks that again when it
 * runs. Changes to the sidebar's inputs all end in syncReadingFlag(). Leaving is final: a second
 * start() does nothing.
 */
#include "features/quran_shell/quran_shell_state.h"

#include "core/platform/debug_log.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/schedule/frame_scheduler.h"
#include "core/guide/guide_service.h"
#include "core/guide/guide_targets.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran_shell/desktop_commands/desktop_reader_commands.h"
#include "features/quran_shell/phone/shell_player_accessory.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

QuranShellState::QuranShellState(QObject* parent)
    : QuranShellState(&Preferences::ready, parent)
{
}

QuranShellState::QuranShellState(StoreLookup store, QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
{
    // Without a service the accessory stays inert and needs none of the registry's ports.
    auto* audio = ServiceRegistry::global().tryFind<QuranAudioService>();
    // Made in the constructor and owned as a child, so leave() can use the pointer without a null
    // check.
    m_playerAccessory = new ShellPlayerAccessory(audio, audio ? ShellPlayerAccessory::registryPorts()
                                                              : ShellPlayerAccessory::Ports{}, this);
}

QuranShellState::~QuranShellState()
{
    // Covers a state destroyed without a call to leave(); after an earlier call it does nothing.
    // The accessory still exists here, because QObject deletes children later.
    leave();
}

const QList<ShellDestination>& QuranShellState::destinations()
{
    // The position in this list is the tab index that kReaderTab and kSavedTab refer to. The count
    // must match kTabCount, since the phone bar indexes the list by it.
    static const QList<ShellDestination> tabs{
        {u"quran-reader-tab"_s, u"المصحف"_s, u"Mushaf"_s, 0xF687, false, u"1"_s},
        {u"tools-tab"_s, u"أدوات الدراسة"_s, u"Study"_s, 0xF19D, false, u"2"_s},
        // The icon font's regular face has no headphones: the solid one draws them.
        {u"reciters-tab"_s, u"القراء"_s, u"Reciters"_s, 0xF025, false, u"3"_s},
        {u"bookmarks-tab"_s, u"المحفوظات"_s, u"Saved"_s, 0xF02E, true, u"4"_s},
        {u"settings-tab"_s, u"الإعدادات"_s, u"Settings"_s, 0xF013, false, u","_s},
    };
    return tabs;
}

QString QuranShellState::shortcutHint(const QString& key)
{
    // U+2066 opens a left-to-right isolate and U+2069 closes it, so surrounding right-to-left text
    // cannot reorder the parts.
    return QChar(0x2066) + u"Ctrl+"_s + key + QChar(0x2069);
}

void QuranShellState::setPlayerExpanded(bool expanded)
{
    if (expanded == m_playerExpanded)
        return;
    m_playerExpanded = expanded;
    emit playerExpandedChanged();
}

QVariant QuranShellState::sidebarChoiceValue() const
{
    return m_sidebarChoice ? QVariant(*m_sidebarChoice) : QVariant();
}

bool QuranShellState::sidebarCollapsed() const
{
    // A choice of false cannot hold the sidebar open in a narrow window: 919 collapses it, 920
    // does not. The width starts at 0, so it counts as collapsed until a width is set.
    return m_sidebarChoice.value_or(false) || m_windowWidth < kSidebarCollapseWidth;
}

void QuranShellState::setWindowWidth(double width)
{
    if (width == m_windowWidth)
        return;
    m_windowWidth = width;
    emit sidebarChanged();
    syncReadingFlag();
}

void QuranShellState::setWindowHeight(double height)
{
    if (height == m_windowHeight)
        return;
    m_windowHeight = height;
    emit windowHeightChanged();
}

void QuranShellState::setGuideNavHeight(double height)
{
    if (height == m_guideNavHeight)
        return;
    m_guideNavHeight = height;
    emit guideNavHeightChanged();
}

std::optional<QRectF> QuranShellState::tabsGuideRect() const
{
    if (!mounted() || m_guideNavHeight <= 0)
        return std::nullopt;
    // A 400 by 800 window with a height of 84 gives a rectangle at y 716, 400 wide and 84 tall.
    return QRectF(0, m_windowHeight - m_guideNavHeight, m_windowWidth, m_guideNavHeight);
}

void QuranShellState::setSidebarShown(bool shown)
{
    if (shown == m_sidebarShown)
        return;
    m_sidebarShown = shown;
    emit sidebarChanged();
    syncReadingFlag();
}

void QuranShellState::setBrowseMode(int mode)
{
    // Clamped before the comparison, so 7 while the mode is already 3 notifies nobody.
    mode = std::clamp(mode, 0, 3);
    if (mode == m_browseMode)
        return;
    m_browseMode = mode;
    emit browseModeChanged();
}

void QuranShellState::setEnglish(bool english)
{
    if (english == m_english)
        return;
    m_english = english;
    emit englishChanged();
}

QVariantList QuranShellState::destinationsValue() const
{
    QVariantList out;
    for (const ShellDestination& d : destinations()) {
        out << QVariantMap{{u"viewKey"_s, d.viewKey},
                           {u"label"_s, m_english ? d.englishLabel : d.arabicLabel},
                           {u"icon"_s, d.icon},
                           {u"regularIcon"_s, d.regularIcon},
                           {u"hint"_s, shortcutHint(d.shortcutKey)}};
    }
    return out;
}

QStringList QuranShellState::labels() const
{
    QStringList out;
    for (const ShellDestination& d : destinations())
        out << (m_english ? d.englishLabel : d.arabicLabel);
    return out;
}

QStringList QuranShellState::barLabels() const
{
    QStringList out = labels();
    std::reverse(out.begin(), out.end());
    return out;
}

void QuranShellState::applyPageIndex(int tab)
{
    if (m_left)
        return;
    tab = std::clamp(tab, 0, kTabCount - 1);
    // navVisible() is derived from the tab and the reader's flag, both of which may change below.
    // Comparing before and after sends its signal only on a net change, such as leaving a reader
    // whose bars were hidden.
    const bool navBefore = navVisible();
    // Folds the player before m_index moves, so a handler of playerExpandedChanged still sees the
    // old tab.
    if (tab != m_index)
        setPlayerExpanded(false);
    const bool changed = tab != m_index;
    m_index = tab;
    // These signals go out with m_index already updated but ahead of indexChanged.
    if (tab == kReaderTab) {
        if (!m_readerNavVisible) {
            m_readerNavVisible = true;
            emit readerNavVisibleChanged();
        }
        ++m_readerEntries;
        emit readerEntriesChanged();
    }
    if (changed)
        emit indexChanged();
    if (navVisible() != navBefore)
        emit navVisibleChanged();
}

void QuranShellState::onTabSelected(int position)
{
    applyPageIndex(kTabCount - 1 - position);
}

void QuranShellState::reportControlsVisibility(bool visible)
{
    if (m_left || visible == m_readerNavVisible)
        return;
    // On any other tab navVisible() is true whatever the reader reports, so only the flag changes
    // there.
    const bool navBefore = navVisible();
    m_readerNavVisible = visible;
    emit readerNavVisibleChanged();
    if (navVisible() != navBefore)
        emit navVisibleChanged();
}

void QuranShellState::openPage(int page)
{
    if (m_left)
        return;
    // The page is requested before the tab switches. Without a registered controller only the
    // switch happens.
    if (auto* controller = ServiceRegistry::global().tryFind<QuranController>())
        controller->navigateToPage(page);
    applyPageIndex(kReaderTab);
}

void QuranShellState::noteBookmarksChanged()
{
    if (m_left)
        return;
    ++m_bookmarksRevision;
    emit bookmarksRevisionChanged();
}

void QuranShellState::setSidebarChoice(std::optional<bool> choice)
{
    if (choice == m_sidebarChoice)
        return;
    m_sidebarChoice = choice;
    emit sidebarChanged();
    syncReadingFlag();
}

void QuranShellState::toggleSidebarCollapsed()
{
    if (m_left)
        return;
    // Flips the choice, not the effective state: at width 800 with no choice yet, it becomes true
    // while the sidebar was collapsed already.
    const bool next = !m_sidebarChoice.value_or(false);
    setSidebarChoice(next);
    // The choice is in force before it is stored; a failed write keeps it for this run.
    m_store().then(this, [next](PreferenceStore* store) {
                 // There is no mounted() check, unlike in start(), so a choice made just before
                 // leave() can still be stored.
                 if (store)
                     store->setBool(QString::fromLatin1(kSidebarKey), next);
             })
        .onFailed(this, [] { debugLog(u"shell: ", u"could not store the sidebar choice"_s); });
}

void QuranShellState::tourRequested(const QString& screen)
{
    // The index test keeps a request for a reader already in view from counting as a re-entry.
    if (screen == u"reader"_s && m_index != kReaderTab)
        applyPageIndex(kReaderTab);
}

namespace {

// Shared by the whole process rather than held per state, so a second shell does not run the
// notices again.
struct HomeNoticesHook
{
    QuranShellState::HomeNotices notices;
    bool ran = false;
};

HomeNoticesHook& homeNoticesHook()
{
    static HomeNoticesHook hook;
    return hook;
}

} // namespace

void QuranShellState::setHomeNotices(HomeNotices notices)
{
    homeNoticesHook().notices = std::move(notices);
}

void QuranShellState::resetHomeNoticesForTesting()
{
    homeNoticesHook() = {};
}

void QuranShellState::runHomeNotices()
{
    HomeNoticesHook& hook = homeNoticesHook();
    auto* home = qobject_cast<QQuickItem*>(parent());
    // Returning here leaves ran false, so a later shell that is mounted under an item can still
    // run them.
    if (hook.ran || !mounted() || !home)
        return;
    // Set before the call, so notices that throw are not tried again. It is set even with nothing
    // installed, so setHomeNotices() has to come before the first shell's first frame.
    hook.ran = true;
    if (!hook.notices)
        return;
    // A failing notice never reaches the event loop.
    try {
        hook.notices(home);
    } catch (const std::exception& e) {
        debugLog(u"shell: ", u"the home notices failed: "_s + QString::fromUtf8(e.what()));
    } catch (...) {
        debugLog(u"shell: ", u"the home notices failed"_s);
    }
}

void QuranShellState::start()
{
    if (m_started)
        return;
    // Must precede the calls below, which depend on mounted().
    m_started = true;
    FrameScheduler::instance().runAfterFrame(this, [this] { runHomeNotices(); });
    m_store()
        .then(this,
              [this](PreferenceStore* store) {
                  // The read may finish after leave(), and the result is then dropped.
                  if (!mounted() || !store)
                      return;
                  // A missing entry becomes an explicit false, so the choice is no longer unset
                  // after a successful read.
                  setSidebarChoice(store->getBool(QString::fromLatin1(kSidebarKey)).value_or(false));
              })
        .onFailed(this, [] { debugLog(u"shell: ", u"could not read the sidebar choice"_s); });
    // The tabs' tour target has a rectangle only over the phone layout's bottom bar; the
    // desktop and tablet layouts have none.
    QPointer<QuranShellState> self(this);
    // The provider holds a guarded pointer, so being asked after this state is gone yields no
    // rectangle. The returned function is kept for leave() to call.
    m_releaseTabsGuide = GuideTargets::provide(u"shell.tabs"_s, [self]() -> std::optional<QRectF> {
        return self ? self->tabsGuideRect() : std::nullopt;
    });
    m_guideRequests = connect(&GuideService::instance(), &GuideService::requestedChanged, this,
                              [this] { tourRequested(GuideService::instance().requested()); });
    // Setters that ran before start() could not publish the flag, because mounted() was still
    // false; this sends what they left.
    syncReadingFlag();
}

void QuranShellState::leave()
{
    if (m_left)
        return;
    // Set first, so anything the release below triggers already finds the shell unmounted.
    m_left = true;
    // Empty when start() never ran.
    if (m_releaseTabsGuide)
        m_releaseTabsGuide();
    m_releaseTabsGuide = nullptr;
    disconnect(m_guideRequests);
    m_playerAccessory->dispose();
}

void QuranShellState::syncReadingFlag()
{
    if (!mounted())
        return;
    QPointer<QuranShellState> self(this);
    // The flag is computed inside the deferred call, not captured now, so several changes before
    // the frame all publish the same final state.
    FrameScheduler::instance().runAfterFrame(this, [self] {
        if (!self || !self->mounted())
            return;
        // True exactly while an expanded sidebar shows the reading controls.
        DesktopReaderFlags::instance().setSidebarShowsReading(self->m_sidebarShown && !self->sidebarCollapsed());
    });
}

} // namespace sq
