#pragma once

// The tray's tool preferences, held for the process until the tool catalogue's room takes
// them over: the layout mode, the one-time note about the compact tray, the pinned, hidden
// and ordered tools. Each value is replaced whole by its setter (never changed in place),
// which notifies at once and then writes the preference store without being waited for.
// `load` reads the store once per process; whoever calls it first does the work.

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace sq {

enum class TrayMode { Compact, Full };

// The tray's study tools in their declared order; the name is the stored form.
enum class TrayTool {
    Tafsir, Audio, Translation, Asbab, Irab, Mutashabihat, WordMeanings, Sarf, Balagha, Topics,
    Mawsuah, Waqafat, Qiraat, SurahInfo, Nasekh, Ahkam, Fatwas, Corpus, Qa, Sayings, Nuzha, Rasm,
    WordStudy,
};
inline constexpr int kTrayToolCount = 23;

QString trayToolName(TrayTool tool);
std::optional<TrayTool> trayToolNamed(const QString& name);

// What the views listen to: one signal per value.
class TrayToolsSignals : public QObject
{
    Q_OBJECT

signals:
    void modeChanged();
    void noteDueChanged();
    void pinnedChanged();
    void hiddenChanged();
    void orderChanged();
};

class TrayTools
{
public:
    using Mode = TrayMode;

    static TrayToolsSignals& notifier();

    // Reads the stored preferences once per process; a second call returns at once, even
    // while the first is still reading.
    static QFuture<void> load();

    static TrayMode mode();
    static bool compact() { return mode() == TrayMode::Compact; }
    static bool noteDue();
    // At most four, in the user's order; empty when none is stored.
    static QList<TrayTool> pinned();
    // In insertion order.
    static QList<TrayTool> hidden();
    // Empty when none is stored.
    static QList<TrayTool> order();

    static void setMode(TrayMode mode);
    static void dismissNote();
    static void setPinned(const QList<TrayTool>& tools);
    static void resetPinned();
    static void setOrder(const QList<TrayTool>& tools);
    static void resetOrder();
    static void setShown(TrayTool tool, bool shown);

    // Forgets the loaded flag and puts every value back to its initial one.
    static void resetForTesting();
};

} // namespace sq
