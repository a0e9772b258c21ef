#pragma once

// The door of the reading plans: KhatmaPlanService, the one place where plans change after
// they are made. It loads the plans' model of the mushaf once, turns a plan's ward starts into
// page spans, names wards and scopes, credits the pages the reader turns to every active plan,
// marks wards by hand, moves, restarts, reschedules and renames plans, starts a continuous
// plan's next cycle, and converts plans of the first schema.

#include "core/async/co_future.h"
#include "data/khatma/khatma_repository.h"
#include "features/khatma/khatma_mushaf.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

template <class T>
class SharedResult;

// Every change runs after the one asked for before it, on one queue, and reads its plan
// afresh, so a page credit, the dwell's credit and a ward marked by hand never overwrite one
// another. UI thread only.
class KhatmaPlanService : public QObject
{
    Q_OBJECT

public:
    using Mushaf = std::shared_ptr<const KhatmaMushaf>;
    using Spans = QList<KhatmaWardPages>;
    static constexpr auto kLogTag = "[KhatmaPlanService] ";

    struct Ports
    {
        // Null: the shared store.
        KhatmaRepository* repository = nullptr;
        // Empty: from the registered Quran text, page geometry and thumun table.
        std::function<QFuture<Mushaf>()> loadMushaf;
    };

    // Over the shared store and the registered mushaf's parts.
    KhatmaPlanService();
    explicit KhatmaPlanService(Ports ports, QObject* parent = nullptr);
    ~KhatmaPlanService() override;

    // The process-wide service, created on first use.
    static KhatmaPlanService& instance();
    // Replaces the process-wide service (null: a new default one on next use).
    static void installForTesting(std::unique_ptr<KhatmaPlanService> service);

    KhatmaRepository& repository() const { return *m_repository; }

    // The plans' mushaf, loaded once; a load that fails or comes back empty is forgotten, so
    // the next call loads again.
    QFuture<Mushaf> mushaf();

    // Whether the plan's wards were cut for this edition (no edition: older plans).
    static bool readsHere(const KhatmaModel& plan);
    // One span per ward; none for a plan not scoped, cut for another edition, or with a ward
    // the mushaf cannot place. Kept per ward plan.
    QFuture<std::optional<Spans>> wardPages(const KhatmaModel& plan);
    // The range label of ward i; empty when it cannot be had.
    QFuture<QString> wardLabel(const KhatmaModel& plan, int ward);
    static std::optional<KhatmaAyah> wardStart(const KhatmaModel& plan, int ward);
    // The natural name of the plan's scope; "القرآن كاملًا" for bounds that do not parse.
    QFuture<QString> scopeLabel(const KhatmaModel& plan);
    // "ص 5", "ص 5 إلى 9", digits as the user's setting.
    static QString pagesLabel(const KhatmaWardPages& span);

    // Credits the pages read to every active plan (the dwell: only a page that may be credited
    // by staying on it). Never fails: an error is logged ("credit failed: " and its kind).
    QFuture<void> creditPages(const QList<int>& pages, bool dwell = false);
    // Marks ward i done, or not done. Database failures reach the caller.
    QFuture<void> markWard(const KhatmaModel& plan, int ward, bool done = true);
    // Exactly the first n wards done.
    QFuture<void> setPosition(const KhatmaModel& plan, int n);
    // From the first ward again, starting today.
    QFuture<void> restart(const KhatmaModel& plan);
    // The start date moved so the plan is neither ahead nor behind today.
    QFuture<void> reschedule(const KhatmaModel& plan);
    QFuture<void> rename(const KhatmaModel& plan, const QString& title);
    // Converts every plan of the first schema read here; calls while one runs share it.
    QFuture<void> upgradeLegacy();
    // Finishes when every change asked for so far has run.
    QFuture<void> idle() const { return m_tail; }

private:
    template <class T>
    auto ui(QFuture<T> future);
    // Runs the change after every change asked for before it.
    QFuture<void> serially(std::function<QFuture<void>()> change);
    CoFuture<void> runTurn(QFuture<void> previous, std::shared_ptr<QPromise<void>> turn,
                           std::function<QFuture<void>()> change);

    CoFuture<std::optional<Spans>> spansOf(KhatmaModel plan);
    CoFuture<void> creditTurn(QList<int> pages, bool dwell);
    CoFuture<void> markTurn(qint64 id, int ward, bool done);
    CoFuture<void> positionTurn(qint64 id, int n);
    CoFuture<void> restartTurn(qint64 id);
    CoFuture<void> rescheduleTurn(qint64 id);
    CoFuture<void> renameTurn(qint64 id, QString title);
    CoFuture<void> upgradeTurn();
    CoFuture<void> afterChange();
    // Writes the progress: finished, or a continuous plan's next cycle, when every ward is done.
    QFuture<void> save(const KhatmaModel& plan, const std::optional<Spans>& spans, const KhatmaDoneSet& done,
                       int readThrough);
    QString todayText() const;

    KhatmaRepository* m_repository;
    std::function<QFuture<Mushaf>()> m_loadMushaf;
    std::shared_ptr<SharedResult<Mushaf>> m_mushaf;
    std::shared_ptr<SharedResult<bool>> m_upgrade;
    QHash<QString, Spans> m_spans;
    QFuture<void> m_tail;
    CoLifetime m_life;
};

// Pages from the next expected page to the scope's last page; 0 when none is expected.
int khatmaPagesLeft(const QList<KhatmaWardPages>& spans, const KhatmaDoneSet& done, int readThrough);

} // namespace sq
