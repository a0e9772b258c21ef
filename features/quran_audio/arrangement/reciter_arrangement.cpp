/*
 * Keeps the layout and order in memory and passes store access through one queue. Setters change
 * the value, signal it and raise the revision before queuing their write; reads carry the set
 * counters from the moment they were asked for and skip a value whose counter has moved since.
 * pump() obtains the store for the front operation, and runFront() runs it, finishes its future
 * and pumps again, so one operation is under way at a time.
 */
#include "features/quran_audio/arrangement/reciter_arrangement.h"

#include "core/async/when_finished.h"
#include "core/platform/debug_log.h"
#include "core/prefs/preferences.h"

#include <QtCore/QException>

using namespace Qt::StringLiterals;

namespace sq {

namespace reciter_layout {

QString wire(ReciterLayout layout)
{
    switch (layout) {
    case ReciterLayout::twoColumns:
        return u"two"_s;
    case ReciterLayout::threeColumns:
        return u"three"_s;
    case ReciterLayout::list:
        return u"list"_s;
    case ReciterLayout::names:
        return u"names"_s;
    }
    // Reached only by a value outside the enumerators; with no default case above, compilers can
    // warn when a new layout lacks its text.
    return u"two"_s;
}

std::optional<ReciterLayout> fromWire(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    // Searching through wire() keeps both directions on one table: "three" fails against "two",
    // then matches threeColumns.
    for (ReciterLayout layout : kAll) {
        if (wire(layout) == *text)
            return layout;
    }
    return std::nullopt;
}

std::optional<ReciterLayout> atIndex(int index)
{
    // With four layouts, 2 gives list, while -1 and 4 give none.
    if (index < 0 || index >= int(kAll.size()))
        return std::nullopt;
    return kAll[std::size_t(index)];
}

} // namespace reciter_layout

namespace {

const QString kArrangementLog = u"[QuranAudio] "_s;

QString arrangementKey(const char16_t* name)
{
    return QString::fromUtf16(name);
}

QFuture<void> arrangementDone()
{
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

} // namespace

ReciterArrangement& ReciterArrangement::instance()
{
    // Allocated and not deleted, so its destructor does not run during static teardown at exit.
    static ReciterArrangement* arrangement = new ReciterArrangement();
    return *arrangement;
}

ReciterArrangement::ReciterArrangement(Clock& clock, StoreSource source, QObject* parent)
    : QObject(parent),
      m_clock(clock),
      m_source(source ? std::move(source) : StoreSource([] { return Preferences::ready(); }))
{
}

ReciterArrangement::~ReciterArrangement()
{
    // Queued operations are dropped without running, but their futures still finish, as a promise
    // destroyed unfinished would leave its future cancelled.
    for (Operation& op : m_operations)
        op.done->finish();
    for (const auto& waiter : m_loadWaiters)
        waiter->finish();
}

QFuture<void> ReciterArrangement::load()
{
    if (m_loadState == LoadState::done)
        return arrangementDone();
    auto waiter = std::make_shared<QPromise<void>>();
    waiter->start();
    // Added before the read is queued, so the read finds this waiter however soon it ends.
    m_loadWaiters.push_back(waiter);
    if (m_loadState == LoadState::none) {
        m_loadState = LoadState::reading;
        const int layoutSets = m_layoutSets;
        const int orderSets = m_orderSets;
        enqueue([this, layoutSets, orderSets](PreferenceStore* store, const QString& failure) {
            const bool read = this->read(store, failure, layoutSets, orderSets);
            // A failed read is not kept: the next load reads again.
            m_loadState = read ? LoadState::done : LoadState::none;
            // The list is emptied and the state settled before any waiter finishes, so a load()
            // called from a continuation joins a fresh list and not the one being walked.
            for (const auto& w : std::exchange(m_loadWaiters, {}))
                w->finish();
            return read;
        });
    }
    return waiter->future();
}

QFuture<void> ReciterArrangement::reload()
{
    // Counted at the call, not when the read runs: if this captures 2 and setOrder() then makes it
    // 3, the read leaves the order alone but may still fill the layout.
    const int layoutSets = m_layoutSets;
    const int orderSets = m_orderSets;
    return enqueue([this, layoutSets, orderSets](PreferenceStore* store, const QString& failure) {
        return read(store, failure, layoutSets, orderSets);
    });
}

bool ReciterArrangement::read(PreferenceStore* store, const QString& failure, int layoutSets, int orderSets)
{
    if (!store) {
        debugLog(kArrangementLog, u"reciter arrangement not read: "_s + failure);
        return false;
    }
    // A value set since this read was asked for is newer than what the store held then.
    if (layoutSets == m_layoutSets) {
        // A missing or unknown stored text falls back to two columns.
        const ReciterLayout layout =
            reciter_layout::fromWire(store->getString(arrangementKey(kLayoutKey))).value_or(ReciterLayout::twoColumns);
        if (layout != m_layout) {
            m_layout = layout;
            emit layoutChanged();
        }
    }
    // Compared only after layoutChanged has gone out, so an order set by a handler of that signal
    // is kept too.
    if (orderSets == m_orderSets) {
        std::optional<QStringList> order = store->getStringList(arrangementKey(kOrderKey));
        // A stored empty list counts as no saved order.
        if (order && order->isEmpty())
            order.reset();
        if (order != m_order) {
            m_order = std::move(order);
            emit orderChanged();
        }
    }
    return true;
}

QFuture<void> ReciterArrangement::setOrder(const QStringList& ids)
{
    if (m_order && *m_order == ids)
        return arrangementDone();
    m_order = ids;
    ++m_orderSets;
    emit orderChanged();
    bumpRevision();
    // Taken at the change itself, since the write may wait behind other operations.
    const qint64 at = m_clock.nowMs();
    return enqueue([ids, at](PreferenceStore* store, const QString& failure) {
        if (!store) {
            debugLog(kArrangementLog, u"reciter order not stored: "_s + failure);
            return false;
        }
        store->setStringList(arrangementKey(kOrderKey), ids);
        store->setInt(arrangementKey(kOrderAtKey), at);
        return true;
    });
}

QFuture<void> ReciterArrangement::setLayout(ReciterLayout layout)
{
    if (layout == m_layout)
        return arrangementDone();
    m_layout = layout;
    ++m_layoutSets;
    emit layoutChanged();
    bumpRevision();
    const qint64 at = m_clock.nowMs();
    return enqueue([layout, at](PreferenceStore* store, const QString& failure) {
        if (!store) {
            debugLog(kArrangementLog, u"reciter layout not stored: "_s + failure);
            return false;
        }
        store->setString(arrangementKey(kLayoutKey), reciter_layout::wire(layout));
        store->setInt(arrangementKey(kLayoutAtKey), at);
        return true;
    });
}

QFuture<void> ReciterArrangement::resetOrder()
{
    if (!m_order)
        return arrangementDone();
    m_order.reset();
    ++m_orderSets;
    emit orderChanged();
    bumpRevision();
    return enqueue([](PreferenceStore* store, const QString& failure) {
        if (!store) {
            debugLog(kArrangementLog, u"reciter order not reset in the store: "_s + failure);
            return false;
        }
        // Both keys go together, so no time is left behind for an order that no longer exists.
        store->remove(arrangementKey(kOrderKey));
        store->remove(arrangementKey(kOrderAtKey));
        return true;
    });
}

void ReciterArrangement::bumpRevision()
{
    // Setters call this after their own signal, so the value is already in place when
    // revisionChanged is heard.
    ++m_revision;
    emit revisionChanged();
}

QFuture<void> ReciterArrangement::enqueue(std::function<bool(PreferenceStore*, const QString&)> run)
{
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    m_operations.push_back(Operation{std::move(run), done});
    pump();
    // The local pointer keeps the promise alive even if the operation has already run and left the
    // queue.
    return done->future();
}

void ReciterArrangement::pump()
{
    // While an operation runs, new ones only queue up; runFront() pumps again when it ends.
    if (m_running || m_operations.empty())
        return;
    m_running = true;
    QFuture<PreferenceStore*> ready;
    try {
        // The store is asked for anew for each operation, so one failed answer does not doom those
        // behind it.
        ready = m_source();
    } catch (...) {
        // A source that throws becomes a failed future, so both kinds of failure reach the
        // operation by the same path below.
        ready = QtFuture::makeExceptionalFuture<PreferenceStore*>(std::current_exception());
    }
    whenFinished(this, ready, [](ReciterArrangement& self, QFuture<PreferenceStore*> answered) {
        PreferenceStore* store = nullptr;
        QString failure;
        try {
            // Rethrows an exception held by the future, which the handlers below turn into the
            // failure text.
            answered.waitForFinished();
            // A cancelled future can end without a result, and result() must not be called on it.
            store = answered.resultCount() > 0 ? answered.result() : nullptr;
            if (!store)
                failure = u"no preference store"_s;
        } catch (const QException& e) {
            failure = QString::fromUtf8(e.what());
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        } catch (...) {
            failure = u"unknown failure"_s;
        }
        self.runFront(store, failure);
    });
}

void ReciterArrangement::runFront(PreferenceStore* store, const QString& failure)
{
    // Moved out before it runs, because a read emits signals whose handlers may call a setter and
    // push onto the same queue.
    Operation op = std::move(m_operations.front());
    m_operations.pop_front();
    op.run(store, failure);
    // Cleared before the future finishes, so a continuation that queues an operation can start it
    // at once; the pump() below then finds it running and returns.
    m_running = false;
    op.done->finish();
    pump();
}

} // namespace sq
