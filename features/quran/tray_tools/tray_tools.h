#pragma once

// The process-wide tray tool preferences: the layout mode, the one-time note about the
// compact tray, the pinned, hidden and ordered tools, with the lists derived from them.
// Each value is replaced whole by its setter (never changed in place), which notifies at
// once and then writes "tray.*" through the preference store without being waited for.
// `load` reads the store once per process; whoever calls it first does the work. A load that
// failed is forgotten, and a setter's write waits for a load that succeeded (asking for it
// again), so a write never rests on the defaults in place of what is stored.
// In QML: the singleton TrayTools (tools as their TrayTool index).

#include "features/quran/tray_tools/tray_tool.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

namespace sq {

class PreferenceStore;

class TrayTools : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // 0 compact, 1 full.
    Q_PROPERTY(int mode READ modeIndex NOTIFY modeChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY modeChanged)
    Q_PROPERTY(bool noteDue READ noteDue NOTIFY noteDueChanged)
    Q_PROPERTY(QVariantList pinned READ pinnedValue NOTIFY pinnedChanged)
    Q_PROPERTY(QVariantList hidden READ hiddenValue NOTIFY hiddenChanged)
    Q_PROPERTY(QVariantList order READ orderValue NOTIFY orderChanged)
    // Moves with every change of any of the five values.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    using Mode = TrayMode;

    static TrayTools* instance();
    static TrayTools* create(QQmlEngine*, QJSEngine*);
    // What the views listen to (the instance).
    static TrayTools& notifier() { return *instance(); }

    // Reads the stored preferences once per process; a call while a read is under way
    // returns at once. A failed read is forgotten (the next call reads again).
    static QFuture<void> load();
    static bool loaded();

    static TrayMode mode();
    static bool compact() { return mode() == TrayMode::Compact; }
    static bool noteDue();
    static QList<TrayTool> pinned();
    static QList<TrayTool> hidden();
    static QList<TrayTool> order();
    static TrayToolPrefs prefs();

    static QList<TrayTool> ordered() { return trayToolsOrdered(prefs()); }
    static QList<TrayTool> eightTools() { return trayEightTools(prefs()); }
    static QList<TrayToolGroup> restOfEight() { return trayRestOfEight(prefs()); }
    static QList<TrayTool> pinnedTools() { return trayPinnedTools(prefs()); }
    static bool countsAsShown(TrayTool tool) { return trayToolCountsAsShown(prefs(), tool); }

    static void setMode(TrayMode mode);
    static void dismissNote();
    static void setPinned(const QList<TrayTool>& tools);
    static void resetPinned();
    static void setOrder(const QList<TrayTool>& tools);
    static void resetOrder();
    static void setShown(TrayTool tool, bool shown);

    // Where the store comes from (the process-wide one unless a test says otherwise).
    using StoreSource = std::function<QFuture<PreferenceStore*>()>;
    static void setStoreSourceForTesting(StoreSource source);
    // Forgets the loaded flag, the waiting writes and puts every value back to its initial one.
    static void resetForTesting();

    int modeIndex() const { return mode() == TrayMode::Full ? 1 : 0; }
    QVariantList pinnedValue() const;
    QVariantList hiddenValue() const;
    QVariantList orderValue() const;
    int revision() const { return m_revision; }

    // QML: the catalogue and the derived lists (tools as indexes).
    Q_INVOKABLE static QString name(int tool);
    Q_INVOKABLE static QString label(int tool);
    Q_INVOKABLE static QString description(int tool);
    Q_INVOKABLE static int glyph(int tool);
    Q_INVOKABLE static QString displayName(int tool);
    Q_INVOKABLE static QVariantList orderedTools();
    Q_INVOKABLE static bool isShown(int tool);
    // {shown: [..], others: [..], full, custom}
    Q_INVOKABLE static QVariantMap pinSheet();
    Q_INVOKABLE static bool customOrder() { return !order().isEmpty(); }
    Q_INVOKABLE static void chooseMode(int index);
    Q_INVOKABLE static void dismissCompactNote() { dismissNote(); }
    Q_INVOKABLE static void show(int tool, bool shown);
    Q_INVOKABLE static void restoreOrder() { resetOrder(); }
    Q_INVOKABLE static void restorePinned() { resetPinned(); }
    // The all-tools sheet's drop: the ordered list with one tool moved.
    Q_INVOKABLE static void moveInOrder(int from, int to);
    // The pin sheet's drop, remove and add.
    Q_INVOKABLE static void movePinned(int from, int to);
    // A sheet's scroll while a dragged row overlaps its edge (trayDragEdgeVelocity).
    Q_INVOKABLE static double dragEdgeVelocity(double rowTop, double rowBottom, double viewTop, double viewBottom)
    {
        return trayDragEdgeVelocity(rowTop, rowBottom, viewTop, viewBottom);
    }
    Q_INVOKABLE static void unpin(int tool);
    Q_INVOKABLE static void pin(int tool);

signals:
    void modeChanged();
    void noteDueChanged();
    void pinnedChanged();
    void hiddenChanged();
    void orderChanged();
    void changed();

private:
    TrayTools();
    void bump();

    int m_revision = 0;
};

} // namespace sq
