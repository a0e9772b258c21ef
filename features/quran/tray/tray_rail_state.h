#pragma once

// The quick rail, its menus and the play press, for the view: the play slot (rebuilt only
// when the coarse playback state moves, never for a position report), the six other slots,
// the doors, the open menu with its anchor and entries, and the tray's start choice. Every
// action goes to the host object the reader hands the tray (its invokable methods, looked up
// by name; a missing one hides its control), to the tray state or to the overlay.

#include "features/quran/tray/ayah_tray_overlay_state.h"
#include "features/quran/tray/tray_play_start.h"
#include "features/quran/tray/tray_rail_rules.h"

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class QuranAudioService;
class SettingsController;

class TrayRailState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(sq::AyahTrayOverlayState* overlay READ overlay WRITE setOverlay NOTIFY overlayChanged)
    // The reader's actions on the selected ayah.
    Q_PROPERTY(QObject* host READ host WRITE setHost NOTIFY hostChanged)
    // A selected word that can be played: the play menu and the hold exist only then.
    Q_PROPERTY(bool playableWord READ playableWord WRITE setPlayableWord NOTIFY hostChanged)
    Q_PROPERTY(QString selectedWordText READ selectedWordText WRITE setSelectedWordText NOTIFY hostChanged)

    // {glyph, label, style, busy, holdable, target}
    Q_PROPERTY(QVariantMap playSlot READ playSlot NOTIFY playSlotChanged)
    Q_PROPERTY(QVariantMap inlineDisc READ inlineDisc NOTIFY playSlotChanged)
    Q_PROPERTY(QVariantList todaySlots READ todaySlots NOTIFY slotsChanged)
    // The rail's row: the play slot, then today's slots (one list, so QML reads it once).
    Q_PROPERTY(QVariantList allSlots READ allSlots NOTIFY allSlotsChanged)
    Q_PROPERTY(QVariantList doors READ doors NOTIFY slotsChanged)
    Q_PROPERTY(int playSlotBuilds READ playSlotBuilds NOTIFY playSlotChanged)
    Q_PROPERTY(bool hasPlayFromWord READ hasPlayFromWord NOTIFY hostChanged)

    // "" when no menu is open, else its name ("play", "mark", ...).
    Q_PROPERTY(QString shownMenu READ shownMenuName NOTIFY menuChanged)
    Q_PROPERTY(QString menuKey READ menuKey NOTIFY menuChanged)
    // The opener's box in the tray; an empty rectangle when it was not laid out.
    Q_PROPERTY(QRectF menuAnchor READ menuAnchorValue NOTIFY menuChanged)
    Q_PROPERTY(QVariantList menuEntries READ menuEntries NOTIFY menuChanged)
    // The play slot's box in the tray, kept by the view: the play menu's anchor.
    Q_PROPERTY(QRectF playSlotRect READ playSlotRect WRITE setPlaySlotRect)
    Q_PROPERTY(bool playHeld READ playHeld NOTIFY pressChanged)
    // The row of the menus' openers (the rail or the door row) in window coordinates: a press
    // there closes the open menu and reaches the opener under it.
    Q_PROPERTY(QRectF openerBand MEMBER m_openerBand)

    Q_PROPERTY(int playStart READ playStartValue NOTIFY startChanged)
    Q_PROPERTY(bool settingsPresent READ settingsPresent NOTIFY startChanged)
    Q_PROPERTY(bool audioPresent READ audioPresent NOTIFY playSlotChanged)

