#pragma once

#include "core/async/clock.h"
#include "features/quran_shell/phone/shell_player_accessory.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

#include <functional>
#include <optional>

namespace sq {

class PreferenceStore;

// One destination of the shell, in tab order.
struct ShellDestination
{
    QString viewKey;
    QString arabicLabel;
    QString englishLabel;
    int icon = 0; // Font Awesome code point
    bool regularIcon = false;
    QString shortcutKey; // after "Ctrl+"
};

// The state of the shell: the selected tab (every switch goes through applyPageIndex), what
// the reader tab is told (in view, re-entries, saved-page removals), whether the bars show,
// and the desktop sidebar's stored and effective collapsed state. UI thread only. In QML:
// QuranShellState, created by QuranShellScreen.
class QuranShellState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int index READ index NOTIFY indexChanged)
    Q_PROPERTY(int barPosition READ barPosition NOTIFY indexChanged)
    Q_PROPERTY(bool readerInView READ readerInView NOTIFY indexChanged)
    Q_PROPERTY(bool readerNavVisible READ readerNavVisible NOTIFY readerNavVisibleChanged)
    Q_PROPERTY(bool navVisible READ navVisible NOTIFY navVisibleChanged)
    Q_PROPERTY(int readerEntries READ readerEntries NOTIFY readerEntriesChanged)
    Q_PROPERTY(int bookmarksRevision READ bookmarksRevision NOTIFY bookmarksRevisionChanged)
    Q_PROPERTY(bool playerExpanded READ playerExpanded WRITE setPlayerExpanded NOTIFY playerExpandedChanged)
    Q_PROPERTY(QVariant sidebarChoice READ sidebarChoiceValue NOTIFY sidebarChanged)
    Q_PROPERTY(bool sidebarCollapsed READ sidebarCollapsed NOTIFY sidebarChanged)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY sidebarChanged)
    Q_PROPERTY(double windowHeight READ windowHeight WRITE setWindowHeight NOTIFY windowHeightChanged)
    // The phone bar's height for the tabs' tour target; 0 while no bottom bar shows.
    Q_PROPERTY(double guideNavHeight READ guideNavHeight WRITE setGuideNavHeight NOTIFY guideNavHeightChanged)
    Q_PROPERTY(sq::ShellPlayerAccessory* playerAccessory READ playerAccessory CONSTANT)
    Q_PROPERTY(bool sidebarShown READ sidebarShown WRITE setSidebarShown NOTIFY sidebarChanged)
    Q_PROPERTY(int browseMode READ browseMode WRITE setBrowseMode NOTIFY browseModeChanged)
    Q_PROPERTY(bool english READ english WRITE setEnglish NOTIFY englishChanged)
    Q_PROPERTY(QVariantList destinations READ destinationsValue NOTIFY englishChanged)
    Q_PROPERTY(QStringList labels READ labels NOTIFY englishChanged)
    Q_PROPERTY(QStringList barLabels READ barLabels NOTIFY englishChanged)

