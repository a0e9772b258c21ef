#pragma once

#include "core/async/clock.h"
#include "core/async/shared_result.h"
#include "core/prefs/preference_store.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

namespace sq {

// A feature announced by an update: its id, the version that introduced it and the instant
// (milliseconds since the epoch) from which its badge never shows.
struct NewFeature
{
    QString id;
    QString version;
    qint64 endsAtMs = 0;

    // Opened and first-shown records are kept per key, so announcing the same id under a new
    // version starts its badge afresh.
    QString key() const { return id + QLatin1Char('@') + version; }
};

// The store behind the "new" badges: the announced features, which ones the user opened and
// when each badge was first shown, the last two kept in the preference store. A badge shows
// until the feature is opened, 30 days after it was first shown, or the feature's end,
// whichever comes first. Notifies (`changed`) after the load and after a feature is marked
// opened. UI thread only. In QML: the singleton NewBadges.
class NewBadges : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY changed)
    // Bumped on every notification, so bindings that call isNew() re-evaluate.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    static constexpr auto kOpenedKey = "new_badges.opened.v1";
    static constexpr auto kFirstShownKey = "new_badges.first_shown.v1";
    static constexpr qint64 kShowForMs = 30LL * 24 * 60 * 60 * 1000;

    // Gives the store to read and write; asked once, by the first load().
    using StoreSource = std::function<QFuture<PreferenceStore*>()>;

    NewBadges(StoreSource source, Clock& clock, QObject* parent = nullptr);

    // The shared instance over the process-wide preferences and the system clock.
    static NewBadges* instance();
    static NewBadges* create(QQmlEngine*, QJSEngine*);

    // Adds the features; one whose id is already registered replaces the earlier one.
    void registerFeatures(const QList<NewFeature>& features);
    bool isRegistered(const QString& id) const { return m_features.contains(id); }

    // The first call starts the read; later calls wait for the same read, each caller with
    // a future of its own.
    QFuture<void> load();
    // For views: starts the read unless it is under way.
    Q_INVOKABLE void requestLoad() { load(); }
    // For NewTag: registers the application's announced features (appNewFeatures()).
    Q_INVOKABLE void registerAppFeatures();
    bool isLoaded() const { return m_loaded; }
    int revision() const { return m_revision; }

    // Whether the feature's badge is due now; false until loaded.
    Q_INVOKABLE bool isNew(const QString& id) const;
    // Records the first showing of a registered feature's badge (once loaded); no notification.
    Q_INVOKABLE void noteShown(const QString& id);
    // After the load: records that the user opened the feature and notifies.
    Q_INVOKABLE void markOpened(const QString& id);

    QStringList openedKeys() const;
    std::optional<qint64> firstShownMs(const QString& id) const;

signals:
    void changed();

private:
    void readFrom(PreferenceStore* store);
    void notify();
    void writeOpened();
    void writeFirstShown();

    StoreSource m_source;
    Clock& m_clock;
    QHash<QString, NewFeature> m_features;
    QSet<QString> m_opened;
    QHash<QString, qint64> m_firstShown;
    QPointer<PreferenceStore> m_store;
    std::shared_ptr<SharedResult<bool>> m_load;
    bool m_loaded = false;
    int m_revision = 0;
};

} // namespace sq