public:
    struct Ports
    {
        std::function<QuranAudioService*()> audio;
        std::function<SettingsController*()> settings;
    };
    explicit TrayRailState(QObject* parent = nullptr);
    TrayRailState(Ports ports, Clock& clock, QObject* parent = nullptr);
    ~TrayRailState() override;

    AyahTrayOverlayState* overlay() const { return m_overlay; }
    void setOverlay(AyahTrayOverlayState* overlay);
    QObject* host() const { return m_host; }
    void setHost(QObject* host);
    bool playableWord() const { return m_playableWord; }
    void setPlayableWord(bool playable);
    QString selectedWordText() const { return m_wordText; }
    void setSelectedWordText(const QString& text);

    QVariantMap playSlot() const;
    QVariantMap inlineDisc() const;
    QVariantList todaySlots() const;
    QVariantList allSlots() const;
    QVariantList doors() const;
    int playSlotBuilds() const { return m_playSlotBuilds; }
    const TrayRailSlot& playSlotValue() const { return m_playSlot; }
    bool hasPlayFromWord() const;
    bool audioPresent() const { return audio() != nullptr; }

    std::optional<RailMenu> shownMenu() const;
    QString shownMenuName() const;
    QString menuKey() const;
    std::optional<QRectF> menuAnchor() const { return m_menuAnchor; }
    QRectF menuAnchorValue() const { return m_menuAnchor.value_or(QRectF()); }
    QVariantList menuEntries() const;
    QRectF playSlotRect() const { return m_playSlotRect; }
    void setPlaySlotRect(const QRectF& rect) { m_playSlotRect = rect; }
    bool playHeld() const { return m_press->held(); }
    TrayPlayPress& press() { return *m_press; }

    // The start choice.
    int savedStart() const;
    TrayPlayStart playStart() const;
    int playStartValue() const { return int(playStart()); }
    bool settingsPresent() const { return settings() != nullptr; }
    TrayPlayActions playActions() const;
    Q_INVOKABLE void playDefault();
    // Stores the choice when it differs (and settings exist); true when it wrote.
    Q_INVOKABLE bool pickStart(int choice);
    Q_INVOKABLE void railPlay();
    Q_INVOKABLE void railPlayFromStart();

    // The rail: slot 0 is play, 1..6 the others.
    Q_INVOKABLE void tapSlot(int slot) { tapSlotFrom(slot, QRectF()); }
    // The same from the tapped button's box in window coordinates (empty: unknown), where the
    // share menu then grows from.
    Q_INVOKABLE void tapSlotFrom(int slot, const QRectF& button);
    Q_INVOKABLE void pickSwatch(int colour);
    Q_INVOKABLE void tapDoor(int door, const QRectF& anchor);
    Q_INVOKABLE void tapDisc();
    // The press on the play slot; `secondary`: the right button.
    // The hold's accessibility action: plays from the selected word (nothing without one).
    Q_INVOKABLE void playFromWord();
    Q_INVOKABLE void playPointerDown(double x, double y, bool secondary);
    Q_INVOKABLE void playPointerMove(double x, double y);
    Q_INVOKABLE void playPointerEnd();

    // The menus: toggles a menu anchored at `anchor` (empty: not laid out).
    Q_INVOKABLE void openMenu(const QString& menu, const QRectF& anchor);
    Q_INVOKABLE void openPlayMenu();
    Q_INVOKABLE void closeMenu();
    // A press outside the open menu closes it; when that press lands on the menu's own
    // opener, the opener's tap that follows (within 500 ms) does not open it again.
    Q_INVOKABLE void closeMenuFromOutside();
    Q_INVOKABLE void tapEntry(int index);
    // The tafsir under the ayahs at the tray's ayah with its book, after a light haptic and
    // the tray's dismissal (the tafsir menu's entry).
    Q_INVOKABLE void openTafsirUnderAyahs();
    // {x, y, width, height, cap, above} of the open menu on a screen.
    Q_INVOKABLE QVariantMap menuPlacement(double screenWidth, double screenHeight, double left, double top,
                                          double right, double bottom, double contentHeight) const;
    Q_INVOKABLE static double menuWidth(double screenWidth, double left, double right);
    Q_INVOKABLE static double buttonDiameter(double overlayWidth) { return trayRailButtonDiameter(overlayWidth); }
    Q_INVOKABLE static double rowPadding(double railHeight, double diameter)
    {
        return trayRailPadding(railHeight, diameter);
    }
    Q_INVOKABLE static double glyphSize(int glyph) { return trayRailGlyphSize(TrayGlyph(glyph)); }
    Q_INVOKABLE static QString swatchSpoken(int colour) { return railSwatchSpoken(colour); }
    Q_INVOKABLE QString textSizePercent() const;

    // The host's actions, by method name ("playFromSelectedAyah"); false when it has none.
    bool hostHas(const char* signature) const;
    bool callHost(const char* method);
    bool callHost(const char* method, int argument);
    bool callHostWith(const char* method, const QVariant& argument);
    QuranAudioService* audio() const;
    SettingsController* settings() const;
    const std::optional<TrayPlayback>& playback() const { return m_playback; }
    int surah() const;
    int ayah() const;

signals:
    void overlayChanged();
    void hostChanged();
    void playSlotChanged();
    void slotsChanged();
    // With either of the two above.
    void allSlotsChanged();
    void menuChanged();
    void pressChanged();
    void startChanged();
    // The coarse playback state moved (not on position reports).
    void playbackChanged();
    // The "choose your tools" entry: the view opens the pin sheet.
    void chooseToolsRequested();
    // A menu entry asks the view to copy a text with its toast.
    void copyRequested(const QString& text, const QString& toast);

private:
    void rebuildPlaySlot();
    void followAudio();
    void runSlotTap(TrayRailTap tap, const QRectF& button = {});
    RailMenuInputs menuInputs() const;
    void watchSettings();
    bool justClosedOutside(RailMenu menu);

    Ports m_ports;
    Clock& m_clock;
    std::unique_ptr<TrayPlayPress> m_press;
    QPointer<AyahTrayOverlayState> m_overlay;
    QPointer<QObject> m_host;
    QPointer<QObject> m_coarse;
    QPointer<QObject> m_watchedSettings;
    QMetaObject::Connection m_coarseLink;
    QMetaObject::Connection m_trayLink;
    bool m_playableWord = false;
    QString m_wordText;
    std::optional<TrayPlayback> m_playback;
    TrayRailSlot m_playSlot;
    int m_playSlotBuilds = 0;
    // The rail's row as last read and what it was built from (the play slot's build, the
    // bookmark): the rail's bindings read the row once for each of its buttons.
    struct SlotsRead
    {
        int playSlotBuild = -1;
        bool bookmarked = false;
        QVariantList row;
    };
    mutable SlotsRead m_slotsRead;
    std::optional<QRectF> m_menuAnchor;
    std::optional<RailMenu> m_closedOutside;
    qint64 m_closedOutsideAt = 0;
    QRectF m_playSlotRect;
    QRectF m_openerBand;
};

} // namespace sq
