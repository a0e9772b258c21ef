/*
 * Keeps the visited and saved places in memory and mirrors them to a preference store as JSON.
 * Each changing operation is a closure handed to afterLoad, which runs it at once after the read,
 * or queues it and starts the read. startLoad asks the source for the store; success, failure and
 * cancellation all end in finishLoad, which reads the store, raises the revision and runs the
 * queue. The closures edit the lists first, then call notify, then write, so listeners see the new
 * state before it reaches the store.
 */
#include "core/study_marks/study_marks.h"

#include "core/prefs/preferences.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPromise>

#include <algorithm>
#include <type_traits>

namespace sq {

namespace {

// A text preference holding JSON; absent, empty, of another kind or not valid JSON: none.
std::optional<JsonValue> readJson(const PreferenceStore& store, const char* key)
{
    const auto text = store.getString(QLatin1String(key));
    if (!text || text->isEmpty())
        return std::nullopt;
    return JsonValue::parse(text->toUtf8());
}

// The places of an array, in order; whatever is not a place is skipped.
QList<StudyPlace> placesOf(const std::optional<JsonValue>& value)
{
    QList<StudyPlace> places;
    if (!value || !value->isArray())
        return places;
    for (const JsonValue& element : *value->toArray())
        if (auto place = StudyPlace::fromJson(element))
            places.append(std::move(*place));
    return places;
}

QString jsonText(const JsonValue& value)
{
    return QString::fromUtf8(value.toJson());
}

QString arrayText(const QList<StudyPlace>& places)
{
    JsonArray array;
    array.reserve(places.size());
    for (const StudyPlace& place : places)
        array.append(place.toJson());
    return jsonText(JsonValue(std::move(array)));
}

} // namespace

StudyMarks::StudyMarks(StoreSource source, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
{
}

// Closures still queued are destroyed with m_pending; a QPromise destroyed unfinished cancels its
// future, so a waiter is not left hanging.
StudyMarks::~StudyMarks() = default;

StudyMarks& StudyMarks::instance()
{
    // The application object owns the instance. QPointer turns null when it is deleted, so a later
    // call builds a new one instead of returning a dangling reference.
    static QPointer<StudyMarks> shared;
    if (!shared)
        shared = new StudyMarks([] { return Preferences::ready(); }, QCoreApplication::instance());
    return *shared;
}

template <class R>
QFuture<R> StudyMarks::afterLoad(std::function<R()> op)
{
    // Shared because std::function needs a copyable closure and QPromise can only be moved.
    auto promise = std::make_shared<QPromise<R>>();
    QFuture<R> future = promise->future();
    promise->start();
    auto run = [promise, op = std::move(op)] {
        // An exception goes into this operation's future, so it cannot stop finishLoad's loop over
        // the remaining queue.
        try {
            if constexpr (std::is_void_v<R>)
                op();
            else
                promise->addResult(op());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    };
    if (m_loaded) {
        run();
    } else {
        // Queue before starting: when the source throws, startLoad runs finishLoad before it
        // returns, and a closure added after that would never be run.
        m_pending.push_back(std::move(run));
        startLoad();
    }
    return future;
}

QFuture<void> StudyMarks::load()
{
    return afterLoad<void>([] {});
}

void StudyMarks::startLoad()
{
    if (m_loadStarted)
        return;
    // Set before the source is called, so operations arriving while the read is under way only
    // join the queue.
    m_loadStarted = true;
    QFuture<PreferenceStore*> store;
    try {
        store = m_source();
    } catch (...) {
        finishLoad(nullptr);
        return;
    }
    // The handlers run in this object's thread because it is their context; the QPointer guards
    // against the object being gone by then.
    QPointer<StudyMarks> self(this);
    store.then(this, [self](PreferenceStore* s) {
            if (self)
                self->finishLoad(s);
        })
        .onFailed(this, [self] {
            // Without a store the places stay empty and the changes stay in memory.
            if (self)
                self->finishLoad(nullptr);
        })
        .onCanceled(this, [self] {
            if (self)
                self->finishLoad(nullptr);
        });
}

void StudyMarks::finishLoad(PreferenceStore* store)
{
    // Only the first outcome counts. A second read would overwrite changes made in memory since.
    if (m_loaded)
        return;
    m_store = store;
    if (store) {
        // A failure stops the read where it happened; what was read so far stays.
        try {
            readFrom(*store);
        } catch (...) {
        }
    }
    // Set even without a store or after a failed read, and before the queue runs, so that
    // operations go ahead on whatever is in memory.
    m_loaded = true;
    notify();
    std::vector<std::function<void()>> pending;
    pending.swap(m_pending);
    for (const auto& run : pending)
        run();
}

void StudyMarks::readFrom(PreferenceStore& store)
{
    if (const auto last = readJson(store, kLastKey))
        m_last = StudyPlace::fromJson(*last);
    m_byTool.clear();
    if (const auto byTool = readJson(store, kByToolKey); byTool && byTool->isObject()) {
        for (const auto& [tool, value] : *byTool->toObject())
            if (auto place = StudyPlace::fromJson(value))
                m_byTool.insert(tool, std::move(*place));
    }
    // Lists are taken as stored; the limit and the one-per-id rule are applied by the operations,
    // not here.
    m_recent = placesOf(readJson(store, kRecentKey));
    m_saved = placesOf(readJson(store, kSavedKey));
}

void StudyMarks::notify()
{
    // Raised before the signal, so a slot reads the new number. The loaded property shares this
    // signal, which is why finishLoad calls notify too.
    ++m_revision;
    emit revisionChanged();
}

QFuture<void> StudyMarks::visit(const StudyPlace& place)
{
    return afterLoad<void>([this, place] {
        m_last = place;
        m_byTool.insert(place.tool, place);
        const QString id = place.id();
        // Dropping the older entry first keeps ids unique. With 12 entries, revisiting one goes
        // 12, 11, 12 and loses nothing; a new place makes 13 and the oldest is cut.
        m_recent.removeIf([&](const StudyPlace& p) { return p.id() == id; });
        m_recent.prepend(place);
        if (m_recent.size() > kRecentLimit)
            m_recent.resize(kRecentLimit);
        notify();
        writeLast();
        writeRecent();
    });
}

QFuture<bool> StudyMarks::toggle(const StudyPlace& place)
{
    return afterLoad<bool>([this, place] {
        // Looked up when the closure runs, not when toggle is called: two toggles of an unsaved
        // place queued before the read give true, then false.
        const QString id = place.id();
        if (isSaved(id)) {
            removeSaved(id);
            return false;
        }
        m_saved.prepend(place);
        notify();
        writeSaved();
        return true;
    });
}

QFuture<void> StudyMarks::remove(const QString& id)
{
    return afterLoad<void>([this, id] { removeSaved(id); });
}

void StudyMarks::removeSaved(const QString& id)
{
    // Shared by remove and toggle. The revision is raised and the list written even when no id
    // matched.
    m_saved.removeIf([&](const StudyPlace& p) { return p.id() == id; });
    notify();
    writeSaved();
}

QFuture<void> StudyMarks::restore(const StudyPlace& place, int index)
{
    return afterLoad<void>([this, place, index] {
        if (isSaved(place.id()))
            return;
        // With three saved places, index -1 inserts at 0 and index 9 at 3, the end.
        m_saved.insert(std::clamp<qsizetype>(index, 0, m_saved.size()), place);
        notify();
        writeSaved();
    });
}

QFuture<void> StudyMarks::setNote(const QString& id, const QString& note)
{
    return afterLoad<void>([this, id, note] {
        // Only the saved copy gets the note; an entry with the same id among the recent places
        // keeps its own.
        const auto it = std::find_if(m_saved.begin(), m_saved.end(), [&](const StudyPlace& p) { return p.id() == id; });
        if (it == m_saved.end())
            return;
        const QString trimmed = note.trimmed();
        *it = trimmed.isEmpty() ? it->copyWith(std::nullopt, true) : it->copyWith(trimmed);
        notify();
        writeSaved();
    });
}

QFuture<void> StudyMarks::clearRecent()
{
    return afterLoad<void>([this] {
        m_recent.clear();
        m_byTool.clear();
        m_last.reset();
        notify();
        // With the state already emptied, writeLast removes the last-place key and writes an empty
        // object for the tools. The saved places are not touched.
        writeLast();
        writeRecent();
    });
}

bool StudyMarks::isSaved(const QString& id) const
{
    return std::any_of(m_saved.cbegin(), m_saved.cend(), [&](const StudyPlace& p) { return p.id() == id; });
}

std::optional<StudyPlace> StudyMarks::lastIn(const QString& tool) const
{
    const auto it = m_byTool.constFind(tool);
    if (it == m_byTool.cend())
        return std::nullopt;
    return *it;
}

// Writes never fail to the caller: the memory state stands, and the next write of the same
// list carries it.
void StudyMarks::writeLast()
{
    // Null when the load gave no store, and also once the store object has been destroyed, since
    // m_store is a QPointer.
    if (!m_store)
        return;
    if (m_last)
        m_store->setString(QLatin1String(kLastKey), jsonText(m_last->toJson()));
    else
        m_store->remove(QLatin1String(kLastKey));
    JsonObject byTool;
    for (auto it = m_byTool.cbegin(); it != m_byTool.cend(); ++it)
        byTool.insert(it.key(), it->toJson());
    m_store->setString(QLatin1String(kByToolKey), jsonText(JsonValue(std::move(byTool))));
}

void StudyMarks::writeRecent()
{
    if (m_store)
        m_store->setString(QLatin1String(kRecentKey), arrayText(m_recent));
}

void StudyMarks::writeSaved()
{
    if (m_store)
        m_store->setString(QLatin1String(kSavedKey), arrayText(m_saved));
}

} // namespace sq
