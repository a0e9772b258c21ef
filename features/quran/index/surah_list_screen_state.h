#pragma once

// The index screen's state: the selected tab and its rows, the search, the anchor row the
// list opens at (from a snapshot of the reader's place taken at the start and at each tab
// switch), the live current mark, the lazily loaded juz rows and tab labels, the thumun
// facts the tiles show (title, page, printed opening) and the jump a tap makes.

#include "features/quran/index/fahras_openings.h"
#include "features/quran/index/fahras_rows.h"

#include "features/quran/controller/quran_controller.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QVariant>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>
#include <optional>

namespace sq {

class QuranController;

class SurahListScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(int initialTab READ initialTab WRITE setInitialTab NOTIFY initialTabChanged)
    Q_PROPERTY(sq::QuranController* controller READ controller NOTIFY controllerChanged)
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)
    Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY tabLabelsChanged)
    Q_PROPERTY(QString searchHint READ searchHint NOTIFY selectedTabChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList rows READ rowsForQml NOTIFY rowsChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY rowsChanged)
    Q_PROPERTY(int anchorIndex READ anchorIndex NOTIFY rowsChanged)
    Q_PROPERTY(QString currentMarkKey READ currentMarkKey NOTIFY currentMarkKeyChanged)
    Q_PROPERTY(bool tabLoading READ tabLoading NOTIFY rowsChanged)
    Q_PROPERTY(bool listLoading READ listLoading NOTIFY rowsChanged)
    Q_PROPERTY(int factsRevision READ factsRevision NOTIFY factsRevisionChanged)

public:
    explicit SurahListScreenState(QObject* parent = nullptr);
    // Tests hand in their controller; the screen looks the registered one up when it starts.
    explicit SurahListScreenState(QuranController* controller, int initialTab, QObject* parent = nullptr);
    ~SurahListScreenState() override;

    void classBegin() override {}
    void componentComplete() override;
    // The start: tab, snapshot, juz rows when asked for, tab labels, and after the first frame
    // the openings near the reader's thumun.
    void start();

    int initialTab() const { return m_initialTab; }
    void setInitialTab(int tab);
    QuranController* controller() const { return m_controller; }
    int selectedTab() const { return int(m_tab); }
    const QString& query() const { return m_query; }
    QStringList tabLabels() const { return m_labels; }
    QString searchHint() const { return fahrasTabTexts(m_tab).hint; }
    QString emptyText() const;
    const QList<FahrasRow>& rows() const { return m_filtered; }
    QVariantList rowsForQml() const { return m_rowsForQml; }
    int rowCount() const { return int(m_filtered.size()); }
    int anchorIndex() const { return m_anchor; }
    QString currentMarkKey() const;
    bool tabLoading() const;
    bool listLoading() const;
    int factsRevision() const { return m_factsRevision; }
    const FahrasPlace& snapshot() const { return m_snapshot; }
    const OpeningsAhead* ahead() const { return m_ahead.get(); }

    // A new snapshot, the juz rows when needed, the tab, an empty query; the view then puts
    // the new anchor row at the top (scrollToAnchor).
    Q_INVOKABLE void selectTab(int tab);
    // Sets the query; answers whether the view should go back to the anchor (it was scrolled
    // into the rows above it).
    Q_INVOKABLE bool changeSearch(const QString& text, bool aboveAnchor);
    Q_INVOKABLE void clearSearch();
    // The row's jump; opened() on success, jumpFailed(the tab's text) otherwise.
    Q_INVOKABLE void open(int index);
    // A row was built: its thumun's title, page and opening are asked for, and it reports
    // to the look-ahead (every tab but the surahs').
    Q_INVOKABLE void rowBuilt(int index);
    // {title, vocalised, page (or -1), settled, printed: "pending" | "typed" | "printed",
    // surah, ayah, fromWord, toWord} for a thumun row; {} otherwise. revision only makes
    // a binding follow factsRevision.
    Q_INVOKABLE QVariantMap rowFacts(int index, int revision) const;
    // The subtitle's spans for PrintedNamesLine (printed surah, juz and hizb names), and its
    // spoken text, with the page as known now.
    Q_INVOKABLE QVariantList subtitleSpans(int index, int revision) const;
    Q_INVOKABLE QString subtitleText(int index, int revision) const;

signals:
    void initialTabChanged();
    void controllerChanged();
    void selectedTabChanged();
    void queryChanged();
    void tabLabelsChanged();
    void rowsChanged();
    void currentMarkKeyChanged();
    void factsRevisionChanged();
    void scrollToAnchor();
    void opened();
    void jumpFailed(const QString& text);

private:
    void takeSnapshot();
    void ensureJuzRows();
    void loadTabLabels();
    void invalidateRows();
    void refresh();
    const QList<FahrasRow>& tabRows(FahrasTab tab);
    void bumpFacts();
    std::optional<ThumunModel> thumnAt(int index) const;
    std::optional<int> pageOf(const ThumunModel& thumn, bool* settled) const;

    QPointer<QuranController> m_controller;
    bool m_started = false;
    int m_initialTab = 0;
    FahrasTab m_tab = FahrasTab::Surah;
    QString m_query;
    QStringList m_labels;
    FahrasPlace m_snapshot;
    std::optional<QList<JuzStartRow>> m_juzStarts;
    bool m_juzLoading = false;
    std::array<std::optional<QList<FahrasRow>>, 5> m_tabRows;
    QList<FahrasRow> m_filtered;
    QVariantList m_rowsForQml;
    int m_anchor = 0;
    int m_factsRevision = 0;
    bool m_bumpQueued = false;
    QSet<int> m_openingFailed;
    // Thumuns whose location wait ended in a failure: settled without a page.
    QSet<int> m_locationFailed;
    std::unique_ptr<OpeningsAhead> m_ahead;
};

} // namespace sq
