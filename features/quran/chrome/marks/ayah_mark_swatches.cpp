/*
 * Turns the colour palette into entries for the swatch views and decides when and on which side a
 * button's colour strip shows. One shown flag and one timer hold the hover state: show and hide
 * both drop a pending hide first, and hideSoon replaces it with a fresh one. The timer running out
 * and a pick both end in hide, so the flag is cleared in one place.
 */
#include "features/quran/chrome/marks/ayah_mark_swatches.h"

#include "data/quran_notes/ayah_mark.h"

#include <QtGui/QColor>

namespace sq {

QVariantList AyahMarkSwatchSet::entries()
{
    QVariantList out;
    int index = 0;
    for (const AyahMarkColour& colour : AyahMarkPalette::entries()) {
        out << QVariantMap{{QStringLiteral("index"), index++},
                           {QStringLiteral("name"), colour.name},
                           {QStringLiteral("solid"), QColor::fromRgba(colour.solid)},
                           {QStringLiteral("label"), QStringLiteral("تلوين الآية: ") + colour.name}};
    }
    return out;
}

double AyahMarkSwatchSet::rowWidth(double size)
{
    // Padding counts on both sides: a diameter of 22 gives 22 * 1.28 = 28.16 per swatch.
    return AyahMarkPalette::kCount * size * (1 + 2 * kPaddingFraction);
}

AyahMarkSwatchHoverState::AyahMarkSwatchHoverState(QObject* parent)
    : AyahMarkSwatchHoverState(Clock::system(), parent)
{
}

AyahMarkSwatchHoverState::AyahMarkSwatchHoverState(Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
}

AyahMarkSwatchHoverState::~AyahMarkSwatchHoverState()
{
    m_hide.cancel();
}

QPointF AyahMarkSwatchHoverState::stripTopLeft(const QRectF& button, const QSizeF& strip, bool below)
{
    const double left = button.center().x() - strip.width() / 2;
    if (below)
        return QPointF(left, button.bottom() + kGap);
    return QPointF(left, button.top() - kGap - strip.height());
}

void AyahMarkSwatchHoverState::cancelHide()
{
    if (!m_hide.isActive())
        return;
    m_hide.cancel();
    emit hidePendingChanged();
}

void AyahMarkSwatchHoverState::show(const QVariant& buttonTopOnScreen)
{
    // Runs even when the strip is already shown, which is how a pointer reaching the strip in time
    // keeps it open.
    cancelHide();
    if (m_shown)
        return;
    bool ok = false;
    const double top = buttonTopOnScreen.toDouble(&ok);
    if (!buttonTopOnScreen.isValid() || buttonTopOnScreen.isNull() || !ok)
        return;
    const bool below = opensBelow(top);
    // The side is settled before shownChanged goes out, so its handlers already read the right
    // value. While shown, the strip never switches sides.
    if (below != m_below) {
        m_below = below;
        emit belowChanged();
    }
    m_shown = true;
    emit shownChanged();
}

void AyahMarkSwatchHoverState::hideSoon()
{
    // Restarts the delay, so it counts from the latest call.
    m_hide.cancel();
    m_hide = m_clock.singleShot(kHideDelayMs, this, [this] {
        emit hidePendingChanged();
        hide();
    });
    emit hidePendingChanged();
}

void AyahMarkSwatchHoverState::hide()
{
    cancelHide();
    if (!m_shown)
        return;
    m_shown = false;
    emit shownChanged();
}

void AyahMarkSwatchHoverState::pick(int index)
{
    emit picked(index);
    hide();
}

} // namespace sq
