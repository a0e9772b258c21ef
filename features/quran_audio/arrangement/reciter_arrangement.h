#pragma once

// The user's own arrangement of the reciters tab: the chosen layout and, once the user has
// moved reciters, the whole order of recitation ids. One object for the run
// (ReciterArrangement::instance()); the tab changes it, the download controller republishes
// its voices in the saved order on every change of `order`. Every change is written through
// to the preference store under "reciters_layout" / "reciters_order" with the time of the
// change in milliseconds under the same key + "_at" (read by nothing here: the account sync
// carries them).
//
// Reads and writes of the store run one after another in call order, so the last setter's
// values are the ones stored, whatever order the store answers in. A value set while a read
// is under way wins over what that read finds. A read that fails leaves the values as they
// are and is forgotten, so the next load reads again; a write that fails is logged and the
// value in memory stays for the run. UI thread only.

#include "core/async/clock.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtCore/QStringList>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sq {

class PreferenceStore;

// The declared order is the order the tab's layout switch offers them in.
enum class ReciterLayout { twoColumns, threeColumns, list, names };

namespace reciter_layout {

inline constexpr std::array<ReciterLayout, 4> kAll{ReciterLayout::twoColumns, ReciterLayout::threeColumns,
                                                   ReciterLayout::list, ReciterLayout::names};

// The stored form: "two", "three", "list", "names".
QString wire(ReciterLayout layout);
// The first layout whose wire name is exactly the text; none for none or an unknown text.
std::optional<ReciterLayout> fromWire(const std::optional<QString>& text);
// By position in the declared order; none outside 0..3.
std::optional<ReciterLayout> atIndex(int index);

} // namespace reciter_layout

class ReciterArrangement : public QObject
{
    Q_OBJECT
    // The layout by its position in the declared order.
    Q_PROPERTY(int layout READ layoutIndex NOTIFY layoutChanged)
    Q_PROPERTY(bool hasOrder READ hasOrder NOTIFY orderChanged)
    Q_PROPERTY(QStringList order READ orderOrEmpty NOTIFY orderChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    static constexpr const char16_t* kLayoutKey = u"reciters_layout";
    static constexpr const char16_t* kLayoutAtKey = u"reciters_layout_at";
    static constexpr const char16_t* kOrderKey = u"reciters_order";
    static constexpr const char16_t* kOrderAtKey = u"reciters_order_at";

    // Where the preference store comes from (default: Preferences::ready()).
    using StoreSource = std::function<QFuture<PreferenceStore*>()>;

    // The run's arrangement over the process's preferences and the system clock.
    static ReciterArrangement& instance();

    explicit ReciterArrangement(Clock& clock = Clock::system(), StoreSource source = {}, QObject* parent = nullptr);
    ~ReciterArrangement() override;

    ReciterLayout layout() const { return m_layout; }
    int layoutIndex() const { return int(m_layout); }
    // None: the catalogue's own order.
    const std::optional<QStringList>& order() const { return m_order; }
    bool hasOrder() const { return m_order.has_value(); }
    QStringList orderOrEmpty() const { return m_order.value_or(QStringList()); }
    // Raised by every setter that changed something; reading does not raise it.
    int revision() const { return m_revision; }

    // The one shared read: the first call starts it, later calls wait on the same one (a read
    // that failed is forgotten). Never fails.
    QFuture<void> load();
    // Reads the stored values again. Never fails.
    QFuture<void> reload();

    // Each changes the value at once (observers are told before it returns) and completes once
    // its writes are done or have failed. A value equal to the present one changes and writes
    // nothing.
    QFuture<void> setOrder(const QStringList& ids);
    QFuture<void> setLayout(ReciterLayout layout);
    // Forgets the saved order: removes both order keys (no time is written).
    QFuture<void> resetOrder();

    // Store operations not yet ended (tests).
    int pendingOperations() const { return int(m_operations.size()) + (m_running ? 1 : 0); }

signals:
    void layoutChanged();
    void orderChanged();
    void revisionChanged();

private:
    // One read or write, run with the store (null when it could not be had; `failure` says why).
    struct Operation
    {
        std::function<bool(PreferenceStore* store, const QString& failure)> run;
        std::shared_ptr<QPromise<void>> done;
    };

    QFuture<void> enqueue(std::function<bool(PreferenceStore*, const QString&)> run);
    void pump();
    void runFront(PreferenceStore* store, const QString& failure);
    bool read(PreferenceStore* store, const QString& failure, int layoutSets, int orderSets);
    void bumpRevision();

    Clock& m_clock;
    StoreSource m_source;
    ReciterLayout m_layout = ReciterLayout::twoColumns;
    std::optional<QStringList> m_order;
    int m_revision = 0;
    // How often each value was set: a read fills only a value not set since it started.
    int m_layoutSets = 0;
    int m_orderSets = 0;

    enum class LoadState { none, reading, done };
    LoadState m_loadState = LoadState::none;
    // Callers of load() waiting on the read under way, each with a future of its own.
    std::vector<std::shared_ptr<QPromise<void>>> m_loadWaiters;
    std::deque<Operation> m_operations;
    bool m_running = false;
};

} // namespace sq
