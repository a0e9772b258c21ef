#pragma once

// The plans screen's state: after the first-schema plans are converted, the active plans
// (newest first) and the finished ones (latest first), read again whenever the store's revision
// rises or a screen pushed from this one closes. One card state per active plan, kept across
// loads by plan id so a card keeps what it loaded while its plan is unchanged.

#include "core/async/co_future.h"
#include "data/khatma/khatma_model.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace sq {

class ActiveKhatmaCardState;
class KhatmaPlanService;
class KhatmaRepository;

class KhatmaScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // True until the first load arrives (or fails).
    Q_PROPERTY(bool loading READ loading NOTIFY loadedChanged)
    // The first load failed; a retry or a later revision loads again.
    Q_PROPERTY(bool failed READ failed NOTIFY loadedChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY loadedChanged)
    Q_PROPERTY(QList<QObject*> activeCards READ activeCards NOTIFY loadedChanged)
    // One map per finished plan: id, title, completedText.
    Q_PROPERTY(QVariantList completedPlans READ completedPlans NOTIFY loadedChanged)
    Q_PROPERTY(int completedCount READ completedCount NOTIFY loadedChanged)
    Q_PROPERTY(bool completedExpanded READ completedExpanded WRITE setCompletedExpanded NOTIFY completedExpandedChanged)
    // The ordinal of a plan made now: the plans listed plus one.
    Q_PROPERTY(int nextNumber READ nextNumber NOTIFY loadedChanged)

public:
    explicit KhatmaScreenState(QObject* parent = nullptr);
    ~KhatmaScreenState() override;

    void classBegin() override {}
    void componentComplete() override { reload(); }

    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    bool empty() const { return !m_loading && !m_failed && m_active.isEmpty() && m_completed.isEmpty(); }
    QList<QObject*> activeCards() const;
    QVariantList completedPlans() const;
    int completedCount() const { return int(m_completed.size()); }
    bool completedExpanded() const { return m_completedExpanded; }
    void setCompletedExpanded(bool expanded);
    int nextNumber() const { return int(m_active.size() + m_completed.size()) + 1; }
    const QList<KhatmaModel>& activePlans() const { return m_active; }
    const QList<KhatmaModel>& finishedPlans() const { return m_completed; }

    // Reads both lists again; an older load still on its way is dropped.
    Q_INVOKABLE void reload();
    // The plan by id as a map, for the screens pushed from here; empty when not listed.
    Q_INVOKABLE QVariantMap plan(qint64 id) const;

signals:
    void loadedChanged();
    void completedExpandedChanged();

private:
    CoFuture<void> load(int generation);

    KhatmaRepository& m_repository;
    KhatmaPlanService& m_service;
    bool m_loading = true;
    bool m_failed = false;
    bool m_completedExpanded = false;
    int m_generation = 0;
    QList<KhatmaModel> m_active;
    QList<KhatmaModel> m_completed;
    QList<ActiveKhatmaCardState*> m_cards;
    CoLifetime m_life;
};

} // namespace sq
