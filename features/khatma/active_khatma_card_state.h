#pragma once

// One active plan's card on the plans screen: the plan's own texts at once, then its streak,
// today's day row and its facts, loaded when the card is made and again only when the plan
// changes in id, done wards, read-through, start date or cycle.

#include "core/async/co_future.h"
#include "data/khatma/khatma_model.h"
#include "features/khatma/khatma_facts.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

class KhatmaPlanService;
class KhatmaRepository;

class ActiveKhatmaCardState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(qint64 planId READ planId NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    // round(progress × 100) and "%", in the user's digits.
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    // "الورد n من W", with " · " and the pace phrase when there is one.
    Q_PROPERTY(QString wardLine READ wardLine NOTIFY changed)
    Q_PROPERTY(bool behind READ behind NOTIFY changed)
    // The scope label (once loaded) and the plan's phrase, joined by " · ".
    Q_PROPERTY(QString description READ description NOTIFY changed)
    // Empty until the facts arrive.
    Q_PROPERTY(QString bottomLine READ bottomLine NOTIFY changed)
    Q_PROPERTY(int streak READ streak NOTIFY changed)
    Q_PROPERTY(QString streakText READ streakText NOTIFY changed)
    Q_PROPERTY(bool doneToday READ doneToday NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)

public:
    ActiveKhatmaCardState(KhatmaRepository& repository, KhatmaPlanService& service, QObject* parent = nullptr);
    ~ActiveKhatmaCardState() override;

    // Whether a card showing `shown` loads again for `next`.
    static bool needsReload(const KhatmaModel& shown, const KhatmaModel& next);

    // Shows the plan; loads its streak, day row and facts when needsReload says so.
    void setPlan(const KhatmaModel& plan);
    const KhatmaModel& plan() const { return *m_plan; }
    // How many loads were started (for the reload rule's tests).
    int loadsStarted() const { return m_loadsStarted; }

    qint64 planId() const { return m_plan ? m_plan->id : 0; }
    QString title() const { return m_plan ? m_plan->title : QString(); }
    double progress() const { return m_plan ? m_plan->progress() : 0.0; }
    QString percentText() const;
    QString wardLine() const;
    bool behind() const;
    QString description() const;
    QString bottomLine() const;
    int streak() const { return m_streak; }
    QString streakText() const;
    bool doneToday() const { return m_today && m_today->completed; }
    bool loaded() const { return m_facts.has_value(); }

signals:
    void changed();

private:
    CoFuture<void> load(int generation);

    KhatmaRepository& m_repository;
    KhatmaPlanService& m_service;
    std::optional<KhatmaModel> m_plan;
    int m_streak = 0;
    std::optional<KhatmaDayEntry> m_today;
    std::optional<KhatmaFacts> m_facts;
    int m_generation = 0;
    int m_loadsStarted = 0;
    CoLifetime m_life;
};

} // namespace sq
