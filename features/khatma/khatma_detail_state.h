#pragma once

// The plan detail screen's state: the plan read afresh at start and at every rise of the
// store's revision (with today's row, the shown month's rows, the streak and the facts, all
// replaced at once), the texts the screen shows, the day schedule's listed wards and their
// label cache, the month calendar, and the actions (reading a ward, marking today, the ward
// sheet, the menu). Changes go through the plan service; deletion through the store.

#include "core/async/co_future.h"
#include "data/khatma/khatma_model.h"
#include "features/khatma/khatma_facts.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

class KhatmaPlanService;
class KhatmaRepository;

class KhatmaDetailState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(qint64 planId READ planId WRITE setPlanId NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // The first load failed (a retry loads again).
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    // "D من W أوراد" or "أُتمّت …".
    Q_PROPERTY(QString titleLine READ titleLine NOTIFY changed)
    Q_PROPERTY(bool doneToday READ doneToday NOTIFY changed)
    Q_PROPERTY(QString scopeLabel READ scopeLabel NOTIFY changed)
    // The pace phrase or "تختم بإذن الله …"; empty when none is shown.
    Q_PROPERTY(QString paceLine READ paceLine NOTIFY changed)
    Q_PROPERTY(bool behind READ behind NOTIFY changed)
    Q_PROPERTY(QString cyclesLine READ cyclesLine NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString startDateText READ startDateText NOTIFY changed)
    Q_PROPERTY(QString planLabel READ planLabel NOTIFY changed)
    Q_PROPERTY(bool hasTodayCard READ hasTodayCard NOTIFY changed)
    // The first ward not done; -1 when none.
    Q_PROPERTY(int currentWard READ currentWard NOTIFY changed)
    Q_PROPERTY(QString wardNumberText READ wardNumberText NOTIFY changed)
    Q_PROPERTY(QString wardRange READ wardRange NOTIFY changed)
    Q_PROPERTY(QString wardPages READ wardPages NOTIFY changed)
    Q_PROPERTY(bool otherMushaf READ otherMushaf NOTIFY changed)
    // number, caption, highlighted: the four counters.
    Q_PROPERTY(QVariantList counters READ counters NOTIFY changed)
    // number, dateText, label, pages, done, current, late, ward.
    Q_PROPERTY(QVariantList scheduleRows READ scheduleRows NOTIFY changed)
    Q_PROPERTY(bool showAll READ showAll WRITE setShowAll NOTIFY changed)
    // Empty when the plan has ten wards or fewer.
    Q_PROPERTY(QString scheduleToggleText READ scheduleToggleText NOTIFY changed)
    Q_PROPERTY(int year READ year NOTIFY changed)
    Q_PROPERTY(int month READ month NOTIFY changed)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY changed)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY changed)
    Q_PROPERTY(int leadingBlanks READ leadingBlanks NOTIFY changed)
    // day, text, today, future, state ("completed", "partial", "missed", "").
    Q_PROPERTY(QVariantList calendarDays READ calendarDays NOTIFY changed)
    // id, title, subtitle, destructive.
    Q_PROPERTY(QVariantList menuEntries READ menuEntries NOTIFY changed)

public:
    static constexpr auto kGone = u"لم تعد هذه الختمة موجودة.";

    explicit KhatmaDetailState(QObject* parent = nullptr);
    ~KhatmaDetailState() override;

    void classBegin() override {}
    void componentComplete() override { reload(); }

    qint64 planId() const { return m_planId; }
    void setPlanId(qint64 id);
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    const std::optional<KhatmaModel>& plan() const { return m_plan; }

    bool active() const { return m_plan && m_plan->isActive; }
    double progress() const { return m_plan ? m_plan->progress() : 0; }
    QString percentText() const;
    QString titleLine() const;
    bool doneToday() const { return m_today && m_today->completed; }
    QString scopeLabel() const { return m_facts ? m_facts->scopeLabel : QString(); }
    QString paceLine() const;
    bool behind() const;
    QString cyclesLine() const;
    QString title() const { return m_plan ? m_plan->title : QString(); }
    QString startDateText() const;
    QString planLabel() const;
    bool hasTodayCard() const { return active() && m_plan->currentWard().has_value(); }
    int currentWard() const { return m_plan ? m_plan->currentWard().value_or(-1) : -1; }
    QString wardNumberText() const;
    QString wardRange() const;
    QString wardPages() const;
    bool otherMushaf() const { return m_facts && m_facts->otherMushaf; }
    QVariantList counters() const;
    QVariantList scheduleRows() const;
    bool showAll() const { return m_showAll; }
    void setShowAll(bool all);
    QString scheduleToggleText() const;
    int year() const { return m_year; }
    int month() const { return m_month; }
    QString monthTitle() const;
    bool canGoForward() const;
    int leadingBlanks() const;
    QVariantList calendarDays() const;
    QVariantList menuEntries() const;
    // The projected finish: today + (W − D − 1) days, one more when today is done.
    QDate projectedFinish() const;

    Q_INVOKABLE void reload();
    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();
    Q_INVOKABLE void showMonth(int year, int month);

    // The page ward i resumes on (0: the pages are not known here).
    Q_INVOKABLE int resumePage(int ward) const;
    // Reads ward i: `jumpRequested` with its resume page, else the reader's controller moves to
    // its first ayah; then the shell shows the mushaf. Nothing for a ward without a start.
    Q_INVOKABLE bool readWard(int ward);
    Q_INVOKABLE void startReading();
    Q_INVOKABLE void markToday(bool done);
    // The ward sheet's tiles for ward i: result, title, subtitle.
    Q_INVOKABLE QVariantList wardEntries(int ward) const;
    Q_INVOKABLE void runWardAction(int ward, const QString& action);
    Q_INVOKABLE void reschedule();
    // A blank name changes nothing.
    Q_INVOKABLE void rename(const QString& name);
    Q_INVOKABLE void restart();
    // Deletes the plan with its days, then closes.
    Q_INVOKABLE void deletePlan();

signals:
    void changed();
    // Close the screen (and say `message` when not empty).
    void closeRequested(const QString& message);
    void jumpRequested(int page);
    // The first load arrived: fade the content in once.
    void firstShown();

private:
    CoFuture<void> load(int generation);
    CoFuture<void> loadMonth(int generation);
    CoFuture<void> loadLabels();
    CoFuture<void> remove();
    QDate today() const;
    void close(const QString& message);

    KhatmaRepository& m_repository;
    KhatmaPlanService& m_service;
    qint64 m_planId = 0;
    bool m_started = false;
    bool m_loading = true;
    bool m_failed = false;
    bool m_shown = false;
    bool m_closed = false;
    int m_generation = 0;
    int m_monthGeneration = 0;
    std::optional<KhatmaModel> m_plan;
    std::optional<KhatmaDayEntry> m_today;
    QMap<QString, KhatmaDayEntry> m_monthEntries;
    int m_streak = 0;
    std::optional<KhatmaFacts> m_facts;
    int m_year = 0;
    int m_month = 0;
    bool m_showAll = false;
    QHash<int, QString> m_labels;
    QString m_labelStarts;
    bool m_labelsLoading = false;
    CoLifetime m_life;
};

} // namespace sq