public:
    static constexpr int kTabCount = 5;
    static constexpr int kReaderTab = 0;
    static constexpr int kSavedTab = 3;
    static constexpr double kSidebarCollapseWidth = 920;
    static constexpr auto kSidebarKey = "mac_sidebar_collapsed";

    // The preference store the sidebar choice is read from and written to.
    using StoreLookup = std::function<QFuture<PreferenceStore*>()>;

    // The player accessory follows the audio service registered when the state is made.
    explicit QuranShellState(QObject* parent = nullptr);
    explicit QuranShellState(StoreLookup store, QObject* parent = nullptr);
    ~QuranShellState() override;

    static const QList<ShellDestination>& destinations();
    // "Ctrl+" and the key, kept left to right inside Arabic text.
    static QString shortcutHint(const QString& key);

    int index() const { return m_index; }
    int barPosition() const { return kTabCount - 1 - m_index; }
    bool readerInView() const { return m_index == kReaderTab; }
    bool readerNavVisible() const { return m_readerNavVisible; }
    bool navVisible() const { return m_index != kReaderTab || m_readerNavVisible; }
    int readerEntries() const { return m_readerEntries; }
    int bookmarksRevision() const { return m_bookmarksRevision; }
    bool playerExpanded() const { return m_playerExpanded; }
    void setPlayerExpanded(bool expanded);
    std::optional<bool> sidebarChoice() const { return m_sidebarChoice; }
    QVariant sidebarChoiceValue() const;
    // Collapsed when the stored choice says so or the window is narrower than 920.
    bool sidebarCollapsed() const;
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    double windowHeight() const { return m_windowHeight; }
    void setWindowHeight(double height);
    double guideNavHeight() const { return m_guideNavHeight; }
    void setGuideNavHeight(double height);
    // The "shell.tabs" target: the full window width at its bottom, the bar's height tall,
    // while the bar shows and the shell is in view.
    std::optional<QRectF> tabsGuideRect() const;
    ShellPlayerAccessory* playerAccessory() const { return m_playerAccessory; }
    // Whether the layout shows a sidebar at all; the reading flag follows it.
    bool sidebarShown() const { return m_sidebarShown; }
    void setSidebarShown(bool shown);
    // The sidebar browser's mode (surahs, juz, hizb, thumun: 0..3), kept for the run only.
    int browseMode() const { return m_browseMode; }
    void setBrowseMode(int mode);
    bool english() const { return m_english; }
    void setEnglish(bool english);
    QVariantList destinationsValue() const;
    QStringList labels() const;
    QStringList barLabels() const;

    // The one way the tab changes: clamps to 0..4; a switch into the reader (also onto it)
    // counts a re-entry and shows its bars. Nothing once the shell has left the view.
    Q_INVOKABLE void applyPageIndex(int tab);
    // A bar position (bars list the tabs right to left): tab 4 - position.
    Q_INVOKABLE void onTabSelected(int position);
    // The reader's report of its bars.
    Q_INVOKABLE void reportControlsVisibility(bool visible);
    // A saved page or mark opens: the reader moves to the page and is shown, in one step.
    Q_INVOKABLE void openPage(int page);
    // The saved tab removed a page: the reader reloads its saved pages.
    Q_INVOKABLE void noteBookmarksChanged();
    // Flips the stored choice at once and stores it afterwards.
    Q_INVOKABLE void toggleSidebarCollapsed();
    // A guided-tour request for a screen ("reader" selects the reader tab).
    Q_INVOKABLE void tourRequested(const QString& screen);

    // What runs once per run after the shell's first frame, given the shell's screen: the
    // home notices, which the application installs.
    using HomeNotices = std::function<void(QQuickItem* home)>;
    static void setHomeNotices(HomeNotices notices);
    static void resetHomeNoticesForTesting();

    // Start: loads the stored sidebar choice and, after the next frame, runs the home notices
    // once per run (the screen is the state's parent). End: later reads and switches do nothing.
    Q_INVOKABLE void start();
    Q_INVOKABLE void leave();
    bool mounted() const { return m_started && !m_left; }

signals:
    void indexChanged();
    void readerNavVisibleChanged();
    void navVisibleChanged();
    void readerEntriesChanged();
    void bookmarksRevisionChanged();
    void playerExpandedChanged();
    void sidebarChanged();
    void englishChanged();
    void browseModeChanged();
    void windowHeightChanged();
    void guideNavHeightChanged();

private:
    void runHomeNotices();
    void setSidebarChoice(std::optional<bool> choice);
    void syncReadingFlag();

    StoreLookup m_store;
    int m_index = kReaderTab;
    bool m_readerNavVisible = true;
    int m_readerEntries = 0;
    int m_bookmarksRevision = 0;
    bool m_playerExpanded = false;
    std::optional<bool> m_sidebarChoice;
    double m_windowWidth = 0;
    double m_windowHeight = 0;
    double m_guideNavHeight = 0;
    ShellPlayerAccessory* m_playerAccessory = nullptr;
    bool m_sidebarShown = false;
    int m_browseMode = 0;
    bool m_english = false;
    bool m_started = false;
    bool m_left = false;
    std::function<void()> m_releaseTabsGuide;
    QMetaObject::Connection m_guideRequests;
};

} // namespace sq
