/*
 * Loads the thumun table from its JSON asset and answers queries from one immutable shared list.
 * init() starts a load or joins the one under way, and its continuation publishes the list in
 * State. The readers copy the list pointer under the mutex and then work without the lock; before
 * a successful load the pointer is null and they answer empty.
 */
#include "data/quran/thumun_repository.h"

#include "core/async/shared_result.h"
#include "core/json/json_asset.h"
#include "core/json/json_value.h"

#include <QtCore/QSet>

#include <algorithm>
#include <mutex>

namespace sq {

namespace {

using ThumunList = std::shared_ptr<const QList<ThumunModel>>;

ThumunList readTable(const JsonValue& root)
{
    root.asObject(u"the thumun table");
    const JsonArray& items = root.requireArray(u"thumuns");
    auto list = std::make_shared<QList<ThumunModel>>();
    list->reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        try {
            list->append(ThumunModel::fromJson(items.at(i)));
        } catch (const JsonFormatError& error) {
            // Adds the element's index, so that a bad entry reads as "thumuns[12]: ..." in the
            // error.
            throw JsonFormatError(QStringLiteral("thumuns[%1]: %2").arg(i).arg(error.message()));
        }
    }
    return list;
}

// Keeps the first element met for each key, then sorts by key: keys 2, 1, 2, 1 keep the first two
// elements and return them as 1, 2.
template <class Key>
QList<ThumunModel> firstPer(const ThumunList& list, Key key)
{
    QList<ThumunModel> kept;
    if (!list)
        return kept;
    QSet<int> seen;
    for (const ThumunModel& t : *list) {
        if (!seen.contains(key(t))) {
            seen.insert(key(t));
            kept.append(t);
        }
    }
    std::stable_sort(kept.begin(), kept.end(), [&](const ThumunModel& a, const ThumunModel& b) { return key(a) < key(b); });
    return kept;
}

} // namespace

struct ThumunRepository::State
{
    // Recursive because a load that is already finished runs its continuation inside init(), on
    // the thread that holds this lock.
    mutable std::recursive_mutex mutex;
    ThumunList list;
    // Set only while a load is running, for concurrent init() calls to join.
    std::shared_ptr<SharedResult<ThumunList>> loading;

    ThumunList current() const
    {
        std::lock_guard lock(mutex);
        return list;
    }
};

ThumunRepository::ThumunRepository()
    : m_state(std::make_shared<State>())
{
}

ThumunRepository::~ThumunRepository() = default;

QFuture<void> ThumunRepository::init()
{
    // The continuation captures this pointer and not the repository, so the state outlives a
    // repository destroyed during the load.
    std::shared_ptr<State> state = m_state;
    std::lock_guard lock(state->mutex);
    if (state->list)
        return QtFuture::makeReadyFuture();
    std::shared_ptr<SharedResult<ThumunList>> loading = state->loading;
    if (!loading) {
        loading = SharedResult<ThumunList>::follow(
            JsonAsset::load(QString::fromLatin1(kAssetKey), readTable)
                .then([state](QFuture<ThumunList> done) {
                    std::lock_guard lock(state->mutex);
                    // Cleared before result() can throw, so that a failed load does not block the
                    // next attempt.
                    state->loading.reset();
                    state->list = done.result(); // a failure propagates and keeps nothing
                    return state->list;
                }));
        // In test mode the load has finished already and must not stay in the slot.
        if (!loading->isFinished())
            state->loading = loading;
    }
    return loading->future().then([](ThumunList) {});
}

bool ThumunRepository::isLoaded() const
{
    return bool(m_state->current());
}

QList<ThumunModel> ThumunRepository::all() const
{
    const ThumunList list = m_state->current();
    return list ? *list : QList<ThumunModel>();
}

QList<ThumunModel> ThumunRepository::firstThumnPerHizb() const
{
    return firstPer(m_state->current(), [](const ThumunModel& t) { return t.hizb; });
}

QList<ThumunModel> ThumunRepository::firstThumnPerJuz() const
{
    return firstPer(m_state->current(), [](const ThumunModel& t) { return t.juz; });
}

QList<ThumunModel> ThumunRepository::firstThumnPerNaqza() const
{
    return firstPer(m_state->current(), [](const ThumunModel& t) { return t.naqza; });
}

std::optional<ThumunModel> ThumunRepository::getInfoForAyah(int surah, int ayah) const
{
    const ThumunList list = m_state->current();
    if (!list)
        return std::nullopt;
    // Points into the list, which the local shared pointer keeps alive until the copy is returned.
    const ThumunModel* last = nullptr;
    for (const ThumunModel& t : *list) {
        if (!t.openingAyah)
            continue;
        const ThumunAyahRef& o = *t.openingAyah;
        // Stopping here relies on the file listing openings in ascending order. With openings 1:1,
        // 2:10 and 2:30, asking for 2:20 stops at 2:30 and gives 2:10.
        if (o.surah > surah || (o.surah == surah && o.ayah > ayah))
            break;
        last = &t;
    }
    return last ? std::optional(*last) : std::nullopt;
}

} // namespace sq
