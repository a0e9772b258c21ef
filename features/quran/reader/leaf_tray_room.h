#pragma once

// The room a single-page leaf makes for its ayah tray on a tall page: where the tray goes
// (beside the page, or docked at an edge, from the tray's layout rules), planned again only
// when its key changes (the ayah, the selected words, the leaf's size, the tray's detent and
// fit height, the tray mode) and kept while a hold is in progress; the page's vertical shift
// (positive moves the page up), sprung to the dock's shift after the frame (a 0.35 s period;
// a jump when reduced motion is asked); the user's drag within the dock's limits (0.35 of the
// travel beyond them), its fling, the reveal of hidden lines by 0.8 of the band; and the
// counts of selected lines hidden above and below the band, notified only when they change.
// UI thread only.

#include "core/kit/sheet_physics.h"
#include "features/quran/tray/ayah_tray_host.h"
#include "features/quran/tray/ayah_tray_layout.h"

#include <QtCore/QList>
#include <QtCore/QMarginsF>
#include <QtCore/QObject>
#include <QtCore/QElapsedTimer>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QTimer>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace sq {

class LeafTrayRoom : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a leaf's own")
    Q_PROPERTY(double shift READ shift NOTIFY shiftChanged)
    Q_PROPERTY(bool animating READ animating NOTIFY shiftChanged)
    Q_PROPERTY(bool docked READ docked NOTIFY roomChanged)
    Q_PROPERTY(int hiddenAbove READ hiddenAbove NOTIFY hiddenLinesChanged)
    Q_PROPERTY(int hiddenBelow READ hiddenBelow NOTIFY hiddenLinesChanged)
    // The bottom of the band a dock leaves free, in the leaf's coordinates (0 without a dock).
    Q_PROPERTY(double bandBottom READ bandBottom NOTIFY roomChanged)
    // The planned room as the tray takes it (ayahTrayRoomToMap; empty: none planned), so the
    // tray docks or stands where the page made room for it.
    Q_PROPERTY(QVariantMap hostRoom READ hostRoom NOTIFY roomChanged)

public:
    static constexpr double kSpringPeriod = 0.35;
    static constexpr double kOverDrag = 0.35;
    static constexpr double kFling = 0.18;
    static constexpr double kReveal = 0.8;
    static constexpr double kGrow = 4;
    static constexpr double kJumpWithin = 0.5;
    static constexpr double kGroundAlpha = 0.14;

    // What a plan is made from.
    struct Inputs
    {
        // The conditions of a room hold: an ayah selected with its tray open, the setting
        // on, a single-page leaf on a phone, taller than wide, not zoomed.
        bool wanted = false;
        int surah = 0;
        int ayah = 0;
        QList<int> words;
        QSizeF size;
        int detent = 0;
        std::optional<double> fitHeight;
        bool compact = true;
        bool holding = false;
        QList<QRectF> lines;
        std::optional<QRectF> anchor;
        // The selected word's centre y (none: the anchor's).
        std::optional<double> wordCentreY;
        QMarginsF insets;
    };

    struct Ports
    {
        // Runs after the next frame (the leaf's frame scheduler); empty: at once.
        std::function<void(std::function<void()>)> afterFrame;
        // The spring's frames: asked to tick (true) or stop (false); the owner then calls
        // advance() with the time since the last tick. Empty: a timer of the room's own.
        std::function<void(bool run)> ticking;
        // Empty: ReducedMotion::enabled().
        std::function<bool()> reducedMotion;
        std::function<AyahTrayRoom(const AyahTrayRoomInputs&)> resolve;
    };

    explicit LeafTrayRoom(Ports ports, QObject* parent = nullptr);

    static QString keyOf(const Inputs& in);

    // What the open tray asks the room for: its detent and the height it holds its dock at to
    // fit its card (null: none). The leaf plans with them; a closed tray asks for nothing.
    Q_INVOKABLE void setTrayAsk(int detent, const QVariant& heldHeight);
    // The tray has closed: the next one starts from its first detent (nothing is notified).
    void forgetTrayAsk();
    int askedDetent() const { return m_askDetent; }
    std::optional<double> askedFitHeight() const { return m_askFitHeight; }
    // The focus: the line nearest the reference height and the next one (the previous one for
    // the last line), grown by 4.
    static QRectF focusRect(const QList<QRectF>& lines, double referenceY);

    // The room for the inputs (none when the conditions fail).
    std::optional<AyahTrayRoom> planRoom(const Inputs& in);
    const std::optional<AyahTrayRoom>& room() const { return m_room; }
    bool docked() const { return m_room && m_room->isDock(); }
    double bandBottom() const { return docked() ? m_room->dock->bandBottom : 0.0; }
    QVariantMap hostRoom() const { return m_room ? ayahTrayRoomToMap(m_room) : QVariantMap(); }
    int planCount() const { return m_plans; }

    double shift() const { return m_shift; }
    bool animating() const { return m_motion.has_value(); }
    void animateRoomTo(double target, double velocity = 0);
    // The spring moves on by `seconds`.
    void advance(double seconds);

    // The tray's drag of the page (dy positive: the finger moved down), its end and the
    // reveal (+1 the lines below, -1 those above); nothing without a dock.
    Q_INVOKABLE void drag(double dy);
    Q_INVOKABLE void dragEnd(double velocity);
    Q_INVOKABLE void reveal(int direction);
    bool dragging() const { return m_dragging; }
    std::optional<double> userTarget() const { return m_target; }

    AyahTrayHiddenLines hiddenLines() const { return m_hidden; }
    int hiddenAbove() const { return m_hidden.above; }
    int hiddenBelow() const { return m_hidden.below; }

    // The dismissal: the room goes, and the page returns (unless a hold is in progress).
    void reset(bool holding);

    // The ground behind the shifted page: black at 0.14 × (1 − the eased swipe progress) over
    // the paper while an ayah is selected, else the paper.
    static QColor groundOver(QColor paper, bool selected, double swipeProgress);
    Q_INVOKABLE QColor ground(QColor paper, bool selected, double swipeProgress) const
    {
        return groundOver(paper, selected, swipeProgress);
    }

signals:
    void shiftChanged();
    // The tray's detent or held height moved: the owner plans again.
    void trayAskChanged();
    void roomChanged();
    void hiddenLinesChanged();

private:
    void setShift(double shift);
    void stopMotion();
    void tick(bool run);
    void countHiddenLines();
    bool reducedMotion() const;

    Ports m_ports;
    std::optional<AyahTrayRoom> m_room;
    std::optional<QString> m_key;
    std::optional<QString> m_roomAyah;
    int m_roomDetent = 0;
    std::optional<double> m_roomFitHeight;
    std::optional<double> m_target;
    QList<QRectF> m_lines;
    bool m_dragging = false;
    double m_shift = 0;
    std::optional<SpringMotion> m_motion;
    double m_motionTime = 0;
    AyahTrayHiddenLines m_hidden;
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    int m_plans = 0;
    int m_askDetent = 0;
    std::optional<double> m_askFitHeight;
    // Moves with every plan and reset, so a post-frame step of an older plan does nothing.
    quint64 m_planGeneration = 0;
};

} // namespace sq
