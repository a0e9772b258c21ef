/*
 * Places the quiz on the printed pages once per asset and cuts the result into the ward, page and
 * juz sources. Work runs in coroutines that share one State: allSteps fetches the asset, then
 * returns the kept items, joins the running placement or starts one, and sourceSteps filters what
 * it gave. Outside data comes through the ports, which fall back to registered services and give
 * an empty or null result when a service is absent. State has no lock; the steps here wait on the
 * ports through onUiThread.
 */
#include "features/study_tools/vocab/vocab_library.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/async/shared_result.h"
#include "core/registry/service_registry.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"
#include "data/study/study_content_repository.h"
#include "features/quran/controller/quran_controller.h"
#include "features/study_tools/vocab/vocab_copy.h"

#include <QtCore/QSet>

#include <tuple>

namespace sq {

namespace {

template <class T>
QFuture<T> readyFuture(T value)
{
    return QtFuture::makeReadyFuture(std::move(value));
}

QFuture<MushafWordRepository::AssetPtr> registeredWordAsset()
{
    MushafWordRepository* words = ServiceRegistry::global().tryFind<MushafWordRepository>();
    return words ? words->load() : readyFuture(MushafWordRepository::AssetPtr());
}

QFuture<QList<QuizQuestion>> registeredQuiz()
{
    StudyContentRepository* content = ServiceRegistry::global().tryFind<StudyContentRepository>();
    return content ? content->quiz() : readyFuture(QList<QuizQuestion>());
}

QFuture<std::optional<std::pair<QString, int>>> registeredPageHeader(int page)
{
    using Header = std::optional<std::pair<QString, int>>;
    QuranController* controller = ServiceRegistry::global().tryFind<QuranController>();
    if (!controller)
        return readyFuture(Header());
    return controller->resolveChromeForLibyanPage(page).then(QtFuture::Launch::Sync, [](const MushafPageChrome& chrome) {
        return Header(std::pair(chrome.surahName, chrome.juz));
    });
}

QFuture<std::optional<QList<ThumunModel>>> registeredJuzOpenings()
{
    using Openings = std::optional<QList<ThumunModel>>;
    ThumunRepository* thumuns = ServiceRegistry::global().tryFind<ThumunRepository>();
    if (!thumuns)
        return readyFuture(Openings());
    // The openings can be read only after init() has finished, hence the continuation and not a
    // direct call.
    return thumuns->init().then(QtFuture::Launch::Sync, [thumuns] { return Openings(thumuns->firstThumnPerJuz()); });
}

CoFuture<QHash<int, QString>> registeredSurahNames()
{
    QHash<int, QString> names;
    QuranRepository* quran = ServiceRegistry::global().tryFind<QuranRepository>();
    if (!quran)
        co_return names;
    try {
        for (const SurahModel& surah : co_await onUiThread(quran->getAllSurahs()))
            names.insert(surah.num, surah.nameAr);
    } catch (...) {
        // Drops the names gathered before the failure, so the caller gets either the full table or
        // an empty one.
        names.clear();
    }
    co_return names;
}

// Each layer feeds the next: the geometry gives the page's ayah regions, the ink repository maps
// the ink from those regions, and the word repository indexes the page over that map. A null or
// empty step ends the chain with a null index. An exception is not caught here but in pageSteps.
CoFuture<MushafWordIndexPtr> registeredPageWords(int page)
{
    ServiceRegistry& registry = ServiceRegistry::global();
    MushafWordRepository* words = registry.tryFind<MushafWordRepository>();
    MushafInkRepository* ink = registry.tryFind<MushafInkRepository>();
    LibyanMushafGeometryRepository* geometry = registry.tryFind<LibyanMushafGeometryRepository>();
    if (!words || !ink || !geometry)
        co_return nullptr;
    const QList<LibyanAyahRegion> regions = co_await onUiThread(geometry->listAyahsOnPage(page));
    if (regions.isEmpty())
        co_return nullptr;
    const MushafInkMapPtr map = co_await onUiThread(ink->mapFor(page, regions, true));
    if (!map)
        co_return nullptr;
    co_return co_await onUiThread(words->indexFor(page, map));
}

// Fills only the ports the caller left empty, so a test can replace one and keep the rest. The
// plans port is passed through untouched, as vocabWardSource receives it directly.
VocabLibraryPorts withDefaults(VocabLibraryPorts ports)
{
    if (!ports.wordAsset)
        ports.wordAsset = &registeredWordAsset;
    if (!ports.quiz)
        ports.quiz = &registeredQuiz;
    if (!ports.pageHeader)
        ports.pageHeader = &registeredPageHeader;
    if (!ports.juzOpenings)
        ports.juzOpenings = &registeredJuzOpenings;
    if (!ports.surahNames)
        ports.surahNames = [] { return registeredSurahNames().future(); };
    if (!ports.pageWords)
        ports.pageWords = [](int page) { return registeredPageWords(page).future(); };
    return ports;
}

// Compares by surah and ayah alone, so all questions of one ayah fall on the same side of a juz
// boundary, whatever their first word.
bool before(const VocabItem& item, const ThumunAyahRef& ref)
{
    return std::tie(item.question.surah, item.question.ayah) < std::tie(ref.surah, ref.ayah);
}

std::optional<ThumunAyahRef> openingOfJuz(const QList<ThumunModel>& openings, int juz)
{
    for (const ThumunModel& thumun : openings) {
        if (thumun.juz == juz)
            return thumun.openingAyah;
    }
    return std::nullopt;
}

} // namespace

// Held by shared_ptr and passed by value into each coroutine, so a placement still running keeps
// its state after the VocabLibrary itself is destroyed.
struct VocabLibrary::State
{
    VocabLibraryPorts ports;
    // The asset that items was placed against; the two are set together, and items is valid only
    // for this very object.
    MushafWordRepository::AssetPtr asset;
    QList<VocabItem> items;
    // The placement running now, and the asset it places against.
    std::shared_ptr<SharedResult<QList<VocabItem>>> pending;
    // Used for comparing identity only and not dereferenced; the running placement holds its own
    // owning pointer to the asset.
    const MushafWordAsset* pendingAsset = nullptr;
    int placements = 0;
};

namespace {

// Both parameters are taken by value because the coroutine outlives the call that starts it. On
// success it records asset and items with no wait in between, so another caller can't see one
// without the other.
CoFuture<QList<VocabItem>> placement(std::shared_ptr<VocabLibrary::State> state, MushafWordRepository::AssetPtr asset)
{
    QList<QuizQuestion> questions;
    try {
        questions = co_await onUiThread(state->ports.quiz());
    } catch (...) {
        // No quiz, no items; the next call tries again.
        co_return QList<VocabItem>();
    }
    QList<VocabItem> items = placeVocabQuestions(questions, *asset);
    ++state->placements;
    state->asset = asset;
    state->items = items;
    co_return items;
}

// Decides by the asset's address, not its content. A missing asset gives no items and leaves the
// state as it was, so items placed earlier are still there when the same asset comes back.
CoFuture<QList<VocabItem>> allSteps(std::shared_ptr<VocabLibrary::State> state)
{
    MushafWordRepository::AssetPtr asset;
    try {
        asset = co_await onUiThread(state->ports.wordAsset());
    } catch (...) {
        asset = nullptr;
    }
    if (!asset)
        co_return QList<VocabItem>();
    if (asset == state->asset)
        co_return state->items;
    // A placement running against a different asset is no use to this caller, so a new one
    // replaces it as the shared one; callers already waiting on the old one still hold it.
    if (!state->pending || state->pendingAsset != asset.get()) {
        state->pendingAsset = asset.get();
        state->pending = SharedResult<QList<VocabItem>>::follow(placement(state, asset).future());
    }
    // The local copy keeps the shared result alive and tells, after the wait, whether it is still
    // the current one.
    const std::shared_ptr<SharedResult<QList<VocabItem>>> pending = state->pending;
    QList<VocabItem> items = co_await onUiThread(pending->future());
    // Several callers resume from one placement, and a newer one may have started meanwhile. Only
    // a match is cleared, so the newer placement stays shared. Clearing also lets the next call
    // retry after a failed quiz load, since that left state->asset unset.
    if (state->pending == pending) {
        state->pending.reset();
        state->pendingAsset = nullptr;
    }
    co_return items;
}

CoFuture<QList<VocabSource>> sourceSteps(std::shared_ptr<VocabLibrary::State> state, QFuture<QList<VocabItem>> placed,
                                         int page)
{
    const QList<VocabItem> all = co_await placed;
    const std::optional<std::pair<QString, int>> header = co_await onUiThread(state->ports.pageHeader(page));
    const VocabSource ward = co_await vocabWardSource(all, state->ports.plans);
    // Without a header the juz is 0: the openings are not asked for and juzSource gives its empty
    // source, so the list still has three entries.
    const int juz = header ? header->second : 0;
    std::optional<QList<ThumunModel>> openings;
    if (juz > 0)
        openings = co_await onUiThread(state->ports.juzOpenings());
    co_return QList<VocabSource>{ward, VocabLibrary::pageSource(all, page, header ? header->first : QString()),
                                 VocabLibrary::juzSource(all, juz, openings)};
}

// The next page is requested only after the previous one has answered. A page that fails or has no
// index is simply absent from the map, and seen keeps such a page from being tried twice when the
// list repeats it.
CoFuture<QMap<int, MushafWordIndexPtr>> pageSteps(std::shared_ptr<VocabLibrary::State> state, QList<int> pages)
{
    QMap<int, MushafWordIndexPtr> out;
    QSet<int> seen;
    for (int page : pages) {
        if (seen.contains(page))
            continue;
        seen.insert(page);
        MushafWordIndexPtr index;
        try {
            index = co_await onUiThread(state->ports.pageWords(page));
        } catch (...) {
            index = nullptr;
        }
        if (index)
            out.insert(page, index);
    }
    co_return out;
}

} // namespace

VocabLibrary::VocabLibrary(VocabLibraryPorts ports)
    : m_state(std::make_shared<State>())
{
    m_state->ports = withDefaults(std::move(ports));
}

VocabLibrary::~VocabLibrary() = default;

VocabLibrary& VocabLibrary::instance()
{
    // Never deleted, so no destructor runs at process exit while a future or callback may still
    // refer to the library.
    static VocabLibrary* library = new VocabLibrary;
    return *library;
}

int VocabLibrary::placements() const
{
    return m_state->placements;
}

QFuture<QList<VocabItem>> VocabLibrary::all()
{
    return allSteps(m_state).future();
}

QFuture<QList<VocabSource>> VocabLibrary::sources(int page)
{
    return sourceSteps(m_state, all(), page).future();
}

QFuture<QHash<int, QString>> VocabLibrary::surahNames()
{
    return m_state->ports.surahNames();
}

QFuture<QMap<int, MushafWordIndexPtr>> VocabLibrary::printedPages(const QList<int>& pages)
{
    return pageSteps(m_state, pages).future();
}

VocabSource VocabLibrary::pageSource(const QList<VocabItem>& all, int page, const QString& surahName)
{
    VocabSource source{VocabSourceKind::page, VocabCopy::pageSubtitle(page), VocabCopy::pageDetail(surahName, page), {}};
    for (const VocabItem& item : all) {
        if (item.page == page)
            source.items.append(item);
    }
    return source;
}

VocabSource VocabLibrary::juzSource(const QList<VocabItem>& all, int juz,
                                    const std::optional<QList<ThumunModel>>& openings)
{
    VocabSource source{VocabSourceKind::juz, VocabCopy::juzDetail(juz), VocabCopy::juzDetail(juz), {}};
    // The source keeps its kind and texts even when its items can't be worked out, so callers must
    // check for an empty list.
    if (juz <= 0 || !openings)
        return source;
    const std::optional<ThumunAyahRef> start = openingOfJuz(*openings, juz);
    if (!start)
        return source;
    // For juz 2 the range runs from the opening ayah of juz 2 up to, but without, that of juz 3.
    // When no opening exists for juz + 1, end is empty and the range stays open to the last item.
    const std::optional<ThumunAyahRef> end = openingOfJuz(*openings, juz + 1);
    for (const VocabItem& item : all) {
        if (!before(item, *start) && (!end || before(item, *end)))
            source.items.append(item);
    }
    return source;
}

} // namespace sq
