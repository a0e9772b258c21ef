/*
 * Holds a selection as two optionals, the anchor and the range, from which stage() is derived
 * instead of being stored. begin() sets the first, complete() needs it to set the second, and
 * clear() empties both.
 */
#include "features/quran/controller/ayah_range.h"

#include <QtCore/QVariant>

#include <algorithm>

namespace sq {

AyahRange AyahRange::between(const LibyanAyahRegion& a, const LibyanAyahRegion& b)
{
    return AyahRange{a.surah, std::min(a.ayah, b.ayah), std::max(a.ayah, b.ayah)};
}

size_t qHash(const AyahRange& range, size_t seed) noexcept
{
    return qHashMulti(seed, range.surah, range.fromAyah, range.toAyah);
}

AyahRangeSelection::AyahRangeSelection(QObject* parent)
    : QObject(parent)
{
}

AyahRangeStage AyahRangeSelection::stage() const
{
    // Tested before the anchor, which stays set after complete(); the other way round a picked
    // range would still report Arming.
    if (m_range)
        return AyahRangeStage::Picked;
    return m_anchor ? AyahRangeStage::Arming : AyahRangeStage::Idle;
}

void AyahRangeSelection::begin(const LibyanAyahRegion& region)
{
    m_anchor = region;
    m_range.reset();
    emit changed();
}

bool AyahRangeSelection::complete(const LibyanAyahRegion& region)
{
    if (!m_anchor || region.surah != m_anchor->surah)
        return false;
    m_range = AyahRange::between(*m_anchor, region);
    emit changed();
    return true;
}

void AyahRangeSelection::clear()
{
    if (!m_anchor && !m_range)
        return;
    m_anchor.reset();
    m_range.reset();
    emit changed();
}

QVariant AyahRangeSelection::rangeValue() const
{
    // A null pointer in the variant reaches QML as null; an empty QVariant would arrive as
    // undefined.
    return m_range ? QVariant::fromValue(*m_range) : QVariant::fromValue(nullptr);
}

} // namespace sq
