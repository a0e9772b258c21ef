#pragma once

// The create-plan form's state: what to read, how much a day (an amount of a unit, a number
// of days, or one of the special whole-Quran plans), when to start, the name and whether the
// plan starts over when done. Every change cuts the plan again with the plan engine and
// recomputes the preview; saving stores it and tells the opener.

#include "core/async/co_future.h"
#include "data/khatma/khatma_model.h"
#include "features/khatma/khatma_plan_preview.h"
#include "features/khatma/scope_choice.h"
#include "features/khatma/scope_picker_state.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class KhatmaMushaf;
class KhatmaRepository;

// One of the fixed special plans, by its days.
struct KhatmaSpecialPlan
{
    int days = 0;
    QString title;
    KhatmaSnap snap = KhatmaSnap::None;
    int icon = 0;
};
const QList<KhatmaSpecialPlan>& khatmaSpecialPlans();

// The units the amount chips offer, in order, with their texts and largest amounts.
struct KhatmaFormUnit
{
    KhatmaUnit unit;
    QString chip;
    QString singular;
    int max = 1;
};
const QList<KhatmaFormUnit>& khatmaFormUnits();

class CreateKhatmaFormState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int nextNumber READ nextNumber WRITE setNextNumber NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QString scopeDescription READ scopeDescription NOTIFY changed)
    Q_PROPERTY(QString scopeFacts READ scopeFacts NOTIFY changed)
    Q_PROPERTY(bool quranScope READ quranScope NOTIFY changed)
    // 0 an amount a day, 1 finish in a number of days, 2 a special plan.
    Q_PROPERTY(int howMuch READ howMuch WRITE setHowMuch NOTIFY changed)
    // label, selected.
    Q_PROPERTY(QVariantList unitChips READ unitChips NOTIFY changed)
    Q_PROPERTY(QString amountText READ amountText NOTIFY changed)
    Q_PROPERTY(bool canAmountDown READ canAmountDown NOTIFY changed)
    Q_PROPERTY(bool canAmountUp READ canAmountUp NOTIFY changed)
    Q_PROPERTY(QString amountDownLabel READ amountDownLabel NOTIFY changed)
    Q_PROPERTY(QString amountUpLabel READ amountUpLabel NOTIFY changed)
    Q_PROPERTY(int days READ days NOTIFY changed)
    Q_PROPERTY(int amount READ amount NOTIFY changed)
    Q_PROPERTY(QString daysText READ daysText NOTIFY changed)
    Q_PROPERTY(bool canDaysDown READ canDaysDown NOTIFY changed)
    Q_PROPERTY(bool canDaysUp READ canDaysUp NOTIFY changed)
    Q_PROPERTY(bool canDaysDownTen READ canDaysDownTen NOTIFY changed)
    Q_PROPERTY(bool canDaysUpTen READ canDaysUpTen NOTIFY changed)
    Q_PROPERTY(bool snapRowVisible READ snapRowVisible NOTIFY changed)
    Q_PROPERTY(QString snapRowTitle READ snapRowTitle NOTIFY changed)
    Q_PROPERTY(bool snapWards READ snapWards NOTIFY changed)
    // days, title, description, icon, selected.
    Q_PROPERTY(QVariantList specialPlans READ specialPlans NOTIFY changed)
    Q_PROPERTY(bool hasPlan READ hasPlan NOTIFY changed)
    Q_PROPERTY(bool planValid READ planValid NOTIFY changed)
    // KhatmaPlanPreview::toMap.
    Q_PROPERTY(QVariantMap preview READ preview NOTIFY changed)
    Q_PROPERTY(bool startTomorrow READ startTomorrow WRITE setStartTomorrow NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool continuous READ continuous WRITE setContinuous NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)

