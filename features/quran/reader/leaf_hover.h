#pragma once

// The desktop's hover glow of a page leaf: the ayah under the mouse glows softly before
// anything is clicked. Only for a mouse or a trackpad while a mouse is connected; never over
// the page chrome's bands, with a selection or a tray, while an ayah range is arming, or
// outside the page image. One hit test per pointer move. The glow fades in over 120 ms and
// out over 160 ms; moving to another ayah starts it again from at most 0.6. The page body's
// HoverHandler feeds it and AyahHoverGlowItem draws `target` at `strength`. UI thread only.

#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "features/quran/overlays/ayah_hover_target.h"

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QInputDevice;
class QVariantAnimation;

namespace sq {

class LeafHover : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a leaf's own")
    // An AyahHoverTarget, or null.
    Q_PROPERTY(QVariant target READ targetValue NOTIFY targetChanged)
    Q_PROPERTY(double strength READ strength NOTIFY strengthChanged)
    // The glowing ayah (0: none).
    Q_PROPERTY(int surah READ surah NOTIFY targetChanged)
    Q_PROPERTY(int ayah READ ayah NOTIFY targetChanged)

public:
    static constexpr int kFadeInMs = 120;
    static constexpr int kFadeOutMs = 160;
    static constexpr double kCrossfadeFrom = 0.6;

    struct Ports
    {
        // A desktop build (no glow at all otherwise).
        std::function<bool()> desktop;
        // A mouse (or trackpad) is connected; empty: asks QInputDevice.
        std::function<bool()> mouseConnected;
        std::function<int()> page;
        std::function<const QList<LibyanAyahRegion>&()> regions;
        std::function<QRectF()> imageRect;
        std::function<double()> leafHeight;
        // An ayah is selected or a tray is open; an ayah range is arming.
        std::function<bool()> selectionOrTray;
        std::function<bool()> rangeArming;
        // The page chrome's top and bottom bands while it is shown over the page; none
        // otherwise.
        std::function<std::optional<std::pair<double, double>>()> chromeBands;
        // A leaf point in the text body (inverse zoom, then the full-page frame's map).
        std::function<std::optional<QPointF>(QPointF local)> toBody;
        // The leaf is still shown.
        std::function<bool()> mounted;
    };

    explicit LeafHover(Ports ports, QObject* parent = nullptr);
    ~LeafHover() override;

    // A connected mouse or trackpad among the system's input devices.
    static bool anyMouseConnected();
    // A mouse or a trackpad (null: none of them).
    static bool pointerHovers(const QInputDevice* device);

    // The pointer entered or moved over the leaf (leaf coordinates); `hoveringPointer`: it is
    // a mouse or a trackpad (the view's handler takes no other).
    Q_INVOKABLE void move(QPointF local, bool hoveringPointer = true);
    void moveFrom(QPointF local, const QInputDevice* device) { move(local, pointerHovers(device)); }
    // The pointer left: the glow fades out and its target goes once the fade is at 0.
    Q_INVOKABLE void clear();

    const std::optional<AyahHoverTarget>& hoverTarget() const { return m_target; }
    QVariant targetValue() const;
    double strength() const { return m_strength; }
    int surah() const { return m_target ? m_target->region.surah : 0; }
    int ayah() const { return m_target ? m_target->region.ayah : 0; }
    bool fading() const;
    // How many hit tests the moves have made (one per accepted move).
    int hitTests() const { return m_hitTests; }

signals:
    void targetChanged();
    void strengthChanged();

private:
    void fadeTo(double end, int fullMs);
    void fadeEnded();
    void setStrength(double value);
    void setTarget(std::optional<AyahHoverTarget> target);
    bool fadingForward() const;

    Ports m_ports;
    std::optional<AyahHoverTarget> m_target;
    double m_strength = 0;
    QVariantAnimation* m_fade = nullptr;
    int m_hitTests = 0;
};

} // namespace sq
