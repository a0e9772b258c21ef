/*
 * Drives the index screen: it keeps the chosen tab and query, caches each tab's rows, and
 * publishes the filtered rows with the index to scroll to. Changed data drops cached rows and then
 * runs refresh, which rebuilds what is shown; indices coming from the view refer to m_filtered as
 * refresh last left it. Titles, pages and opening verses arrive later and do not rebuild rows:
 * they raise a revision, and the tiles ask for their facts again. Two places are in play, the live
 * one for the mark and a snapshot for the anchor.
 */
#include "features/quran/index/surah_list_screen_state.h"

#include "features/quran/controller/quran_controller.h"
#include "features/quran/printed/views/printed_phrase.h"

#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "core/platform/haptics.h"
#include "core/registry/service_registry.h"
#include "core/schedule/frame_scheduler.h"
#include "data/quran/quran_repository.h"

#include <QtCore/QTimer>

#include <algorithm>

namespace sq {

namespace {

QStringList defaultFahrasLabels()
{
    // Listed in the order of FahrasTab, as is the loaded list that replaces it in loadTabLabels.
    const FahrasTabLabels labels;
    return {labels.surah, labels.naqza, labels.juz, labels.hizb, labels.thumn};
}

QVariantMap fahrasTextSpan(const QString& text)
{
    // A span carries either text or one of surah, juz and hizb with a size; the key that is
    // present tells which.
    return {{QStringLiteral("text"), text}};
}

} // namespace

SurahListScreenState::SurahListScreenState(QObject* parent)
    : QObject(parent)
    , m_labels(defaultFahrasLabels())
{
}

SurahListScreenState::SurahListScreenState(QuranController* controller, int initialTab, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_initialTab(initialTab)
    , m_labels(defaultFahrasLabels())
{
}

SurahListScreenState::~SurahListScreenState() = default;

void SurahListScreenState::componentComplete()
{
    // Deferred until QML has assigned the properties, so that start reads the final initial tab.
    start();
}

void SurahListScreenState::start()
{
    // A second run would connect the controller's signals twice.
    if (m_started)
        return;
    m_started = true;
    // A controller given to the constructor is kept. Otherwise the registry is asked, and the
    // screen still starts, with empty lists, when it has none.
    if (!m_controller) {
        if (auto* found = ServiceRegistry::global().tryFind<QuranController>())
            m_controller = found;
        emit controllerChanged();
    }
    m_tab = FahrasTab(clampFahrasTab(m_initialTab));
    // Must come before refresh, which finds the anchor from this snapshot.
    takeSnapshot();
    if (m_tab == FahrasTab::Juz)
        ensureJuzRows();
    loadTabLabels();
    if (m_controller) {
        // These changes can alter the rows of several tabs, so every cached list is dropped and
        // not just the one shown.
        const auto follow = [this] {
            invalidateRows();
            refresh();
        };
        connect(m_controller, &QuranController::surahsChanged, this, follow);
        connect(m_controller, &QuranController::isLoadingChanged, this, follow);
        // A move of the reader only updates the mark. The rows and the snapshot stay, so the list
        // keeps its anchor.
        for (auto signal : {&QuranController::surahNameChanged, &QuranController::currentJuzChanged,
                            &QuranController::currentHizbChanged, &QuranController::currentThumnIdChanged})
            connect(m_controller, signal, this, &SurahListScreenState::currentMarkKeyChanged);
        m_ahead = std::make_unique<OpeningsAhead>(m_controller, FrameScheduler::instance());
        // Copied now, because choosing a tab before the frame ends would replace the snapshot.
        const int anchorThumn = m_snapshot.thumnId;
        FrameScheduler::instance().runAfterFrame(this, [this, anchorThumn] {
            warmOpeningsNear(m_controller, anchorThumn);
        });
    }
    emit selectedTabChanged();
    refresh();
}

void SurahListScreenState::setInitialTab(int tab)
{
    if (tab == m_initialTab)
        return;
    // Read once by start; a later change does not switch the tab.
    m_initialTab = tab;
    emit initialTabChanged();
}

QString SurahListScreenState::emptyText() const
{
    return m_query.trimmed().isEmpty() ? fahrasTabTexts(m_tab).empty : QStringLiteral("لا توجد نتائج مطابقة");
}

QString SurahListScreenState::currentMarkKey() const
{
    // Every row key begins with a tab prefix, so the empty key marks no row.
    if (!m_controller)
        return {};
    return fahrasMarkKey(m_tab, {m_controller->surahName(), m_controller->currentJuz(), m_controller->currentHizb(),
                                 m_controller->currentThumnId()});
}

bool SurahListScreenState::tabLoading() const
{
    // Only the juz tab waits for a request of its own. After a failure the loading flag is off
    // again, so this turns false although there are no starts.
    return m_tab == FahrasTab::Juz && !m_juzStarts && m_juzLoading;
}

bool SurahListScreenState::listLoading() const
{
    // A reload over surahs already present does not count as loading.
    return m_controller && m_controller->isLoading() && m_controller->surahs().isEmpty();
}

void SurahListScreenState::takeSnapshot()
{
    if (!m_controller)
        return;
    m_snapshot = {m_controller->surahName(), m_controller->currentJuz(), m_controller->currentHizb(),
                  m_controller->currentThumnId()};
}

void SurahListScreenState::ensureJuzRows()
{
    // Allows one request at a time and none once the starts are there.
    if (m_juzStarts || m_juzLoading || !m_controller)
        return;
    m_juzLoading = true;
    whenFinished(this, m_controller->getJuzStarts(), [this](SurahListScreenState&, QFuture<QList<JuzStartRow>> done) {
        m_juzLoading = false;
        try {
            m_juzStarts = done.result();
        } catch (...) {
            // Left absent: the tab shows its empty text, and a switch to it asks again.
        }
        // The slot may hold an empty list that was cached while the starts were on their way;
        // without the reset the juz rows would not appear.
        m_tabRows[int(FahrasTab::Juz)].reset();
        refresh();
    });
}

void SurahListScreenState::loadTabLabels()
{
    if (!m_controller)
        return;
    whenFinished(this, m_controller->getFahrasTabLabels(), [this](SurahListScreenState&, QFuture<FahrasTabLabels> done) {
        try {
            const FahrasTabLabels labels = done.result().forUiTabs();
            m_labels = {labels.surah, labels.naqza, labels.juz, labels.hizb, labels.thumn};
            emit tabLabelsChanged();
        } catch (...) {
            // The plain words stay.
        }
    });
}

void SurahListScreenState::invalidateRows()
{
    for (auto& rows : m_tabRows)
        rows.reset();
}

const QList<FahrasRow>& SurahListScreenState::tabRows(FahrasTab tab)
{
    // The returned reference points into the cache and holds only until the slot is reset or
    // rebuilt. Empty lists are cached as well, so whoever changes a source must reset the slot
    // before calling refresh.
    std::optional<QList<FahrasRow>>& slot = m_tabRows[int(tab)];
    if (slot)
        return *slot;
    QList<FahrasRow> rows;
    if (m_controller) {
        QuranController* c = m_controller;
        // A thumun without a surah number is passed on as number 0, together with its surah text.
        const VocalizedName vocalized = [c](const QString& text, std::optional<int> number) {
            return c->vocalizedSurahName(text, number.value_or(0));
        };
        switch (tab) {
        case FahrasTab::Surah:
            rows = fahrasSurahRows(c->surahs());
            break;
        case FahrasTab::Naqza:
            rows = fahrasNaqzaRows(c->firstThumnPerNaqza(), vocalized);
            break;
        case FahrasTab::Juz:
            if (m_juzStarts)
                rows = fahrasJuzRows(*m_juzStarts, c->firstThumnPerJuz(), c->surahs());
            break;
        case FahrasTab::Hizb:
            rows = fahrasHizbRows(c->firstThumnPerHizb(), vocalized);
            break;
        case FahrasTab::Thumn:
            rows = fahrasThumnRows(c->allThumuns(), vocalized);
            break;
        }
    }
    slot = std::move(rows);
    return *slot;
}

void SurahListScreenState::refresh()
{
    // The anchor is an index into the filtered rows, so filtering comes first. The signal comes
    // last, when the filtered rows, the anchor and the exported maps agree with each other.
    m_filtered = filterFahrasRows(tabRows(m_tab), m_query);
    m_anchor = fahrasAnchorIndex(m_filtered, fahrasMarkKey(m_tab, m_snapshot), m_query);
    m_rowsForQml.clear();
    m_rowsForQml.reserve(m_filtered.size());
    for (const FahrasRow& row : m_filtered)
        m_rowsForQml.append(row.toVariant());
    emit rowsChanged();
}

void SurahListScreenState::selectTab(int tab)
{
    Haptics::selectionClick();
    // Choosing a tab, even the current one, anchors the list at the place where the reader is now.
    takeSnapshot();
    const FahrasTab next = FahrasTab(clampFahrasTab(tab));
    if (next == FahrasTab::Juz)
        ensureJuzRows();
    m_tab = next;
    m_query.clear();
    emit selectedTabChanged();
    emit queryChanged();
    emit currentMarkKeyChanged();
    refresh();
    // Has to follow refresh, which computes the anchor of the new tab.
    emit scrollToAnchor();
}

bool SurahListScreenState::changeSearch(const QString& text, bool aboveAnchor)
{
    // An unchanged text costs no rebuild. The caller's flag is returned as given in either case.
    if (text != m_query) {
        m_query = text;
        emit queryChanged();
        refresh();
    }
    return aboveAnchor;
}

void SurahListScreenState::clearSearch()
{
    // With a blank query the anchor is looked up from the snapshot again instead of being 0, so
    // the scroll below returns to the reader's place.
    m_query.clear();
    emit queryChanged();
    refresh();
    emit scrollToAnchor();
}

void SurahListScreenState::open(int index)
{
    if (!m_controller || index < 0 || index >= m_filtered.size())
        return;
    Haptics::selectionClick();
    const FahrasRow& row = m_filtered[index];
    QFuture<bool> jump;
    // Surahs, naqzas and juzs are opened by number, which also works for a juz row without a
    // thumun. Hizb and thumn rows always get a thumun from their builders, so it can be
    // dereferenced here.
    switch (m_tab) {
    case FahrasTab::Surah:
        jump = m_controller->navigateToSurah(row.number);
        break;
    case FahrasTab::Naqza:
        jump = m_controller->navigateToNaqza(row.number);
        break;
    case FahrasTab::Juz:
        jump = m_controller->navigateToJuz(row.number);
        break;
    case FahrasTab::Hizb:
    case FahrasTab::Thumn:
        jump = m_controller->navigateToThumnEntry(*row.thumn);
        break;
    }
    // Taken before the jump starts, since the tab may have changed by the time it ends.
    const QString failure = fahrasTabTexts(m_tab).failure;
    whenFinished(this, jump, [this, failure](SurahListScreenState&, QFuture<bool> done) {
        bool ok = false;
        try {
            // A jump that throws is reported in the same way as one that answers false.
            ok = done.result();
        } catch (...) {
        }
        if (ok)
            emit opened();
        else
            emit jumpFailed(failure);
    });
}

std::optional<ThumunModel> SurahListScreenState::thumnAt(int index) const
{
    // An index outside the rows and a row without a thumun give the same empty answer.
    if (index < 0 || index >= m_filtered.size())
        return std::nullopt;
    return m_filtered[index].thumn;
}

void SurahListScreenState::rowBuilt(int index)
{
    // Surah rows carry no thumun, so there is nothing to resolve or to look ahead for.
    if (!m_controller || m_tab == FahrasTab::Surah)
        return;
    const std::optional<ThumunModel> thumn = thumnAt(index);
    if (thumn) {
        const int id = thumn->id;
        // Peeking first means that a row built again after scrolling does not ask for a title
        // already at hand.
        if (!m_controller->peekThumnDisplayTitle(*thumn))
            whenFinished(this, m_controller->resolveThumnDisplayTitle(*thumn), [this](SurahListScreenState&, QFuture<QString>) { bumpFacts(); });
        if (!m_controller->peekThumnOpeningLocation(*thumn))
            whenFinished(this, m_controller->resolveThumnOpeningLocation(*thumn),
                         [this, id](SurahListScreenState&, QFuture<std::optional<ThumnOpeningLocation>> done) {
                             // A failed wait has ended too: the row says the page is not
                             // available instead of waiting for it for good.
                             try {
                                 // Called for the stored exception, which it throws again; the
                                 // value itself is read later through the peek.
                                 done.waitForFinished();
                             } catch (...) {
                                 m_locationFailed.insert(id);
                             }
                             // A cancelled future need not throw, so it is checked separately.
                             if (done.isCanceled())
                                 m_locationFailed.insert(id);
                             bumpFacts();
                         });
        if (!FahrasOpenings::instance().settled(id) && FahrasOpenings::instance().source().available()) {
            // Clears an earlier failure, so the tile shows as pending again while the new request
            // runs.
            m_openingFailed.remove(id);
            whenFinished(this, FahrasOpenings::instance().request(*thumn), [this, id](SurahListScreenState&, QFuture<OptionalVerse> done) {
                try {
                    done.waitForFinished();
                } catch (...) {
                    // Without this note rowFacts would keep reporting the title as pending,
                    // because a failed lookup leaves no settled verse.
                    m_openingFailed.insert(id);
                }
                bumpFacts();
            });
        }
    }
    if (m_ahead) {
        // The rows are captured by value because the look-ahead may read them after the filter has
        // changed; the index belongs to this copy.
        m_ahead->built(
            [rows = m_filtered] {
                // Rows without a thumun keep an empty entry, so that positions still line up with
                // the index.
                QList<std::optional<ThumunModel>> out;
                out.reserve(rows.size());
                for (const FahrasRow& row : rows)
                    out.append(row.thumn);
                return out;
            },
            index);
    }
}

void SurahListScreenState::bumpFacts()
{
    if (m_bumpQueued)
        return;
    m_bumpQueued = true;
    // Many rows settle in one go: the tiles look again once.
    QTimer::singleShot(0, this, [this] {
        // Lowered before the signal, so a fact that arrives during its handlers queues another
        // round.
        m_bumpQueued = false;
        ++m_factsRevision;
        emit factsRevisionChanged();
    });
}

std::optional<int> SurahListScreenState::pageOf(const ThumunModel& thumn, bool* settled) const
{
    // The outer optional says whether the lookup has settled, the inner location whether it found
    // a page. Settled without a location, or failed, means no page; neither means still waiting.
    // The controller is used unchecked, so callers test it first.
    const std::optional<ResolvedThumnOpening> resolved = m_controller->peekThumnOpeningLocation(thumn);
    *settled = resolved.has_value() || m_locationFailed.contains(thumn.id);
    if (resolved && resolved->location)
        return resolved->location->page;
    return std::nullopt;
}

// The second argument is not read: a binding that passes the facts revision is evaluated again
// whenever the revision changes.
QVariantMap SurahListScreenState::rowFacts(int index, int) const
{
    if (index < 0 || index >= m_filtered.size())
        return {};
    const FahrasRow& row = m_filtered[index];
    const std::optional<ThumunModel> thumn = row.thumn;
    // Nothing is awaited for such a row, so it counts as settled, with -1 for no page.
    if (!thumn || !m_controller) {
        return {{QStringLiteral("title"), row.title},
                {QStringLiteral("vocalised"), arabicHasTashkeel(row.title)},
                {QStringLiteral("printed"), QStringLiteral("typed")},
                {QStringLiteral("page"), -1},
                {QStringLiteral("settled"), true}};
    }
    QVariantMap facts;
    const QString title = m_controller->peekThumnDisplayTitle(*thumn).value_or(row.title);
    facts.insert(QStringLiteral("title"), title);
    facts.insert(QStringLiteral("vocalised"), true);
    bool settled = false;
    const std::optional<int> page = pageOf(*thumn, &settled);
    facts.insert(QStringLiteral("page"), page.value_or(-1));
    facts.insert(QStringLiteral("settled"), settled);
    // Starts as typed, the fallback for a failed lookup, no verse, or a title not found in the
    // verse. Pending lasts only while the verse is neither settled nor failed.
    QString printed = QStringLiteral("typed");
    if (FahrasOpenings::instance().source().available()) {
        const std::optional<OptionalVerse> verse = FahrasOpenings::instance().settled(thumn->id);
        if (!verse && !m_openingFailed.contains(thumn->id)) {
            printed = QStringLiteral("pending");
        } else if (verse && *verse) {
            // The title's words are located in the verse under the repository's matching
            // normalisation, so differences it removes do not prevent a match.
            const QList<int> positions = printed::phrasePositions((*verse)->textAr, title,
                                                                  &QuranRepository::normalizeThumnTextForMatch);
            if (!positions.isEmpty()) {
                printed = QStringLiteral("printed");
                facts.insert(QStringLiteral("surah"), (*verse)->surahNum);
                facts.insert(QStringLiteral("ayah"), (*verse)->ayahNum);
                // The tile is given one range of words: positions 3, 4 and 5 give fromWord 3 and
                // toWord 5.
                facts.insert(QStringLiteral("fromWord"), *std::min_element(positions.cbegin(), positions.cend()));
                facts.insert(QStringLiteral("toWord"), *std::max_element(positions.cbegin(), positions.cend()));
            }
        }
    }
    facts.insert(QStringLiteral("printed"), printed);
    return facts;
}

QVariantList SurahListScreenState::subtitleSpans(int index, int) const
{
    if (index < 0 || index >= m_filtered.size())
        return {};
    const FahrasRow& row = m_filtered[index];
    bool settled = false;
    std::optional<int> page;
    if (row.thumn && m_controller)
        page = pageOf(*row.thumn, &settled);
    QVariantList spans;
    // The shared start of a division's subtitle, surah then juz. Printed labels are used only for
    // surahs 1 to 114 and juzs 1 to 30; any other number, such as 0 for an unknown surah, becomes
    // text.
    const auto nameSpans = [&] {
        if (row.spanSurah >= 1 && row.spanSurah <= 114)
            spans.append(QVariantMap{{QStringLiteral("surah"), row.spanSurah}, {QStringLiteral("size"), 13}});
        else
            spans.append(fahrasTextSpan(row.spanName));
        spans.append(fahrasTextSpan(QStringLiteral(" · ")));
        if (row.spanJuz >= 1 && row.spanJuz <= 30)
            spans.append(QVariantMap{{QStringLiteral("juz"), row.spanJuz}, {QStringLiteral("size"), 13}});
        else
            spans.append(fahrasTextSpan(QStringLiteral("الجزء ") + formatNumerals(QString::number(row.spanJuz))));
    };
    switch (row.kind) {
    case FahrasTileKind::Surah:
        return {};
    case FahrasTileKind::Index:
        return {fahrasTextSpan(row.subtitle)};
    case FahrasTileKind::ResolvedThumn:
        // Without a surah name the parts cannot be printed, so subtitle and page form a single
        // text.
        if (!row.spans)
            return {fahrasTextSpan(withLibyanPage(row.subtitle, page, settled))};
        nameSpans();
        if (!row.spanTail.isEmpty())
            spans.append(fahrasTextSpan(row.spanTail));
        if (row.spanHizb > 0) {
            spans.append(fahrasTextSpan(QStringLiteral(" · ")));
            spans.append(QVariantMap{{QStringLiteral("hizb"), row.spanHizb}, {QStringLiteral("size"), 13}});
        }
        // The empty text leaves just the page part, which brings its own separator.
        spans.append(fahrasTextSpan(withLibyanPage(QString(), page, settled)));
        return spans;
    case FahrasTileKind::Thumn:
        break;
    }
    // The hizb is a printed label in the middle, so the text is split around it: name and juz
    // before, quarter and page after.
    spans.append(fahrasTextSpan(row.spanName + QStringLiteral(" · جزء ") + formatNumerals(QString::number(row.spanJuz))
                                + QStringLiteral(" · ")));
    spans.append(QVariantMap{{QStringLiteral("hizb"), row.spanHizb}, {QStringLiteral("size"), 13}});
    spans.append(fahrasTextSpan(withLibyanPage(row.spanTail, page, settled)));
    return spans;
}

QString SurahListScreenState::subtitleText(int index, int) const
{
    if (index < 0 || index >= m_filtered.size())
        return {};
    const FahrasRow& row = m_filtered[index];
    // Rows without a thumun have no page to add, so their subtitle is returned as built; for a
    // surah row it is empty.
    if (!row.thumn || !m_controller || row.kind == FahrasTileKind::Index)
        return row.subtitle;
    bool settled = false;
    const std::optional<int> page = pageOf(*row.thumn, &settled);
    return withLibyanPage(row.subtitle, page, settled);
}

} // namespace sq
