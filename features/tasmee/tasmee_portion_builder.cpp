/*
 * Turns requests for a page, a surah, an ayah onwards or thumuns into a titled list of one-ayah
 * entries. Each request runs as a coroutine holding the shared State, and first makes sure that
 * the ordered ayah list and its position map are filled. Surahs, ayahs and thumuns then become
 * index ranges of that list, cut by one slicing helper, while a page asks the geometry for its own
 * regions. An empty cut ends as no portion instead of one without entries.
 */
#include "features/tasmee/tasmee_portion_builder.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/numerals/numerals.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"

#include <QtCore/QHash>

#include <algorithm>

namespace sq {

// Shared by the builder and its running coroutines. The values in `positions` are indexes into
// `ordered`, so the two must be filled together and stay unchanged afterwards.
struct TasmeePortionBuilder::State
{
    Sources sources;
    bool ensured = false;
    QList<LibyanAyahRegion> ordered;
    // "surah:ayah" (plain digits) to the ayah's index in `ordered`.
    QHash<QString, int> positions;
};

namespace {

using State = TasmeePortionBuilder::State;
using Portion = std::optional<TasmeePortion>;

QString tasmeeNumber(qint64 n)
{
    return formatNumerals(QString::number(n));
}

QString tasmeeKey(int surah, int ayah)
{
    // The colon keeps keys apart: surah 1, ayah 12 gives "1:12" and surah 11, ayah 2 gives "11:2".
    return QString::number(surah) + u':' + QString::number(ayah);
}

QFuture<QList<LibyanAyahRegion>> noRegions()
{
    return QtFuture::makeReadyFuture(QList<LibyanAyahRegion>());
}

QFuture<QList<LibyanAyahRegion>> orderedAyahs(const State& state)
{
    // An unset source counts as an empty geometry, which is how a builder made with a null
    // repository answers none.
    return state.sources.ayahsInOrder ? onUiThread(state.sources.ayahsInOrder()) : noRegions();
}

QFuture<QList<LibyanAyahRegion>> ayahsOnPage(const State& state, int page)
{
    return state.sources.ayahsOnPage ? onUiThread(state.sources.ayahsOnPage(page)) : noRegions();
}

// Fills the ordered list and the position map once.
CoFuture<void> ensureOrdered(std::shared_ptr<State> state)
{
    if (state->ensured)
        co_return;
    const QList<LibyanAyahRegion> ordered = co_await orderedAyahs(*state);
    // Checked again because another request on the same State may have filled the list while this
    // one was waiting.
    if (state->ensured)
        co_return;
    // Set only after the read has succeeded, so a failed read leaves the State unfilled and a
    // later request reads again.
    state->ensured = true;
    state->ordered = ordered;
    for (int i = 0; i < ordered.size(); ++i)
        state->positions.insert(tasmeeKey(ordered.at(i).surah, ordered.at(i).ayah), i);
}

std::optional<int> indexFor(const State& state, int surah, int ayah)
{
    const auto found = state.positions.constFind(tasmeeKey(surah, ayah));
    return found == state.positions.constEnd() ? std::nullopt : std::optional<int>(*found);
}

// One entry per region, in the given order; neighbouring ayahs are not merged.
QList<TasmeeQueueEntry> coalesce(const QList<LibyanAyahRegion>& regions)
{
    QList<TasmeeQueueEntry> entries;
    entries.reserve(regions.size());
    for (const LibyanAyahRegion& region : regions)
        entries << TasmeeQueueEntry{region.surah, {region.ayah}, region.startPage()};
    return entries;
}

// The entries of `ordered` from start to end (both included, stopping at the list's end).
QList<TasmeeQueueEntry> slice(const State& state, qsizetype start, qsizetype end)
{
    // An end before the start gives nothing; this happens when two neighbouring thumuns open on
    // the same ayah.
    if (state.ordered.isEmpty() || start < 0 || end < start || start >= state.ordered.size())
        return {};
    // With 10 ayahs, start 8 and end 20, the end becomes 9 and two ayahs are taken.
    end = std::min(end, state.ordered.size() - 1);
    return coalesce(state.ordered.mid(start, end - start + 1));
}

Portion portionOf(QList<TasmeeQueueEntry> entries, QString title, const QString& subtitleTail)
{
    if (entries.isEmpty())
        return std::nullopt;
    TasmeePortion portion;
    portion.entries = std::move(entries);
    portion.title = std::move(title);
    // Counted from the portion, since `entries` has been moved from by now. The tail brings its
    // own leading space.
    portion.subtitle = tasmeeNumber(portion.ayahCount()) + subtitleTail;
    return portion;
}

CoFuture<Portion> pageBody(std::shared_ptr<State> state, int page)
{
    co_await ensureOrdered(state);
    QList<LibyanAyahRegion> regions = co_await ayahsOnPage(*state, page);
    // An ayah that runs over from the previous page belongs to that page.
    regions.removeIf([page](const LibyanAyahRegion& region) { return region.startPage() != page; });
    // Compared as numbers, so ayah 9 comes before ayah 10; the page source promises no order.
    std::stable_sort(regions.begin(), regions.end(), [](const LibyanAyahRegion& a, const LibyanAyahRegion& b) {
        return a.surah != b.surah ? a.surah < b.surah : a.ayah < b.ayah;
    });
    co_return portionOf(coalesce(regions), QStringLiteral("صفحة ") + tasmeeNumber(page), QStringLiteral(" آية"));
}

CoFuture<Portion> surahBody(std::shared_ptr<State> state, int surah, QString name)
{
    co_await ensureOrdered(state);
    const QList<LibyanAyahRegion>& ordered = state->ordered;
    const auto first = std::find_if(ordered.cbegin(), ordered.cend(),
                                    [surah](const LibyanAyahRegion& region) { return region.surah == surah; });
    if (first == ordered.cend())
        co_return Portion();
    const qsizetype start = first - ordered.cbegin();
    qsizetype end = start;
    // Relies on a surah's ayahs lying next to each other in the list. If they fill indexes 7 to 9,
    // start is 7 and end stops at 9, which the slice includes.
    while (end + 1 < ordered.size() && ordered.at(end + 1).surah == surah)
        ++end;
    QList<TasmeeQueueEntry> entries = slice(*state, start, end);
    if (entries.isEmpty())
        co_return Portion();
    // The page is read before the entries are moved away on the next line.
    const QString tail = QStringLiteral(" آية · صفحة ") + tasmeeNumber(entries.first().page);
    co_return portionOf(std::move(entries), QStringLiteral("سورة ") + name, tail);
}

CoFuture<Portion> fromAyahBody(std::shared_ptr<State> state, int surah, int ayah, std::function<QString(int)> nameOf)
{
    co_await ensureOrdered(state);
    const std::optional<int> index = indexFor(*state, surah, ayah);
    if (!index || state->ordered.isEmpty())
        co_return Portion();
    // Calling an empty std::function would throw, so without one the name stays empty.
    const QString name = nameOf ? nameOf(surah) : QString();
    co_return portionOf(slice(*state, *index, state->ordered.size() - 1),
                        name + u' ' + tasmeeNumber(ayah) + QStringLiteral(" وما بعدها"), QStringLiteral(" آية"));
}

CoFuture<Portion> thumunsBody(std::shared_ptr<State> state, QList<ThumunModel> chosen, QList<ThumunModel> all,
                              std::optional<QString> title)
{
    co_await ensureOrdered(state);
    if (chosen.isEmpty())
        co_return Portion();
    // Built from all thumuns, not the chosen ones, because a chosen thumun ends where the next id
    // opens, chosen or not.
    QHash<int, ThumunModel> byId;
    for (const ThumunModel& thumun : std::as_const(all))
        byId.insert(thumun.id, thumun);
    // Sorting by id puts the entries in mushaf order and lets the heading read the lowest and
    // highest id from the two ends.
    std::stable_sort(chosen.begin(), chosen.end(), [](const ThumunModel& a, const ThumunModel& b) { return a.id < b.id; });
    QList<TasmeeQueueEntry> entries;
    for (const ThumunModel& thumun : std::as_const(chosen)) {
        const std::optional<int> start =
            thumun.openingAyah ? indexFor(*state, thumun.openingAyah->surah, thumun.openingAyah->ayah) : std::nullopt;
        // A thumun without an opening ayah, or with one the geometry lacks, adds nothing; the
        // others still count.
        if (!start)
            continue;
        // The bound is the first index not taken. A thumun opening at 40 whose next opens at 52
        // covers 40 to 51; with no next opening found, the bound stays at the list's size and the
        // cut reaches the last ayah.
        qsizetype bound = state->ordered.size();
        const auto next = byId.constFind(thumun.id + 1);
        if (next != byId.constEnd() && next->openingAyah) {
            if (const std::optional<int> at = indexFor(*state, next->openingAyah->surah, next->openingAyah->ayah))
                bound = *at;
        }
        entries << slice(*state, *start, bound - 1);
    }
    if (entries.isEmpty())
        co_return Portion();
    QString heading;
    if (title)
        heading = *title;
    else if (chosen.size() == 1)
        heading = QStringLiteral("الثمن ") + tasmeeNumber(chosen.first().id);
    else
        heading = QStringLiteral("الأثمان ") + tasmeeNumber(chosen.first().id) + u'–' + tasmeeNumber(chosen.last().id);
    TasmeePortion portion;
    portion.entries = std::move(entries);
    portion.title = heading;
    portion.subtitle = chosen.first().surah + QStringLiteral(" · ") + tasmeeNumber(portion.ayahCount())
                     + QStringLiteral(" آية");
    co_return Portion(std::move(portion));
}

} // namespace

// Adds up the ayahs inside the entries, not the entries, so the count also holds for an entry with
// several ayahs.
int TasmeePortion::ayahCount() const
{
    int count = 0;
    for (const TasmeeQueueEntry& entry : entries)
        count += int(entry.ayahs.size());
    return count;
}

TasmeePortionBuilder::TasmeePortionBuilder(const LibyanMushafGeometryRepository* geometry)
    : m_state(std::make_shared<State>())
{
    if (!geometry)
        return;
    // The repository lives in the registry for the whole run.
    m_state->sources.ayahsInOrder = [geometry] { return geometry->listAyahsInOrder(); };
    m_state->sources.ayahsOnPage = [geometry](int page) { return geometry->listAyahsOnPage(page); };
}

TasmeePortionBuilder::TasmeePortionBuilder(Sources sources)
    : m_state(std::make_shared<State>())
{
    m_state->sources = std::move(sources);
}

// A pending request holds its own reference to the State, so destroying the builder does not take
// the State from under it.
TasmeePortionBuilder::~TasmeePortionBuilder() = default;

TasmeePortionBuilder::Result TasmeePortionBuilder::page(int page)
{
    return pageBody(m_state, page).future();
}

TasmeePortionBuilder::Result TasmeePortionBuilder::surah(int surah, const QString& name)
{
    return surahBody(m_state, surah, name).future();
}

TasmeePortionBuilder::Result TasmeePortionBuilder::fromAyah(int surah, int ayah, std::function<QString(int)> nameOf)
{
    return fromAyahBody(m_state, surah, ayah, std::move(nameOf)).future();
}

TasmeePortionBuilder::Result TasmeePortionBuilder::thumuns(QList<ThumunModel> chosen, QList<ThumunModel> all,
                                                           std::optional<QString> title)
{
    return thumunsBody(m_state, std::move(chosen), std::move(all), std::move(title)).future();
}

TasmeePortionBuilder::Result TasmeePortionBuilder::hizb(int hizb, QList<ThumunModel> all)
{
    // Only the chosen list is filtered. The full list goes along too, because the hizb's last
    // thumun ends at the opening of the next hizb's first one.
    QList<ThumunModel> ofHizb;
    for (const ThumunModel& thumun : std::as_const(all)) {
        if (thumun.hizb == hizb)
            ofHizb << thumun;
    }
    return thumuns(std::move(ofHizb), std::move(all), QStringLiteral("الحزب ") + tasmeeNumber(hizb));
}

} // namespace sq
