/*
 * Decides when a "new" badge shows, from the registered features and two records read from the
 * preference store. A single load fills the records; until it ends isNew() answers false and
 * noteShown() does nothing, while markOpened() waits for it. Later changes go to memory first and
 * are then written back whole. Records are looked up by the feature's key, so an id must be
 * registered before it has any effect.
 */
#include "core/badges/new_badges.h"

#include "core/badges/app_new_features.h"
#include "core/json/json_value.h"
#include "core/prefs/preferences.h"

#include <QtCore/QCoreApplication>
#include <QtQml/QQmlEngine>

#include <algorithm>

namespace sq {

NewBadges::NewBadges(StoreSource source, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_clock(clock)
{
}

NewBadges* NewBadges::instance()
{
    // The instance is a child of the application object and dies with it. The QPointer then turns
    // null, and a later call builds a new instance instead of returning a dangling one.
    static QPointer<NewBadges> shared;
    if (!shared) {
        shared = new NewBadges([] { return Preferences::ready(); }, Clock::system(),
                               QCoreApplication::instance());
    }
    return shared;
}

NewBadges* NewBadges::create(QQmlEngine*, QJSEngine*)
{
    NewBadges* badges = instance();
    // C++ callers share this object, so the QML engine must not take ownership and delete it.
    QQmlEngine::setObjectOwnership(badges, QQmlEngine::CppOwnership);
    return badges;
}

void NewBadges::registerFeatures(const QList<NewFeature>& features)
{
    for (const NewFeature& feature : features)
        m_features.insert(feature.id, feature);
}

void NewBadges::registerAppFeatures()
{
    registerFeatures(appNewFeatures());
}

QFuture<void> NewBadges::load()
{
    if (m_load)
        return QFuture<void>(m_load->future());
    QFuture<PreferenceStore*> store;
    // A source that throws is turned into a ready null store, so the load still completes through
    // the same continuation.
    try {
        store = m_source();
    } catch (...) {
        store = QtFuture::makeReadyFuture<PreferenceStore*>(nullptr);
    }
    QPointer<NewBadges> self(this);
    // The read's future gets one continuation; every caller waits on a future of its own.
    m_load = SharedResult<bool>::follow(store
                                            .then(this,
                                                  [self](PreferenceStore* s) {
                                                      if (self)
                                                          self->readFrom(s);
                                                      return true;
                                                  })
                                            .onFailed(this, [self] {
                                                // An unreadable store leaves every badge counted as never shown.
                                                if (self)
                                                    self->readFrom(nullptr);
                                                return true;
                                            }));
    return QFuture<void>(m_load->future());
}

void NewBadges::readFrom(PreferenceStore* store)
{
    // Kept for the later writes; with a null store, changes live in memory only.
    m_store = store;
    m_opened.clear();
    m_firstShown.clear();
    // A failure stops the read where it happened; what was read so far stays.
    try {
        if (store) {
            const QStringList opened = store->getStringList(QLatin1String(kOpenedKey)).value_or(QStringList{});
            m_opened = QSet<QString>(opened.begin(), opened.end());
            const QString text = store->getString(QLatin1String(kFirstShownKey)).value_or(QString{});
            if (!text.isEmpty()) {
                const auto value = JsonValue::parse(text.toUtf8());
                if (value && value->isObject()) {
                    for (const auto& [key, entry] : *value->toObject()) {
                        // An entry that is not a whole number is skipped, and its badge counts as
                        // never shown.
                        if (const auto ms = entry.toInt64())
                            m_firstShown.insert(key, *ms);
                    }
                }
            }
        }
    } catch (...) {
    }
    // Set even after a failed read, or badges would stay hidden and waiting marks would never
    // apply. It precedes notify() because listeners call isNew() at once.
    m_loaded = true;
    notify();
}

void NewBadges::notify()
{
    // Raised before the signal so that bindings read the new value.
    ++m_revision;
    emit changed();
}

bool NewBadges::isNew(const QString& id) const
{
    if (!m_loaded)
        return false;
    const auto feature = m_features.constFind(id);
    if (feature == m_features.cend())
        return false;
    const qint64 now = m_clock.nowMs();
    if (now >= feature->endsAtMs)
        return false;
    const QString key = feature->key();
    if (m_opened.contains(key))
        return false;
    const auto first = m_firstShown.constFind(key);
    if (first == m_firstShown.cend())
        return true;
    // The limit is exclusive: at exactly 2,592,000,000 ms (30 days) after the first showing the
    // badge is gone.
    return now - *first < kShowForMs;
}

void NewBadges::noteShown(const QString& id)
{
    if (!m_loaded)
        return;
    const auto feature = m_features.constFind(id);
    if (feature == m_features.cend())
        return;
    const QString key = feature->key();
    // Keeping the earliest time stops repeated showings from extending the 30 days.
    if (m_firstShown.contains(key))
        return;
    m_firstShown.insert(key, m_clock.nowMs());
    writeFirstShown();
}

void NewBadges::markOpened(const QString& id)
{
    // The mark cannot be applied before the load, because readFrom() clears m_opened and would
    // wipe it. Each early call waits on its own future from load(), so several early marks are all
    // kept.
    QPointer<NewBadges> self(this);
    auto mark = [self, id] {
        if (!self)
            return;
        const auto feature = self->m_features.constFind(id);
        if (feature == self->m_features.cend())
            return;
        const QString key = feature->key();
        // A repeated mark ends here, with no second notification or write.
        if (self->m_opened.contains(key))
            return;
        self->m_opened.insert(key);
        self->notify();
        self->writeOpened();
    };
    if (m_loaded) {
        mark();
        return;
    }
    load().then(this, mark);
}

QStringList NewBadges::openedKeys() const
{
    // A QSet has no stable order; sorting makes the stored list the same for the same set.
    QStringList keys(m_opened.begin(), m_opened.end());
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::optional<qint64> NewBadges::firstShownMs(const QString& id) const
{
    const auto feature = m_features.constFind(id);
    if (feature == m_features.cend())
        return std::nullopt;
    const auto first = m_firstShown.constFind(feature->key());
    if (first == m_firstShown.cend())
        return std::nullopt;
    return *first;
}

// A failed write is ignored: the change is lost at the next start.
void NewBadges::writeOpened()
{
    if (!m_store)
        return;
    m_store->setStringList(QLatin1String(kOpenedKey), openedKeys());
}

void NewBadges::writeFirstShown()
{
    // Without a store the first-shown time still counts until the program ends.
    if (!m_store)
        return;
    QStringList keys = m_firstShown.keys();
    std::sort(keys.begin(), keys.end());
    JsonObject object;
    for (const QString& key : std::as_const(keys))
        object.insert(key, JsonValue(m_firstShown.value(key)));
    m_store->setString(QLatin1String(kFirstShownKey), QString::fromUtf8(JsonValue(std::move(object)).toJson()));
}

} // namespace sq
