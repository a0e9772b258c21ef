/*
 * Tracks how far a return card has been dragged and derives its opacity, thumbnail size and texts.
 * Pans add up in one offset, and a release either asks for dismissal or sets that offset back to
 * zero. The thresholds are static functions of plain values, so they can be checked without a
 * card.
 */
#include "features/quran/chrome/marks/reader_return_card_state.h"

#include "core/numerals/numerals.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"


#include <algorithm>
#include <cmath>

namespace sq {

namespace {

// Width over height of the edition's page art: the two opening pages, then every other one.
constexpr double kOpeningPageAspect = 0.6837606837606838;
constexpr double kPageAspect = 0.7093023255813954;

double lengthOf(QPointF p)
{
    return std::hypot(p.x(), p.y());
}

} // namespace

ReaderReturnCardState::ReaderReturnCardState(QObject* parent)
    : QObject(parent)
{
}

double ReaderReturnCardState::thumbnailHeightFor(int page, double width)
{
    // At the default width of 64 this gives about 93.6 for pages 1 and 2 and 90.23 for the others.
    return width / (page == 1 || page == 2 ? kOpeningPageAspect : kPageAspect);
}

double ReaderReturnCardState::opacityAt(double distance)
{
    // Falls linearly to the floor: 30 gives 1 - 30 / 120 = 0.75, and from 90 on it stays at 0.25.
    return std::clamp(1 - std::abs(distance) / kFadeDistance, kMinOpacity, 1.0);
}

bool ReaderReturnCardState::releaseDismisses(QPointF offset, QPointF velocity)
{
    // Either one suffices, and both comparisons are strict: exactly 36 or exactly 600 does not
    // dismiss.
    return lengthOf(offset) > kDismissDistance || lengthOf(velocity) > kDismissSpeed;
}

void ReaderReturnCardState::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    emit pageChanged();
}

void ReaderReturnCardState::setThumbnailWidth(double width)
{
    // Written as a negation so that NaN is turned away along with zero and negative widths.
    if (width == m_width || !(width > 0))
        return;
    m_width = width;
    emit pageChanged();
}

QString ReaderReturnCardState::assetPath() const
{
    // Page 0 is the state before a page is set and has no art to ask for.
    return m_page > 0 ? MushafInkRepository::assetFor(m_page) : QString();
}

QString ReaderReturnCardState::returnText() const
{
    return QStringLiteral("العودة إلى ") + formatNumerals(QString::number(m_page));
}

QString ReaderReturnCardState::accessibleName() const
{
    return QStringLiteral("العودة إلى الصفحة ") + formatNumerals(QString::number(m_page));
}

double ReaderReturnCardState::cardOpacity() const
{
    return opacityAt(lengthOf(m_offset));
}

void ReaderReturnCardState::setOffset(QPointF offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    emit offsetChanged();
}

void ReaderReturnCardState::panBy(double dx, double dy)
{
    setOffset(m_offset + QPointF(dx, dy));
}

bool ReaderReturnCardState::release(double velocityX, double velocityY)
{
    if (releaseDismisses(m_offset, QPointF(velocityX, velocityY))) {
        // The offset is left alone here, so the card stays where it was let go and does not glide
        // back.
        emit dismissRequested();
        return true;
    }
    setOffset(QPointF());
    return false;
}

void ReaderReturnCardState::cancel()
{
    setOffset(QPointF());
}

} // namespace sq
