/*
 * Lists the surahs, juz, hizbs or thumuns held by the reader controller and flags the entry where
 * the reader is. Updates take two paths: rebuild() resets the whole model when the mode, the
 * source data or the numerals change, while markCurrent() only flips flags in place when the
 * reader moves. Both compare currentIndex() before and after, so its signal goes out only on a
 * real change. A tap takes the way back: activate() hands the row's surah or thumun to the
 * controller, and jumped() follows.
 */
#include "features/quran_shell/sidebar/sidebar_browser_model.h"

#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "core/numerals/numerals_switch.h"
#include "core/registry/service_registry.h"
#include "features/quran/controller/quran_controller.h"

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

QString shown(int n)
{
    return formatNumerals(QString::number(n));
}

QString surahOf(const QuranController& controller, const ThumunModel& t)
{
    return controller.vocalizedSurahName(t.surah, t.surahNumber.value_or(0));
}

// The mode must be the one the row was built for: surah rows leave `thumn` at its default and the
// other rows leave `surah` at 0, so a mismatch would compare a field that was not filled.
bool isCurrent(SidebarBrowseMode mode, const SidebarBrowseRow& row, const QuranController& c)
{
    switch (mode) {
    case SidebarBrowseMode::Surahs:
        return row.surah == c.displaySurah();
    case SidebarBrowseMode::Juz:
        return row.thumn.juz == c.currentJuz();
    case SidebarBrowseMode::Hizb:
        return row.thumn.hizb == c.currentHizb();
    case SidebarBrowseMode::Thumun:
        return row.thumn.id == c.currentThumnId();
    }
    // Reached only by a value outside the enum, since each of its modes returns above.
    return false;
}

} // namespace

SidebarBrowserModel::SidebarBrowserModel(QObject* parent)
    : SidebarBrowserModel(nullptr, parent)
{
}

// The controller is looked up and connected once, here. If none is given or registered, the model
// stays empty and available() is false.
SidebarBrowserModel::SidebarBrowserModel(QuranController* controller, QObject* parent)
    : QAbstractListModel(parent)
    , m_controller(controller ? controller : ServiceRegistry::global().tryFind<QuranController>())
{
    if (QuranController* c = m_controller) {
        connect(c, &QuranController::surahsChanged, this, [this] {
            if (m_mode == SidebarBrowseMode::Surahs)
                rebuild();
        });
        // The thumun table arrives with the end of the controller's loading.
        connect(c, &QuranController::isLoadingChanged, this, [this] {
            // Only an empty list is filled here; rows already on show are not reset by a later
            // change of the loading state.
            if (m_rows.isEmpty())
                rebuild();
        });
        // Each signal is tied to the mode it matters for, and moved() drops it while another mode
        // is shown.
        connect(c, &QuranController::displaySurahChanged, this, [this] { moved(SidebarBrowseMode::Surahs); });
        connect(c, &QuranController::currentJuzChanged, this, [this] { moved(SidebarBrowseMode::Juz); });
        connect(c, &QuranController::currentHizbChanged, this, [this] { moved(SidebarBrowseMode::Hizb); });
        connect(c, &QuranController::currentThumnIdChanged, this, [this] { moved(SidebarBrowseMode::Thumun); });
    }
    // The numbers are formatted into the row strings when the rows are built, so a switch of
    // numerals has to build them again.
    connect(NumeralsSwitch::instance(), &NumeralsSwitch::useEasternChanged, this, &SidebarBrowserModel::rebuild);
    rebuild();
}

QStringList SidebarBrowserModel::modeLabels()
{
    // Must keep the order of SidebarBrowseMode, because QML knows the mode as an int: 2 is Hizb
    // and also the index of the third label.
    return {u"السور"_s, u"الأجزاء"_s, u"الأحزاب"_s, u"الأثمان"_s};
}

QList<SidebarBrowseRow> SidebarBrowserModel::rowsFor(SidebarBrowseMode mode, const QuranController& c)
{
    QList<SidebarBrowseRow> rows;
    if (mode == SidebarBrowseMode::Surahs) {
        for (const SurahModel& s : c.surahs()) {
            SidebarBrowseRow row;
            row.number = shown(s.num);
            row.title = s.nameAr;
            row.trailing = shown(s.ayahCount) + u" آية"_s;
            row.surah = s.num;
            rows << row;
        }
    } else {
        // The juz and hizb lists hold the first thumun of each, so a tap on such a row opens the
        // place where that juz or hizb begins.
        const QList<ThumunModel> source = mode == SidebarBrowseMode::Juz    ? c.firstThumnPerJuz()
                                          : mode == SidebarBrowseMode::Hizb ? c.firstThumnPerHizb()
                                                                            : c.allThumuns();
        for (const ThumunModel& t : source) {
            SidebarBrowseRow row;
            row.title = t.name;
            row.thumn = t;
            const QString surah = surahOf(c, t);
            switch (mode) {
            case SidebarBrowseMode::Juz:
                row.number = shown(t.juz);
                row.subtitle = surah + u" · الجزء "_s + shown(t.juz);
                break;
            case SidebarBrowseMode::Hizb:
                row.number = shown(t.hizb);
                row.subtitle = surah + u" · الحزب "_s + shown(t.hizb) + u" · الجزء "_s + shown(t.juz);
                break;
            // Turns running numbers into positions: id 13 gives (13 - 1) % 8 + 1 = 5 and quarter 7
            // gives (7 - 1) % 4 + 1 = 3. Taking one off before the remainder keeps the last of a
            // group at 8 or 4 instead of 0.
            default:
                // Numbered within the hizb (1..8), the quarter within the hizb (1..4).
                row.number = shown((t.id - 1) % 8 + 1);
                row.subtitle = surah + u" · الحزب "_s + shown(t.hizb) + u" · الربع "_s + shown((t.quarter - 1) % 4 + 1);
                break;
            }
            rows << row;
        }
    }
    // Uses the same test as markCurrent(), so a rebuilt list and one updated in place flag the
    // same rows.
    for (SidebarBrowseRow& row : rows)
        row.current = isCurrent(mode, row, c);
    return rows;
}

