#pragma once

// The reader screen's ayah trays drawn over more than one leaf: the tray a spread leaf
// publishes (drawn over the whole spread, scrim 30 %) and the one a leaf of the continuous
// scroll publishes (drawn over the whole window, scrim 40 % in a landscape window, else 30 %).
// Each publication replaces the last; a replacement is no new tray opening. Closing all trays
// runs each host's close first. The views bind to `spread` and `screen` (maps of the host's
// fields, empty when none) and send the trays' actions back through `act`. UI thread only.

#include "features/quran/reader/reader_column_tray_room.h"
#include "features/quran/reader/spread_ayah_tray_host.h"

#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace sq {

class ReaderSelection;

class ReaderTrayHosts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the reader screen")
    Q_PROPERTY(bool spreadShown READ spreadShown NOTIFY spreadChanged)
    Q_PROPERTY(int spreadPage READ spreadPage NOTIFY spreadChanged)
    Q_PROPERTY(QVariantMap spread READ spreadValue NOTIFY spreadChanged)
    Q_PROPERTY(bool screenShown READ screenShown NOTIFY screenChanged)
    Q_PROPERTY(QVariantMap screen READ screenValue NOTIFY screenChanged)
    Q_PROPERTY(double spreadScrim READ spreadScrim CONSTANT)
    Q_PROPERTY(double screenScrim READ screenScrim NOTIFY screenChanged)
    // The room planned for the window's tray (ayahTrayRoomToMap; empty: the tray plans its own).
    Q_PROPERTY(QVariantMap screenRoom READ screenRoom NOTIFY screenRoomChanged)

public:
    static constexpr double kSpreadScrim = 0.30;
    static constexpr double kLandscapeScreenScrim = 0.40;

    struct Ports
    {
        // The screen is mounted (an unmounted screen takes no host).
        std::function<bool()> mounted;
        // The window is wider than high.
        std::function<bool()> landscape;
        // The tray's step (surah, step), given to every host taken.
        std::function<void(int surah, int step)> stepFromTray;
        // The window's tray over the continuous scroll plans its room with these.
        ReaderColumnTrayRoom::Ports columnRoom;
    };

    ReaderTrayHosts(ReaderSelection* selection, Ports ports, QObject* parent = nullptr);

    // The leaves' receivers: a host, or none (the leaf's tray closed).
    void receiveSpread(int page, std::optional<SpreadAyahTrayHost> host);
    void receiveScreen(int page, std::optional<SpreadAyahTrayHost> host);
    // Runs each host's close, then drops both.
    void closeTrays();
    // The scrims' taps: the tray closes (its leaf's selection goes).
    Q_INVOKABLE void dropSpread();
    Q_INVOKABLE void dropScreen();
    // A tray action ("play", "pause", "share", "shareText", "copy", "bookmark", "recite",
    // "mark", "quickMark", "range", "close", "downloads", "step") on the spread's host (or the
    // window's); nothing without one.
    Q_INVOKABLE void act(bool spread, const QString& action, int argument = 0);
    // The window's tray reports its size level (its detent): its room is planned again.
    Q_INVOKABLE void noteScreenTrayLevel(int level);
    // The window's tray reports its detent and the height it holds its dock at (null: none).
    Q_INVOKABLE void noteScreenTrayAsk(int level, const QVariant& fitHeight);
    QVariantMap screenRoom() const { return m_screenRoom; }
    const ReaderColumnTrayRoom& columnRoom() const { return m_columnRoom; }

    const std::optional<SpreadAyahTrayHost>& spreadTray() const { return m_spread; }
    const std::optional<SpreadAyahTrayHost>& screenTray() const { return m_screen; }
    bool anyTray() const { return m_spread || m_screen; }
    // A host whose leaf is still there is kept (a gone leaf's tray walks nothing).
    bool anyLiveTray() const { return (m_spread && m_spread->leafAlive()) || (m_screen && m_screen->leafAlive()); }
    bool spreadShown() const { return m_spread.has_value(); }
    int spreadPage() const { return m_spread ? m_spread->page : 0; }
    bool screenShown() const { return m_screen.has_value(); }
    QVariantMap spreadValue() const { return valueOf(m_spread); }
    QVariantMap screenValue() const { return valueOf(m_screen); }
    double spreadScrim() const { return kSpreadScrim; }
    double screenScrim() const;
    static QVariantMap valueOf(const std::optional<SpreadAyahTrayHost>& host);

signals:
    void spreadChanged();
    void screenChanged();
    void screenRoomChanged();

private:
    void planScreenRoom();
    void receive(std::optional<SpreadAyahTrayHost>& slot, int page, std::optional<SpreadAyahTrayHost> host);

    ReaderSelection* m_selection;
    Ports m_ports;
    std::optional<SpreadAyahTrayHost> m_spread;
    std::optional<SpreadAyahTrayHost> m_screen;
    ReaderColumnTrayRoom m_columnRoom;
    QVariantMap m_screenRoom;
};

} // namespace sq
