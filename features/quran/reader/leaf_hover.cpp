/*
 * Tracks the ayah under a hovering pointer and fades its highlight in and out. move() runs a chain
 * of checks, any of which ends in clear(), then hit-tests the point and sets the target. One
 * animation drives m_strength in both directions, and the target outlives the start of a fade-out
 * so that there is still something to show until fadeEnded() drops it.
 */
#include "features/quran/reader/leaf_hover.h"

#include "data/mushaf_geometry/libyan_ayah_hit_test.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QInputDevice>

#include <algorithm>

namespace sq {

LeafHover::LeafHover(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_fade(new QVariantAnimation(this))
{
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setStrength(v.toDouble()); });
    connect(m_fade, &QVariantAnimation::finished, this, &LeafHover::fadeEnded);
}

LeafHover::~LeafHover() = default;

// Touch screens and styluses don't count as hovering, nor does a null device.
bool LeafHover::pointerHovers(const QInputDevice* device)
{
    return device && (device->type() == QInputDevice::DeviceType::Mouse || device->type() == QInputDevice::DeviceType::TouchPad);
}

bool LeafHover::anyMouseConnected()
{
    const QList<const QInputDevice*> devices = QInputDevice::devices();
    return std::any_of(devices.cbegin(), devices.cend(), [](const QInputDevice* d) { return pointerHovers(d); });
}

void LeafHover::move(QPointF local, bool hoveringPointer)
{
    // Without a desktop port the leaf is treated as desktop. Off the desktop the call returns
    // without touching the current target.
    if (m_ports.desktop && !m_ports.desktop())
        return;
    const bool mouse = m_ports.mouseConnected ? m_ports.mouseConnected() : anyMouseConnected();
    if (!mouse || !hoveringPointer) {
        clear();
        return;
    }
    const QList<LibyanAyahRegion>& regions = m_ports.regions();
    const QRectF image = m_ports.imageRect();
    if (regions.isEmpty() || image.width() <= 0 || image.height() <= 0 || m_ports.selectionOrTray()
        || (m_ports.rangeArming && m_ports.rangeArming())) {
        clear();
        return;
    }
    if (const auto bands = m_ports.chromeBands ? m_ports.chromeBands() : std::nullopt) {
        const double height = m_ports.leafHeight ? m_ports.leafHeight() : 0;
        // With a height of 800 and bands of 60 and 80, a point above y = 60 or below y = 720
        // clears the hover.
        if (local.y() < bands->first || local.y() > height - bands->second) {
            clear();
            return;
        }
    }
    const std::optional<QPointF> body = m_ports.toBody ? m_ports.toBody(local) : std::optional<QPointF>(local);
    if (!body || !image.contains(*body)) {
        clear();
        return;
    }
    // The hit test takes fractions of the image: in an image starting at x = 100 and 400 wide, a
    // body x of 300 gives 0.5.
    const QPointF normalized(std::clamp((body->x() - image.x()) / image.width(), 0.0, 1.0),
                             std::clamp((body->y() - image.y()) / image.height(), 0.0, 1.0));
    ++m_hitTests;
    const LibyanAyahRegion* hit = hitTestLibyanAyahs(regions, normalized, m_ports.page());
    if (!hit) {
        clear();
        return;
    }
    // Copied before setTarget() replaces it, since the choice of fade depends on which ayah was
    // hovered before.
    const std::optional<AyahHoverTarget> previous = m_target;
    setTarget(AyahHoverTarget{*hit, *body});
    if (previous && previous->region.surah == hit->surah && previous->region.ayah == hit->ayah) {
        // A fade-in already running is left alone; restarting it on each pointer move would keep
        // delaying its end. A fade-out is turned round from its current strength.
        if (!fadingForward() && m_strength < 1)
            fadeTo(1, kFadeInMs);
        return;
    }
    // A new ayah doesn't inherit the full strength of the last one: it drops to kCrossfadeFrom and
    // rises again. A weaker highlight just continues from where it is.
    if (previous && m_strength > kCrossfadeFrom) {
        m_fade->stop();
        setStrength(kCrossfadeFrom);
    }
    fadeTo(1, kFadeInMs);
}

void LeafHover::clear()
{
    if (!m_target && m_strength <= 0)
        return;
    // Nothing is visible yet, so the target goes at once, and a fade-in that has just started is
    // stopped.
    if (m_strength <= 0) {
        m_fade->stop();
        setTarget(std::nullopt);
        return;
    }
    // Repeated calls while fading out must not restart the fade.
    if (m_fade->state() == QAbstractAnimation::Running && m_fade->endValue().toDouble() == 0)
        return;
    fadeTo(0, kFadeOutMs);
}

void LeafHover::fadeEnded()
{
    // Faded out: the target goes while the leaf is shown.
    if (m_strength <= 0 && (!m_ports.mounted || m_ports.mounted()))
        setTarget(std::nullopt);
}

bool LeafHover::fading() const
{
    return m_fade->state() == QAbstractAnimation::Running;
}

bool LeafHover::fadingForward() const
{
    return fading() && m_fade->endValue().toDouble() == 1;
}

void LeafHover::fadeTo(double end, int fullMs)
{
    m_fade->stop();
    // The duration shrinks with the distance left: a full time of 200 ms from strength 0.25 to 1
    // takes 150 ms.
    const double span = std::abs(end - m_strength);
    if (span <= 0) {
        // No animation runs when the strength is already at the end, so its finished signal won't
        // come and the ending is handled here.
        fadeEnded();
        return;
    }
    m_fade->setStartValue(m_strength);
    m_fade->setEndValue(end);
    m_fade->setDuration(std::max(1, int(fullMs * span + 0.5)));
    m_fade->start();
}

void LeafHover::setStrength(double value)
{
    if (value == m_strength)
        return;
    m_strength = value;
    emit strengthChanged();
}

void LeafHover::setTarget(std::optional<AyahHoverTarget> target)
{
    if (target == m_target)
        return;
    m_target = std::move(target);
    emit targetChanged();
}

// Gives an invalid QVariant when there is no target.
QVariant LeafHover::targetValue() const
{
    return m_target ? QVariant::fromValue(*m_target) : QVariant();
}

} // namespace sq