int SidebarBrowserModel::revealAction(bool instant, bool built, double rowTop, double rowBottom, double viewTop,
                                      double viewBottom)
{
    if (instant || !built)
        return RevealCentre;
    // The edges count as visible: in a view from 100 to 500, a row from 440 to 500 stays put,
    // while one from 460 to 520 is centred with animation.
    if (rowTop >= viewTop && rowBottom <= viewBottom)
        return RevealNone;
    return RevealCentreAnimated;
}

void SidebarBrowserModel::setMode(SidebarBrowseMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // Goes out before the rows are replaced, so a handler of modeChanged() still sees the old
    // mode's rows.
    emit modeChanged();
    rebuild();
}

void SidebarBrowserModel::setModeValue(int mode)
{
    // Clamped before the cast so that m_mode stays within the enum: -1 becomes Surahs and 7
    // becomes Thumun.
    setMode(SidebarBrowseMode(std::clamp(mode, 0, 3)));
}

int SidebarBrowserModel::currentIndex() const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].current)
            return i;
    }
    // No row matches the reader's position, as with an empty list.
    return -1;
}

int SidebarBrowserModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is itself a row, and the rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SidebarBrowserModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SidebarBrowseRow& row = m_rows[index.row()];
    switch (role) {
    case NumberRole:
        return row.number;
    case TitleRole:
        return row.title;
    case SubtitleRole:
        return row.subtitle;
    case TrailingRole:
        return row.trailing;
    case CurrentRole:
        return row.current;
    default:
        return {};
    }
}

QHash<int, QByteArray> SidebarBrowserModel::roleNames() const
{
    return {{NumberRole, "number"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"}, {TrailingRole, "trailing"},
            {CurrentRole, "current"}};
}

void SidebarBrowserModel::activate(int row)
{
    QuranController* c = m_controller;
    if (!c || row < 0 || row >= m_rows.size())
        return;
    const SidebarBrowseRow& entry = m_rows[row];
    // The mode decides which field of the row is filled, and so which navigation call applies.
    const QFuture<bool> jump =
        m_mode == SidebarBrowseMode::Surahs ? c->navigateToSurah(entry.surah) : c->navigateToThumnEntry(entry.thumn);
    // A failed or empty jump still brings the mushaf forward.
    whenFinished(this, jump, [](SidebarBrowserModel& self, QFuture<bool>) { emit self.jumped(); });
}

// The old size and index are noted first, because the reset replaces the rows they come from. The
// property signals wait until endResetModel(), so their handlers read the new rows. Without a
// controller the list becomes empty.
void SidebarBrowserModel::rebuild()
{
    const int before = m_rows.size();
    const int currentBefore = currentIndex();
    beginResetModel();
    m_rows = m_controller ? rowsFor(m_mode, *m_controller) : QList<SidebarBrowseRow>();
    endResetModel();
    if (m_rows.size() != before)
        emit countChanged();
    if (currentIndex() != currentBefore)
        emit currentIndexChanged();
}

// Announces only the rows whose flag flips, and only CurrentRole: a move from surah 2 to 3 touches
// two rows. No reset happens, so a view can keep its delegates and scroll position.
void SidebarBrowserModel::markCurrent()
{
    if (!m_controller)
        return;
    const int before = currentIndex();
    for (int i = 0; i < m_rows.size(); ++i) {
        const bool now = isCurrent(m_mode, m_rows[i], *m_controller);
        if (now != m_rows[i].current) {
            m_rows[i].current = now;
            emit dataChanged(index(i), index(i), {CurrentRole});
        }
    }
    if (currentIndex() != before)
        emit currentIndexChanged();
}

void SidebarBrowserModel::moved(SidebarBrowseMode mode)
{
    // A value of a mode that is not shown scrolls nothing.
    if (mode != m_mode)
        return;
    // The flags must be right before positionMoved(), since a view that answers it by reading
    // currentIndex would otherwise reveal the old row.
    markCurrent();
    emit positionMoved();
}

} // namespace sq