public:
    using Mushaf = std::shared_ptr<const KhatmaMushaf>;
    enum HowMuch { Amount = 0, Days = 1, Special = 2 };
    static constexpr auto kSaveFailed = u"تعذّر حفظ الختمة، أعد المحاولة.";

    struct Ports
    {
        // Null: the plan service's store.
        KhatmaRepository* repository = nullptr;
        // Empty: the plan service's mushaf.
        std::function<QFuture<Mushaf>()> loadMushaf;
    };

    explicit CreateKhatmaFormState(QObject* parent = nullptr);
    CreateKhatmaFormState(Ports ports, int nextNumber, QObject* parent = nullptr);
    ~CreateKhatmaFormState() override;

    void classBegin() override {}
    void componentComplete() override { start(); }
    // Names the form and loads the mushaf (once).
    Q_INVOKABLE void start();

    int nextNumber() const { return m_nextNumber; }
    void setNextNumber(int n);
    bool loaded() const { return m_mushaf != nullptr; }
    QString scopeDescription() const;
    QString scopeFacts() const;
    bool quranScope() const { return m_scopeKind == KhatmaScopeKind::Quran; }
    int howMuch() const { return m_howMuch; }
    void setHowMuch(int mode);
    QVariantList unitChips() const;
    QString amountText() const;
    bool canAmountDown() const { return m_amount >= 2; }
    bool canAmountUp() const { return m_amount < unitMax(); }
    QString amountDownLabel() const;
    QString amountUpLabel() const;
    QString daysText() const;
    bool canDaysDown() const { return m_days >= 2; }
    bool canDaysUp() const { return m_days < kKhatmaMaxWards; }
    bool canDaysDownTen() const { return m_days >= 11; }
    bool canDaysUpTen() const { return m_days + 10 <= kKhatmaMaxWards; }
    bool snapRowVisible() const;
    QString snapRowTitle() const;
    bool snapWards() const { return m_snapWards; }
    QVariantList specialPlans() const;
    bool hasPlan() const { return m_plan.has_value(); }
    bool planValid() const { return m_plan && m_plan->valid(); }
    QVariantMap preview() const;
    bool startTomorrow() const { return m_startTomorrow; }
    void setStartTomorrow(bool tomorrow);
    QString name() const { return m_name; }
    // The user's text: once it differs from the suggested name, suggestions stop.
    void setName(const QString& name);
    bool continuous() const { return m_continuous; }
    void setContinuous(bool continuous);
    bool saving() const { return m_saving; }
    bool canSave() const { return planValid() && !m_saving && loaded(); }

    KhatmaUnit unit() const { return m_unit; }
    int amount() const { return m_amount; }
    int days() const { return m_days; }
    int specialDays() const { return m_specialDays; }
    const std::optional<KhatmaFormPlan>& plan() const { return m_plan; }
    // The snap a days plan of the range would use.
    KhatmaSnap autoSnap() const;

    // By the chips' order.
    Q_INVOKABLE void setUnit(int index);
    Q_INVOKABLE void stepAmount(int by);
    Q_INVOKABLE void stepDays(int by);
    Q_INVOKABLE void setDays(int days);
    Q_INVOKABLE void setAmount(int amount);
    Q_INVOKABLE void toggleSnap();
    Q_INVOKABLE void setSpecialDays(int days);
    // A chosen scope: its kind's key and its first and last ayah positions (a choice without
    // a range: first > last).
    Q_INVOKABLE void applyScope(const QString& kind, int first, int last);
    // Stores the plan when it is valid; `created`, then `closeRequested`; a failure
    // `saveFailed` with its message, the form usable again.
    Q_INVOKABLE void create();
    // The scope picker's state over the loaded mushaf, starting at the current choice (the
    // sheet shows it); null until the mushaf is loaded. The form owns it until `applyPicker`
    // or `dropPicker`.
    Q_INVOKABLE sq::ScopePickerState* openScopePicker();
    // Takes the picker's choice as the scope ("تم"), then lets the picker go.
    Q_INVOKABLE void applyPicker(sq::ScopePickerState* picker);
    // Lets a dismissed picker go; the scope stays.
    Q_INVOKABLE void dropPicker(sq::ScopePickerState* picker);
    const ScopeChoice& scopeChoice() const { return m_choice; }

signals:
    void changed();
    void nameChanged();
    void created(const QVariantMap& plan);
    void closeRequested();
    void saveFailed(const QString& message);

private:
    CoFuture<void> loadMushaf();
    CoFuture<void> save();
    int unitMax() const;
    std::optional<std::pair<int, int>> scopeRange() const;
    const QList<int>& specialStarts(const KhatmaSpecialPlan& plan) const;
    void recompute();
    void suggestName();

    KhatmaRepository& m_repository;
    std::function<QFuture<Mushaf>()> m_loadMushaf;
    bool m_started = false;
    int m_nextNumber = 1;
    Mushaf m_mushaf;
    KhatmaScopeKind m_scopeKind = KhatmaScopeKind::Quran;
    std::optional<std::pair<int, int>> m_scope;
    ScopeChoice m_choice; // what the picker last closed with
    int m_howMuch = Amount;
    KhatmaUnit m_unit = KhatmaUnit::Juz;
    int m_amount = 1;
    int m_days = 30;
    int m_specialDays = 7;
    mutable QHash<int, QList<int>> m_specialStarts;
    bool m_snapWards = true;
    bool m_startTomorrow = false;
    bool m_continuous = false;
    bool m_saving = false;
    QString m_name;
    QString m_autoName;
    bool m_nameEdited = false;
    std::optional<KhatmaFormPlan> m_plan;
    CoLifetime m_life;
};

} // namespace sq
